// The shape check of an update packet, in the order of its sections:
//   1. bounds and keys                 3. the fields of a packet, one table
//   2. rules: numbers, texts, maps, records, lists, mails, logs
//   4. items against their log, and the calls
#include "server/functions/PacketCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "host/json/Numbers.h"

// --- 1. Bounds and keys ---

namespace server {
namespace {

constexpr int kDeepestNesting = 8;
constexpr std::size_t kMostMembers = 4000;
constexpr std::size_t kLongestText = 1024;
constexpr std::size_t kLongestMessage = 4096;
constexpr std::int64_t kInt32Max = 2147483647;
// Times are epoch milliseconds; the end of year 9999 bounds them.
constexpr std::int64_t kLatestTime = 253402300799999;

// clang-format off
constexpr std::array<std::string_view, 25> kItemChangeReasons = {
    "SHOP",           "ADVERTISE",        "ROULETTE_REWARD",     "EXPLORE_PLACE_CHANGE",
    "EXPLORE_SUCCESS_BUTTON", "EXPLORE_SUCCESS", "ENDING",        "SELECT",
    "MAIL",           "INAPP",            "ATTENDANCE",          "CLICKER",
    "FREE_CHARGE",    "SNS_SUBSCRIBE",    "HINT",                "GIFT",
    "SPECIAL_EPISODE", "MEMORY_EPISODE",  "QUEST",               "SNS_SHARE",
    "CLOTHES_OVERLAP", "CLOTHES_PURCHASE", "MAIN_EPISODE_REWARD", "PUZZLE_EXCHANGE",
    "PUZZLE_COMPLETE"};
// clang-format on

// A key or code of a packet: a strict integer of at most 19 digits (longer ones are refused
// even when their value would fit, so that a key cannot be padded out).
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
  const std::size_t digits = !text.empty() && text.front() == '-' ? text.size() - 1 : text.size();
  if (digits == 0 || digits > 19) {
    return std::nullopt;
  }
  return host::json::StrictInteger(text);
}

class Checker;
using Rule = std::function<bool(Checker&, const boost::json::value&, const std::string&)>;
using Fields = std::vector<std::pair<std::string_view, Rule>>;

class Checker {
 public:
  bool Fail(int error, const std::string& where, std::string reason) {
    fault_ = PacketFault{error, where, std::move(reason)};
    return false;
  }
  const std::optional<PacketFault>& fault() const { return fault_; }

  // Limits that hold for every part of the packet, whatever its key.
  bool Limits(const boost::json::value& value, const std::string& where, int depth) {
    if (depth > kDeepestNesting) {
      return Fail(game_error::kMalformed, where, "is nested too deeply");
    }
    if (value.is_object()) {
      for (const auto& member : value.as_object()) {
        if (++members_ > kMostMembers) {
          return Fail(game_error::kMalformed, where, "has too many members");
        }
        if (member.key().size() > kLongestText) {
          return Fail(game_error::kMalformed, where, "has a key that is too long");
        }
        if (!Limits(member.value(), Join(where, member.key()), depth + 1)) {
          return false;
        }
      }
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.as_array().size(); ++i) {
        if (++members_ > kMostMembers) {
          return Fail(game_error::kMalformed, where, "has too many members");
        }
        if (!Limits(value.as_array()[i], Join(where, std::to_string(i)), depth + 1)) {
          return false;
        }
      }
    }
    return true;
  }

  static std::string Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
  }

 private:
  std::optional<PacketFault> fault_;
  std::size_t members_ = 0;
};

// --- 2. Rules ---

Rule Integer(std::int64_t low, std::int64_t high) {
  return [low, high](Checker& c, const boost::json::value& v, const std::string& where) {
    if (v.is_null()) {
      return c.Fail(game_error::kRejected, where, "may not be null");
    }
    const std::optional<std::int64_t> value = ReadInteger(v);
    if (!value) {
      return c.Fail(game_error::kMalformed, where, "is not an integer");
    }
    if (*value < low || *value > high) {
      return c.Fail(game_error::kMalformed, where,
                    fmt::format("is {}, not in {}...{}", *value, low, high));
    }
    return true;
  };
}

const Rule kCount = Integer(0, kLargestQuantity);
const Rule kCode = Integer(1, kInt32Max);
const Rule kTime = Integer(0, kLatestTime);

