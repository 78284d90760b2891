// The stored player document, in the order of its sections:
//   1. the new player's document and the helpers of its lists
//   2. applying an update packet (Applier: one member at a time, refusing what the rules forbid)
//   3. player names (the letters a name may hold)
//   4. the calls: a new document, bringing an old one up, a name, the prologue's fields
#include "server/functions/PlayerDocument.h"

#include "server/functions/PacketCheck.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <string_view>

// --- 1. The new player's document and the helpers of its lists ---

namespace server {
namespace {

namespace json = boost::json;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr std::int64_t kPrologueEpisode = 1000;

constexpr const char* kNewPlayer = R"json({
 "ERROR":0,"DT":0,"CONNECT_COUNT":0,"ACTIVE_DT":0,"GIFT_COUNT":0,
 "QUEST_CLEAR_COUNT":0,"REVIEW_COUNT":0,"MINIGAME_COMPENSATION_COUNT":0,"PLAYER_CLOTHES":17000,
 "HINT_COUNT":0,"SHOP_AD_DT":0,"SHOP_AD_COUNT":0,"PUZZLE_REWARD_COUNT":0,"PUZZLE_COMPLETE":false,
 "ADID":"","IDFA":"","PUSH_TOKEN":null,"IS_DO_NOT_SELL":false,"BANNED":false,
 "ITEM_DATA":{},"MAIL":{},"FAVOR_DATA":{},"ILLUST_DATA":{},"TUTORIAL_DATA":{},"PURCHASE":{},
 "SHARED_TWITTER":{},"SHARED_FACEBOOK":{},"SHARED_INSTAGRAM":{},"PUZZLE_REWARD":{},
 "PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":0,"ADVERTISE_LAST_ENDTIME":0},
 "EXPLORE_DATA":{"EXPLORE_COUNT":0,"EXPLORE_PLACE":0,"EXPLORE_AD_REDT":0,"EXPLORE_REDT":1,
                 "IS_EXPLORE":false},
 "LOGIN_DATA":{"ATTENDANCE_INDEX":1000,"ATTENDANCE_COMPLETE_COUNT":-1,"LOGIN_COMPENSATION_DT":1,
               "LOGIN_COMPENSATION_DAY":0,"LOGIN_COMPENSATION_COUNT":0},
 "PLAYER_EPISODE_DATA":{"PLAYER_NAME":"","LAST_INDEX":0,"DIRECTION_INDEX":1000,
   "CHOICE_SELECT":{},"PURCHASE_SELECT":{},"PURCHASE_EPIOSDE":{},"CLEAR_ENDINGS":{},
   "CLEAR_CRITICAL":{},"SELECT_DATA":{},"CLEAR_EPISODE_COUNT":0,"ENDING_COUNT":0,
   "IS_EPISODE_REWARD":false,"REWARD_COUNT":0},
 "LOG":{"USED":""}})json";

std::int64_t IntOf(const json::value& value) {
  return ReadInteger(value).value_or(0);
}

std::int64_t IntAt(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value != nullptr ? IntOf(*value) : 0;
}

// Note that adding a member may move every member of an object, so no reference into an
// object is kept while members are added to it.
json::object& Section(json::object& document, std::string_view key) {
  if (json::value* value = document.if_contains(key)) {
    if (!value->is_object()) {
      *value = json::object();
    }
    return value->as_object();
  }
  return document.emplace(key, json::object()).first->value().as_object();
}

// Collection keys travel as decimal text; "02" and "2" name the same entry.
std::string CanonicalKey(std::string_view key) {
  return std::to_string(*ReadInteger(json::string(key)));
}

bool HasValue(const json::object& list, const json::value& value) {
  const std::int64_t wanted = IntOf(value);
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& member) { return IntOf(member.value()) == wanted; });
}

// Appends value at the list's end (lists are objects keyed "0", "1", ...); returns its key.
std::string Append(json::object& list, std::int64_t value) {
  std::int64_t next = 0;
  for (const auto& member : list) {
    next = std::max(next, ReadInteger(json::string(member.key())).value_or(-1) + 1);
  }
  std::string key = std::to_string(next);
  list[key] = value;
  return key;
}