Rule Text(std::size_t longest) {
  return [longest](Checker& c, const boost::json::value& v, const std::string& where) {
    if (!v.is_string()) {
      return c.Fail(v.is_null() ? game_error::kRejected : game_error::kMalformed, where,
                    v.is_null() ? "may not be null" : "is not a text");
    }
    if (v.as_string().size() > longest) {
      return c.Fail(game_error::kMalformed, where, fmt::format("is longer than {} bytes", longest));
    }
    return true;
  };
}

const Rule kText = Text(kLongestText);

const Rule kBool = [](Checker& c, const boost::json::value& v, const std::string& where) {
  return v.is_bool() || c.Fail(v.is_null() ? game_error::kRejected : game_error::kMalformed, where,
                               v.is_null() ? "may not be null" : "is not true or false");
};

const Rule kNullOnly = [](Checker& c, const boost::json::value& v, const std::string& where) {
  return v.is_null() || c.Fail(game_error::kRejected, where, "may only be null");
};

Rule OrNull(Rule rule) {
  return
      [rule = std::move(rule)](Checker& c, const boost::json::value& v, const std::string& where) {
        return v.is_null() || rule(c, v, where);
      };
}

// An object whose keys are decimal numbers in [low, high] and whose values follow value_rule.
Rule Map(std::int64_t low, std::int64_t high, std::size_t most, Rule value_rule) {
  return [=](Checker& c, const boost::json::value& v, const std::string& where) {
    if (!v.is_object()) {
      return c.Fail(v.is_null() ? game_error::kRejected : game_error::kMalformed, where,
                    v.is_null() ? "may not be null" : "is not an object");
    }
    if (v.as_object().size() > most) {
      return c.Fail(game_error::kMalformed, where, fmt::format("has more than {} entries", most));
    }
    for (const auto& member : v.as_object()) {
      const std::string member_where = Checker::Join(where, member.key());
      const std::optional<std::int64_t> key = ParseDecimal(member.key());
      if (!key || *key < low || *key > high) {
        return c.Fail(game_error::kMalformed, member_where,
                      fmt::format("the key is not a number in {}...{}", low, high));
      }
      if (!value_rule(c, member.value(), member_where)) {
        return false;
      }
    }
    return true;
  };
}

constexpr std::int64_t kAnyKey = 9223372036854775807;

// An object with only the named fields, each optional.
Rule Record(Fields fields) {
  return [fields = std::move(fields)](Checker& c, const boost::json::value& v,
                                      const std::string& where) {
    if (!v.is_object()) {
      return c.Fail(v.is_null() ? game_error::kRejected : game_error::kMalformed, where,
                    v.is_null() ? "may not be null" : "is not an object");
    }
    for (const auto& member : v.as_object()) {
      const std::string member_where = Checker::Join(where, member.key());
      const auto field = std::find_if(fields.begin(), fields.end(),
                                      [&](const auto& f) { return f.first == member.key(); });
      if (field == fields.end()) {
        return c.Fail(game_error::kRejected, member_where, "is not a field a client may send");
      }
      if (!field->second(c, member.value(), member_where)) {
        return false;
      }
    }
    return true;
  };
}

Rule ListOf(std::size_t most, Rule item) {
  return [=](Checker& c, const boost::json::value& v, const std::string& where) {
    if (!v.is_array()) {
      return c.Fail(game_error::kMalformed, where, "is not a list");
    }
    if (v.as_array().size() > most) {
      return c.Fail(game_error::kMalformed, where, fmt::format("has more than {} entries", most));
    }
    for (std::size_t i = 0; i < v.as_array().size(); ++i) {
      if (!item(c, v.as_array()[i], Checker::Join(where, std::to_string(i)))) {
        return false;
      }
    }
    return true;
  };
}

Rule MailRule() {
  Rule localization = Record({{"LANGUAGE", kText},
                              {"TITLE", kText},
                              {"MESSAGE", Text(kLongestMessage)},
                              {"OPEN_URL", kText}});
  return Record(
      {{"TYPE", Integer(1, 2)},
       {"MAIL_ID", kTime},
       {"STDT", kTime},
       {"EDDT", kTime},
       {"OPEN_DT", kTime},
       {"OBTAIN_DT", kTime},
       {"REWARD", ListOf(20, Record({{"ITEM_CODE", Integer(0, kInt32Max)}, {"QTY", kCount}}))},
       {"PLATFORM", kText},
       {"TRANSACTION_ID", kText},
       {"LOCALIZATION", Map(0, 7, 8, localization)}});
}

Rule LogRule() {
  Rule item_log = Record({{"QTY", Integer(-kLargestQuantity, kLargestQuantity)},
                          {"QTY_BEFORE", kCount},
                          {"QTY_AFTER", kCount}});
  Rule mail_log = Map(0, 299, 300, Record({{"TRANSACTION_ID", kText}, {"MAIL_ID", kTime}}));
  return [=](Checker& c, const boost::json::value& v, const std::string& where) {
    if (!v.is_object()) {
      return c.Fail(v.is_null() ? game_error::kRejected : game_error::kMalformed, where,
                    v.is_null() ? "may not be null" : "is not an object");
    }
    for (const auto& member : v.as_object()) {
      const std::string member_where = Checker::Join(where, member.key());
      if (member.key() == "USED") {
        if (!kText(c, member.value(), member_where)) {
          return false;
        }
        const std::string_view used = member.value().as_string();
        if (std::find(kItemChangeReasons.begin(), kItemChangeReasons.end(), used) ==
            kItemChangeReasons.end()) {
          return c.Fail(game_error::kRejected, member_where, "names no reason of item changes");
        }
      } else if (member.key() == "MAIL") {
        if (!OrNull(mail_log)(c, member.value(), member_where)) {
          return false;
        }
      } else {
        const std::optional<std::int64_t> code = ParseDecimal(member.key());
        if (!code || *code < 0 || *code > kInt32Max) {
          return c.Fail(game_error::kMalformed, member_where, "the key is not an item code");
        }
        if (!OrNull(item_log)(c, member.value(), member_where)) {
          return false;
        }
      }
    }
    return true;
  };
}

// --- 3. The fields of a packet ---

const Fields& TopLevelFields() {
  static const Fields fields = [] {
    Rule select_list = Map(0, 499, 500, kCode);
    Rule appended = Map(0, 999, 1000, kCode);
    Rule favor = Record({{"CHAR_CODE", Integer(1, 5)},
                         {"MIN", Integer(-kInt32Max, kInt32Max)},
                         {"GIFT_LIST", Map(0, 999, 1000, kCode)}});
    Rule shared = Map(0, kAnyKey, 1000, kCode);
    return Fields{
        {"PLAYER_CLOTHES", kCode},
        {"GIFT_COUNT", kCount},
        {"HINT_COUNT", kCount},
        {"SHOP_AD_DT", kTime},
        {"SHOP_AD_COUNT", kCount},
        {"QUEST_CLEAR_COUNT", kCount},
        {"REVIEW_COUNT", kCount},
        {"MINIGAME_COMPENSATION_COUNT", kCount},
        {"PUZZLE_REWARD_COUNT", kCount},
        {"PUZZLE_COMPLETE", kBool},
        {"ADID", Text(64)},
        {"IDFA", kNullOnly},
        {"PUSH_TOKEN", OrNull(Text(kLongestMessage))},
        {"ITEM_DATA", Map(0, kInt32Max, kMostMembers, kCount)},
        {"MAIL", Map(0, kLatestTime, 300, OrNull(MailRule()))},
        {"FAVOR_DATA", OrNull(Map(1, 5, 5, favor))},
        {"PLAYER_EPISODE_DATA", Record({{"PLAYER_NAME", Text(24 * 4)},
                                        {"LAST_INDEX", Integer(0, 100000)},
                                        {"DIRECTION_INDEX", kCode},
                                        {"CHOICE_SELECT", OrNull(select_list)},
                                        {"PURCHASE_SELECT", appended},
                                        {"PURCHASE_EPIOSDE", appended},
                                        {"CLEAR_ENDINGS", Map(0, kAnyKey, 1000, kCode)},
                                        {"CLEAR_CRITICAL", OrNull(Map(1, kInt32Max, 1000, kBool))},
                                        {"SELECT_DATA", Map(1, kInt32Max, 1000, select_list)},
                                        {"CLEAR_EPISODE_COUNT", kCount},
                                        {"ENDING_COUNT", kCount},
                                        {"IS_EPISODE_REWARD", kBool},
                                        {"REWARD_COUNT", kCount}})},
        {"EXPLORE_DATA", Record({{"EXPLORE_COUNT", kCount},
                                 {"EXPLORE_PLACE", kCount},
                                 {"EXPLORE_AD_REDT", kTime},
                                 {"EXPLORE_REDT", kTime},
                                 {"IS_EXPLORE", kBool},
                                 {"IS_AD_VIEW", kBool},
                                 {"IS_SHUFFLE_AD_VIEW", kBool},
                                 {"SHUFFLE_AD_REDT", kTime}})},
        {"PLAYER_ROULETTE_DATA",
         Record({{"ADVERTISE_COUNT", kCount}, {"ADVERTISE_LAST_ENDTIME", kTime}})},
        {"LOGIN_DATA", Record({{"ATTENDANCE_INDEX", kCount},
                               {"ATTENDANCE_COMPLETE_COUNT", Integer(-1, kLargestQuantity)},
                               {"LOGIN_COMPENSATION_DT", kTime},
                               {"LOGIN_COMPENSATION_DAY", kCount},
                               {"LOGIN_COMPENSATION_COUNT", kCount}})},
        {"ILLUST_DATA", Map(1, 5, 5, Map(0, kInt32Max, 100, Text(64)))},
        {"TUTORIAL_DATA", Map(0, kAnyKey, 50, Integer(1, 6))},
        {"PURCHASE", Map(1, kInt32Max, 1000, Map(0, kAnyKey, 1000, kText))},
        {"SHARED_TWITTER", shared},
        {"SHARED_FACEBOOK", shared},
        {"SHARED_INSTAGRAM", shared},
        {"PUZZLE_REWARD", Map(1, kInt32Max, 100, kTime)},
        {"LOG", LogRule()},
    };
  }();
  return fields;
}