// --- 2. Applying an update packet ---

class Applier {
 public:
  Applier(json::object& document, const json::object& packet, std::int64_t now_ms)
      : document_(document), packet_(packet), now_(now_ms) {}

  AppliedPacket Run() {
    result_.answer["ERROR"] = 0;
    result_.answer["DT"] = document_["DT"];
    for (const auto& member : packet_) {
      if (!Key(member.key(), member.value())) {
        break;
      }
    }
    if (result_.error != 0) {
      result_.answer = {{"ERROR", result_.error}};
    }
    return std::move(result_);
  }

 private:
  bool Refuse(std::string reason) {
    result_.error = game_error::kRejected;
    result_.reason = std::move(reason);
    return false;
  }

  bool Key(std::string_view key, const json::value& value) {
    static constexpr std::string_view kScalars[] = {"PLAYER_CLOTHES",
                                                    "GIFT_COUNT",
                                                    "HINT_COUNT",
                                                    "SHOP_AD_COUNT",
                                                    "QUEST_CLEAR_COUNT",
                                                    "REVIEW_COUNT",
                                                    "MINIGAME_COMPENSATION_COUNT",
                                                    "PUZZLE_REWARD_COUNT"};
    if (std::find(std::begin(kScalars), std::end(kScalars), key) != std::end(kScalars)) {
      return Set(document_, result_.answer, key, IntOf(value));
    }
    if (key == "SHOP_AD_DT") {
      return Set(document_, result_.answer, key, now_);
    }
    if (key == "PUZZLE_COMPLETE" || key == "ADID" || key == "PUSH_TOKEN") {
      return Set(document_, result_.answer, key, value);
    }
    if (key == "IDFA") {
      return Set(document_, result_.answer, key, "");
    }
    if (key == "ITEM_DATA") {
      return Items(value.as_object());
    }
    if (key == "MAIL") {
      return Mail(value.as_object());
    }
    if (key == "FAVOR_DATA") {
      return Favor(value);
    }
    if (key == "PLAYER_EPISODE_DATA") {
      return Episode(value.as_object());
    }
    if (key == "EXPLORE_DATA") {
      return Fields(
          key, value.as_object(),
          {"EXPLORE_PLACE", "IS_EXPLORE", "EXPLORE_REDT", "EXPLORE_AD_REDT", "EXPLORE_COUNT"});
    }
    if (key == "PLAYER_ROULETTE_DATA") {
      return Fields(key, value.as_object(), {"ADVERTISE_COUNT", "ADVERTISE_LAST_ENDTIME"});
    }
    if (key == "LOGIN_DATA") {
      Fields(key, value.as_object(),
             {"ATTENDANCE_INDEX", "ATTENDANCE_COMPLETE_COUNT", "LOGIN_COMPENSATION_DT",
              "LOGIN_COMPENSATION_DAY", "LOGIN_COMPENSATION_COUNT"});
      // The client replaces its whole record with the answer, so it gets all of it.
      result_.answer[key] = Section(document_, key);
      return true;
    }
    if (key == "ILLUST_DATA") {
      return Illustrations(value.as_object());
    }
    if (key == "TUTORIAL_DATA") {
      return Tutorials(value.as_object());
    }
    if (key == "PURCHASE") {
      return Purchases(value.as_object());
    }
    if (key == "SHARED_TWITTER" || key == "SHARED_FACEBOOK" || key == "SHARED_INSTAGRAM") {
      return AddValues(Section(document_, key), value.as_object(), AnswerSection(key));
    }
    if (key == "PUZZLE_REWARD") {
      return AddMembers(Section(document_, key), value.as_object(), AnswerSection(key));
    }
    if (key == "LOG") {
      return Log(value.as_object());
    }
    return Refuse(fmt::format("{} cannot be applied", key));
  }

  json::object& AnswerSection(std::string_view key) { return Section(result_.answer, key); }

  static bool Set(json::object& target, json::object& answer, std::string_view key,
                  const json::value& value) {
    target[key] = value;
    answer[key] = value;
    return true;
  }

  bool Fields(std::string_view section, const json::object& values,
              std::initializer_list<std::string_view> taken) {
    json::object& stored = Section(document_, section);
    json::object& answer = AnswerSection(section);
    for (const auto& member : values) {
      if (std::find(taken.begin(), taken.end(), member.key()) == taken.end()) {
        continue;
      }
      if (member.value().is_bool()) {
        Set(stored, answer, member.key(), member.value());
      } else {
        Set(stored, answer, member.key(), IntOf(member.value()));
      }
    }
    return true;
  }

  static bool AddMembers(json::object& stored, const json::object& values, json::object& answer) {
    for (const auto& member : values) {
      const std::string key = CanonicalKey(member.key());
      if (!stored.contains(key)) {
        stored[key] = IntOf(member.value());
      }
      answer[key] = stored.at(key);
    }
    return true;
  }

  // A set kept as a list: a value already held is not stored, nor echoed, again.
  static bool AddValues(json::object& stored, const json::object& values, json::object& answer) {
    for (const auto& member : values) {
      if (!HasValue(stored, member.value())) {
        const std::string key = CanonicalKey(member.key());
        stored[key] = IntOf(member.value());
        answer[key] = stored.at(key);
      }
    }
    return true;
  }

  bool Items(const json::object& items) {
    const json::object& log = packet_.at("LOG").as_object();
    const std::string reason(log.at("USED").as_string());
    json::object& stored = Section(document_, "ITEM_DATA");
    json::object& answer = AnswerSection("ITEM_DATA");
    for (const auto& member : items) {
      const std::string code = CanonicalKey(member.key());
      if (code == "0") {
        continue;
      }
      // The change, not the client's count, is applied, so a stale copy on the device is
      // rebased on what the server holds.
      const std::int64_t change = IntAt(log.at(member.key()).as_object(), "QTY");
      const std::int64_t before = stored.contains(code) ? IntOf(stored.at(code)) : 0;
      const std::int64_t after = before + change;
      if (after < 0 || after > kLargestQuantity) {
        return Refuse(fmt::format("ITEM_DATA.{} would become {}", code, after));
      }
      stored[code] = after;
      answer[code] = after;
      result_.ledger.push_back({now_, reason, std::stoll(code), change, before, after});
    }
    return true;
  }

  bool Mail(const json::object& mails) {
    json::object& stored = Section(document_, "MAIL");
    json::object& answer = AnswerSection("MAIL");
    for (const auto& member : mails) {
      const std::string id = CanonicalKey(member.key());
      if (member.value().is_null()) {
        stored.erase(id);
        answer[id] = nullptr;
        continue;
      }
      const json::object& sent = member.value().as_object();
      if (auto* existing = stored.if_contains(id)) {
        json::object& mail = existing->as_object();
        json::object& echo = Section(answer, id);
        for (std::string_view stamp : {"OPEN_DT", "OBTAIN_DT"}) {
          if (sent.contains(stamp) && IntOf(sent.at(stamp)) != 0) {
            if (IntAt(mail, stamp) == 0) {
              mail[stamp] = now_;
            }
            echo[stamp] = mail.at(stamp);
          }
        }
        continue;
      }
      if (!NewMail(stored, id, sent)) {
        return false;
      }
      answer[id] = stored.at(id);
    }
    return true;
  }