// --- 4. Items against their log, and the calls ---

// Every changed item count must come with its change in the log, and the two must agree.
bool CheckItemChanges(Checker& c, const boost::json::object& packet) {
  const auto* items = packet.if_contains("ITEM_DATA");
  if (items == nullptr) {
    return true;
  }
  const auto* log = packet.if_contains("LOG");
  if (log == nullptr || !log->as_object().contains("USED")) {
    return c.Fail(game_error::kRejected, "ITEM_DATA", "comes without a LOG naming the reason");
  }
  for (const auto& member : items->as_object()) {
    if (*ParseDecimal(member.key()) == 0) {
      continue;
    }
    const std::string where = Checker::Join("ITEM_DATA", member.key());
    const auto* change = log->as_object().if_contains(member.key());
    if (change == nullptr || !change->is_object()) {
      return c.Fail(game_error::kRejected, where, "has no change in LOG");
    }
    const auto field = [&](std::string_view name) {
      const auto* value = change->as_object().if_contains(name);
      return value != nullptr ? ReadInteger(*value) : std::nullopt;
    };
    const std::optional<std::int64_t> qty = field("QTY");
    const std::optional<std::int64_t> before = field("QTY_BEFORE");
    const std::optional<std::int64_t> after = field("QTY_AFTER");
    if (!qty || !before || !after || *after != *ReadInteger(member.value()) ||
        *before + *qty != *after) {
      return c.Fail(game_error::kRejected, where,
                    "does not match its LOG change (QTY_BEFORE + QTY = QTY_AFTER = the count)");
    }
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> ReadInteger(const boost::json::value& value) {
  if (value.is_int64()) {
    return value.as_int64();
  }
  if (value.is_uint64()) {
    return value.as_uint64() <= static_cast<std::uint64_t>(kAnyKey)
               ? std::optional<std::int64_t>(static_cast<std::int64_t>(value.as_uint64()))
               : std::nullopt;
  }
  if (value.is_string()) {
    return ParseDecimal(value.as_string());
  }
  return std::nullopt;
}

std::optional<PacketFault> CheckPacket(const boost::json::object& packet) {
  Checker checker;
  if (!checker.Limits(packet, "", 1)) {
    return checker.fault();
  }
  const Fields& fields = TopLevelFields();
  for (const auto& member : packet) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& f) { return f.first == member.key(); });
    if (field == fields.end()) {
      checker.Fail(game_error::kRejected, member.key(), "is not a key a client may send");
      return checker.fault();
    }
    if (!field->second(checker, member.value(), std::string(member.key()))) {
      return checker.fault();
    }
  }
  if (!CheckItemChanges(checker, packet)) {
    return checker.fault();
  }
  return std::nullopt;
}

}  // namespace server