  // A mail the client writes for itself: rewards it earned, never a purchase.
  bool NewMail(json::object& mails, const std::string& id, const json::object& sent) {
    if (IntAt(sent, "TYPE") != 1 || IntAt(sent, "OPEN_DT") != 0 || IntAt(sent, "OBTAIN_DT") != 0 ||
        IntAt(sent, "EDDT") != 0 ||
        (sent.contains("TRANSACTION_ID") && !sent.at("TRANSACTION_ID").as_string().empty())) {
      return Refuse(fmt::format("MAIL.{} is not a mail a client may create", id));
    }
    if (sent.contains("MAIL_ID") && std::to_string(IntAt(sent, "MAIL_ID")) != id) {
      return Refuse(fmt::format("MAIL.{} holds another MAIL_ID", id));
    }
    json::object localization;
    if (const auto* sent_localization = sent.if_contains("LOCALIZATION")) {
      for (const auto& entry : sent_localization->as_object()) {
        json::object text = entry.value().as_object();
        if (text.contains("OPEN_URL") && !text.at("OPEN_URL").as_string().empty()) {
          return Refuse(fmt::format("MAIL.{} carries a link", id));
        }
        text["OPEN_URL"] = "";
        localization[entry.key()] = std::move(text);
      }
    }
    json::array reward;
    if (const auto* sent_reward = sent.if_contains("REWARD")) {
      for (const auto& item : sent_reward->as_array()) {
        reward.push_back(json::object{{"ITEM_CODE", IntAt(item.as_object(), "ITEM_CODE")},
                                      {"QTY", IntAt(item.as_object(), "QTY")}});
      }
    }
    mails[id] = json::object{{"TYPE", 1},
                             {"STDT", now_},
                             {"EDDT", 0},
                             {"MAIL_ID", std::stoll(id)},
                             {"OPEN_DT", 0},
                             {"OBTAIN_DT", 0},
                             {"REWARD", std::move(reward)},
                             {"PLATFORM", ""},
                             {"TRANSACTION_ID", ""},
                             {"LOCALIZATION", std::move(localization)}};
    return true;
  }

  bool Favor(const json::value& value) {
    if (value.is_null()) {
      document_["FAVOR_DATA"] = json::object();
      result_.answer["FAVOR_DATA"] = nullptr;
      return true;
    }
    json::object& stored = Section(document_, "FAVOR_DATA");
    json::object& answer = AnswerSection("FAVOR_DATA");
    for (const auto& member : value.as_object()) {
      const std::string character = CanonicalKey(member.key());
      const json::object& sent = member.value().as_object();
      json::object& entry = Section(stored, character);
      entry["CHAR_CODE"] = std::stoll(character);
      if (sent.contains("MIN")) {
        entry["MIN"] = IntOf(sent.at("MIN"));
      } else if (!entry.contains("MIN")) {
        entry["MIN"] = 0;
      }
      json::object echo{{"CHAR_CODE", entry.at("CHAR_CODE")}, {"MIN", entry.at("MIN")}};
      json::object& gifts = Section(entry, "GIFT_LIST");
      if (const auto* sent_gifts = sent.if_contains("GIFT_LIST")) {
        json::object& appended = Section(echo, "GIFT_LIST");
        for (const auto& gift : sent_gifts->as_object()) {
          if (!HasValue(gifts, gift.value())) {
            const std::int64_t code = IntOf(gift.value());
            appended[Append(gifts, code)] = code;
          }
        }
      }
      answer[character] = std::move(echo);
    }
    return true;
  }

  bool Episode(const json::object& sent) {
    json::object& stored = Section(document_, "PLAYER_EPISODE_DATA");
    json::object& answer = AnswerSection("PLAYER_EPISODE_DATA");
    for (const auto& member : sent) {
      const std::string_view key = member.key();
      const json::value& value = member.value();
      if (key == "CHOICE_SELECT" || key == "CLEAR_CRITICAL") {
        if (value.is_null()) {
          stored[key] = json::object();
          answer[key] = nullptr;
          continue;
        }
      }
      if (key == "CHOICE_SELECT") {
        json::object& list = Section(stored, key);
        json::object& echo = Section(answer, key);
        for (const auto& choice : value.as_object()) {
          const std::int64_t picked = IntOf(choice.value());
          echo[Append(list, picked)] = picked;
        }
      } else if (key == "PURCHASE_SELECT" || key == "PURCHASE_EPIOSDE") {
        json::object& list = Section(stored, key);
        json::object& echo = Section(answer, key);
        for (const auto& bought : value.as_object()) {
          if (!HasValue(list, bought.value())) {
            const std::int64_t code = IntOf(bought.value());
            echo[Append(list, code)] = code;
          }
        }
      } else if (key == "CLEAR_ENDINGS") {
        AddMembers(Section(stored, key), value.as_object(), Section(answer, key));
      } else if (key == "CLEAR_CRITICAL") {
        json::object& marks = Section(stored, key);
        json::object& echo = Section(answer, key);
        for (const auto& mark : value.as_object()) {
          const std::string episode = CanonicalKey(mark.key());
          if (!marks.contains(episode)) {
            marks[episode] = mark.value();
          }
          echo[episode] = marks.at(episode);
        }
      } else if (key == "SELECT_DATA") {
        json::object& episodes = Section(stored, key);
        json::object& echo = Section(answer, key);
        for (const auto& episode : value.as_object()) {
          json::object list;
          for (const auto& choice : episode.value().as_object()) {
            list[CanonicalKey(choice.key())] = IntOf(choice.value());
          }
          episodes[CanonicalKey(episode.key())] = list;
          echo[CanonicalKey(episode.key())] = std::move(list);
        }
      } else if (key == "PLAYER_NAME") {
        const std::optional<std::string> name = CleanPlayerName(std::string(value.as_string()));
        if (!name) {
          return Refuse("PLAYER_EPISODE_DATA.PLAYER_NAME is not 1 to 24 letters or digits");
        }
        Set(stored, answer, key, json::string(*name));
      } else if (key == "IS_EPISODE_REWARD") {
        Set(stored, answer, key, value);
      } else {
        Set(stored, answer, key, IntOf(value));
      }
    }
    return true;
  }

  bool Illustrations(const json::object& sent) {
    json::object& stored = Section(document_, "ILLUST_DATA");
    json::object& answer = AnswerSection("ILLUST_DATA");
    for (const auto& character : sent) {
      const std::string key = CanonicalKey(character.key());
      json::object& entry = Section(stored, key);
      json::object& echo = Section(answer, key);
      for (const auto& illustration : character.value().as_object()) {
        Set(entry, echo, illustration.key(), illustration.value());
      }
    }
    return true;
  }

  bool Tutorials(const json::object& sent) {
    json::object& stored = Section(document_, "TUTORIAL_DATA");
    json::object& answer = AnswerSection("TUTORIAL_DATA");
    for (const auto& member : sent) {
      if (!HasValue(stored, member.value())) {
        Set(stored, answer, CanonicalKey(member.key()), IntOf(member.value()));
      }
    }
    return true;
  }

  bool Purchases(const json::object& sent) {
    json::object& stored = Section(document_, "PURCHASE");
    json::object& answer = AnswerSection("PURCHASE");
    for (const auto& row : sent) {
      const std::string key = CanonicalKey(row.key());
      json::object& times = Section(stored, key);
      json::object& echo = Section(answer, key);
      for (const auto& time : row.value().as_object()) {
        // The store's receipt reference is never taken from the client.
        Set(times, echo, CanonicalKey(time.key()), "");
      }
    }
    return true;
  }

  bool Log(const json::object& sent) {
    json::object& stored = Section(document_, "LOG");
    for (const auto& member : sent) {
      if (member.value().is_null()) {
        stored.erase(member.key());
      } else {
        stored[member.key()] = member.value();
      }
    }
    result_.answer["LOG"] = sent;
    return true;
  }

  json::object& document_;
  const json::object& packet_;
  std::int64_t now_;
  AppliedPacket result_;
};

// --- 3. Player names ---

// Decodes one UTF-8 code point at text[i], moving i past it; nothing for broken UTF-8.
std::optional<char32_t> NextCodePoint(const std::string& text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xe  ? 3
                     : (lead >> 3) == 0x1e ? 4
                                           : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    return std::nullopt;
  }
  char32_t point = length == 1 ? lead : lead & (0x7f >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) {
      return std::nullopt;
    }
    point = (point << 6) | (byte(i + k) & 0x3f);
  }
  // The shortest form only: an overlong sequence would store a character in disguise.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || point > 0x10ffff) {
    return std::nullopt;
  }
  i += static_cast<std::size_t>(length);
  return point;
}

// Letters and digits of any script, and combining marks on them. Not symbols, punctuation,
// format or private-use characters, nor the Hangul fillers, letters that show as nothing.
bool IsNameCharacter(char32_t c, bool after_letter) {
  static constexpr char32_t kBlankLetters[] = {0x115f, 0x1160, 0x3164, 0xffa0};
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  if (std::find(std::begin(kBlankLetters), std::end(kBlankLetters), c) != std::end(kBlankLetters)) {
    return false;
  }
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
      return true;
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
      return after_letter;
    default:
      return false;
  }
}

}  // namespace

// --- 4. The calls ---

json::object NewPlayerDocument() {
  json::object document = json::parse(kNewPlayer).as_object();
  document["DOC_FORMAT"] = kDocumentFormat;
  return document;
}

bool UpgradeDocument(json::object& document) {
  const json::value* stored = document.if_contains("DOC_FORMAT");
  const std::int64_t format =
      stored == nullptr ? 1 : (stored->is_int64() ? stored->as_int64() : -1);
  if (format < 1 || format > kDocumentFormat) {
    return false;
  }
  document["DOC_FORMAT"] = kDocumentFormat;
  return true;
}

std::optional<std::string> CleanPlayerName(const std::string& name) {
  const std::size_t first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return std::nullopt;
  }
  const std::string trimmed = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  std::size_t count = 0;
  bool after_letter = false;
  for (std::size_t i = 0; i < trimmed.size();) {
    const std::optional<char32_t> c = NextCodePoint(trimmed, i);
    if (!c || !IsNameCharacter(*c, after_letter) || ++count > 24) {
      return std::nullopt;
    }
    after_letter = true;
  }
  return trimmed;
}

void ApplyPrologue(json::object& document, const Prologue& prologue) {
  json::object& episode = Section(document, "PLAYER_EPISODE_DATA");
  const bool pristine =
      IntAt(episode, "DIRECTION_INDEX") == kPrologueEpisode && IntAt(episode, "LAST_INDEX") <= 1 &&
      IntAt(episode, "CLEAR_EPISODE_COUNT") == 0 && IntAt(episode, "ENDING_COUNT") == 0 &&
      episode["PLAYER_NAME"].is_string() && episode["PLAYER_NAME"].as_string().empty();
  if (!pristine) {
    return;
  }
  if (prologue.player_name) {
    if (const std::optional<std::string> name = CleanPlayerName(*prologue.player_name)) {
      episode["PLAYER_NAME"] = *name;
    }
  }
  if (prologue.direction_index == kPrologueEpisode) {
    episode["DIRECTION_INDEX"] = kPrologueEpisode;
  }
  if (prologue.last_index) {
    episode["LAST_INDEX"] = std::clamp<std::int64_t>(*prologue.last_index, 0, 100000);
  }
}

std::int64_t StartSession(json::object& document, std::int64_t now_ms, std::int64_t tz_offset_ms) {
  document["CONNECT_COUNT"] = IntAt(document, "CONNECT_COUNT") + 1;
  json::object& login = Section(document, "LOGIN_DATA");
  const std::int64_t taken = IntAt(login, "LOGIN_COMPENSATION_DT");
  const auto local_day = [&](std::int64_t ms) { return (ms + tz_offset_ms) / kDayMs; };
  if (taken != 1 && local_day(now_ms) > local_day(taken)) {
    login["LOGIN_COMPENSATION_DT"] = 1;
  }
  const std::int64_t stamp = std::max(now_ms, IntAt(document, "DT") + 1);
  document["DT"] = stamp;
  return stamp;
}

AppliedPacket ApplyPacket(json::object& document, const json::object& packet, std::int64_t now_ms) {
  return Applier(document, packet, now_ms).Run();
}

}  // namespace server
