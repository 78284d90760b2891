#include "server/functions/GameFunctions.h"

#include "server/functions/PacketCheck.h"
#include "server/functions/PlayerDocument.h"

#include <spdlog/spdlog.h>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace server {
namespace {

namespace json = boost::json;

constexpr std::int64_t kQuarterHourMs = 15LL * 60 * 1000;
constexpr std::int64_t kLargestTzOffsetMs = 14LL * 60 * 60 * 1000;
constexpr std::int64_t kActivityLeadMs = 5LL * 60 * 1000;

json::object Error(int code) {
  return {{"ERROR", code}};
}

// The stored document is of a newer format than this server reads: it is left untouched.
json::object NewerDocumentError(const std::string& uid) {
  spdlog::error("{}: the stored document is of a newer format than {}; left as it is", uid,
                kDocumentFormat);
  return Error(game_error::kServerFault);
}

std::optional<std::int64_t> IntegerArgument(const json::object& args, std::string_view key) {
  const auto* value = args.if_contains(key);
  return value != nullptr ? ReadInteger(*value) : std::nullopt;
}

std::optional<std::string> TextArgument(const json::object& args, std::string_view key) {
  const auto* value = args.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return std::string(value->as_string());
}

// The device's offset from the server clock, taken as a time zone: whole quarter hours.
std::int64_t TimeZoneOffset(std::int64_t local_ms, std::int64_t now_ms) {
  // In floating point: the difference of two far-apart stamps does not fit in 64 bits.
  const double offset =
      std::round((static_cast<double>(local_ms) - static_cast<double>(now_ms)) / kQuarterHourMs) *
      kQuarterHourMs;
  return static_cast<std::int64_t>(std::clamp(offset, -static_cast<double>(kLargestTzOffsetMs),
                                              static_cast<double>(kLargestTzOffsetMs)));
}

}  // namespace

GameFunctions::GameFunctions(Store& store, ServerDataFile& server_data, Metrics& metrics,
                             Clock now_ms, EconomyGate* economy)
    : store_(store),
      server_data_(server_data),
      metrics_(metrics),
      now_ms_(std::move(now_ms)),
      economy_(economy) {}

// What a call does: answers at once, or edits the caller's row, where the edit makes the answer
// (shared with finish), and finish gives it once the edit is done.
struct GameFunctions::Plan {
  std::optional<json::object> answer;
  UserEdit edit;
  std::function<json::object()> finish;

  static Plan Answered(json::object answer) { return Plan{std::move(answer), {}, {}}; }
};

// Every callable function, with who may call it, whether all its store work is one edit of the
// caller's row, and what runs it: one row each.
struct GameFunctions::Function {
  std::string_view name;
  bool needs_sign_in;
  bool open_to_banned;
  bool edits_one_row;
  Plan (*run)(GameFunctions&, const std::string& uid, std::int64_t generation,
              const json::object& args);
};

const GameFunctions::Function* GameFunctions::Find(std::string_view name) {
  static constexpr std::array<Function, 5> kFunctions{{
      {"onGetAll", true, true, true,
       [](GameFunctions& f, const std::string& uid, std::int64_t, const json::object& args) {
         return f.GetAll(uid, args);
       }},
      {"onGetServerData", false, false, false,
       [](GameFunctions& f, const std::string&, std::int64_t, const json::object&) {
         return Plan::Answered(f.GetServerData());
       }},
      {"onUpdateUserData", true, false, true,
       [](GameFunctions& f, const std::string& uid, std::int64_t, const json::object& args) {
         return f.UpdateUserData(uid, args);
       }},
      {"dropAccount", true, true, false,
       [](GameFunctions& f, const std::string& uid, std::int64_t generation, const json::object&) {
         return Plan::Answered(f.DropAccount(uid, generation));
       }},
      {"onUpdateActiveDT", true, false, true,
       [](GameFunctions& f, const std::string& uid, std::int64_t, const json::object& args) {
         return f.UpdateActiveDT(uid, args);
       }},
  }};
  const auto found = std::find_if(kFunctions.begin(), kFunctions.end(),
                                  [&](const Function& f) { return f.name == name; });
  return found == kFunctions.end() ? nullptr : &*found;
}

bool GameFunctions::Exists(std::string_view name) {
  return Find(name) != nullptr;
}

bool GameFunctions::NeedsSignIn(std::string_view name) {
  const Function* function = Find(name);
  return function == nullptr || function->needs_sign_in;
}

bool GameFunctions::OpenToBanned(std::string_view name) {
  const Function* function = Find(name);
  return function != nullptr && function->open_to_banned;
}

bool GameFunctions::EditsOneRow(std::string_view name) {
  const Function* function = Find(name);
  return function != nullptr && function->edits_one_row;
}

GameFunctions::Plan GameFunctions::Start(std::string_view name, const std::string& uid,
                                         std::int64_t generation, const json::object& args) {
  const Function* function = Find(name);
  if (function == nullptr) {
    spdlog::warn("{} by {}: no such function", name, uid);
    return Plan::Answered(Error(game_error::kMalformed));
  }
  if (function->needs_sign_in) {
    const std::optional<std::string> claimed = TextArgument(args, "UUID");
    if (!claimed) {
      return Plan::Answered(Error(game_error::kMalformed));
    }
    if (*claimed != uid) {
      spdlog::warn("{} by {}: UUID names another user", name, uid);
      return Plan::Answered(Error(game_error::kWrongUser));
    }
  }
  Plan plan = function->run(*this, uid, generation, args);
  if (plan.edit && !function->open_to_banned) {
    // The ban is read with the row and checked under its lock, so a call needs no look-up of
    // the account before it.
    plan.edit = [edit = std::move(plan.edit)](UserRecord& record) {
      if (record.banned) {
        throw AccountBanned();
      }
      return edit(record);
    };
  }
  return plan;
}

json::object GameFunctions::Call(std::string_view name, const std::string& uid,
                                 std::int64_t generation, const json::object& args) {
  Plan plan = Start(name, uid, generation, args);
  if (plan.answer) {
    return std::move(*plan.answer);
  }
  store_.EditUser(uid, generation, plan.edit);
  return plan.finish();
}

void GameFunctions::CallThen(std::string_view name, const std::string& uid, std::int64_t generation,
                             const json::object& args, CallDone done) {
  const auto failed = [](std::exception_ptr failure) {
    return [failure]() -> json::object { std::rethrow_exception(failure); };
  };
  Plan plan;
  try {
    plan = Start(name, uid, generation, args);
  } catch (...) {
    done(failed(std::current_exception()));
    return;
  }
  if (plan.answer) {
    done([answer = std::move(*plan.answer)] { return answer; });
    return;
  }
  store_.EditUserThen(uid, generation, std::move(plan.edit),
                      [finish = std::move(plan.finish), done = std::move(done),
                       failed](std::exception_ptr failure) {
                        if (failure) {
                          done(failed(failure));
                        } else {
                          done(finish);
                        }
                      });
}

GameFunctions::Plan GameFunctions::GetAll(const std::string& uid, const json::object& args) {
  const auto* local_dt = args.if_contains("LOCAL_DT");
  const std::optional<std::int64_t> local_ms =
      local_dt != nullptr ? ReadInteger(*local_dt) : std::nullopt;
  if (local_dt != nullptr && !local_ms) {
    return Plan::Answered(Error(game_error::kMalformed));
  }
  Prologue prologue;
  prologue.player_name = TextArgument(args, "PLAYER_NAME");
  prologue.direction_index = IntegerArgument(args, "DIRECTION_INDEX");
  prologue.last_index = IntegerArgument(args, "LAST_INDEX");

  auto answer = std::make_shared<json::object>();
  UserEdit edit = [this, uid, answer, local_ms, prologue](UserRecord& record) {
    const std::int64_t now = now_ms_();
    if (local_ms) {
      record.tz_offset_ms = TimeZoneOffset(*local_ms, now);
    }
    if (!record.document) {
      record.document = NewPlayerDocument();
    }
    if (!UpgradeDocument(*record.document)) {
      *answer = NewerDocumentError(uid);
      return UserChange{};
    }
    ApplyPrologue(*record.document, prologue);
    StartSession(*record.document, now, record.tz_offset_ms);
    (*record.document)["ERROR"] = 0;
    (*record.document)["BANNED"] = record.banned;
    *answer = *record.document;
    return UserChange{true, {}};
  };
  return Plan{std::nullopt, std::move(edit), [uid, answer] {
                if ((*answer)["ERROR"].as_int64() == 0) {
                  spdlog::info("onGetAll by {}: session {}", uid, (*answer)["DT"].as_int64());
                }
                return std::move(*answer);
              }};
}

json::object GameFunctions::GetServerData() {
  json::object answer{{"ERROR", 0}, {"DT", now_ms_()}};
  for (auto& member : server_data_.Current()) {
    if (member.key() != "ERROR" && member.key() != "DT") {
      answer[member.key()] = member.value();
    }
  }
  return answer;
}

GameFunctions::Plan GameFunctions::UpdateUserData(const std::string& uid,
                                                  const json::object& args) {
  const std::optional<std::int64_t> stamp = IntegerArgument(args, "DT");
  const std::optional<std::string> packet_text = TextArgument(args, "PACKET");
  if (!stamp || !packet_text || packet_text->size() > kLargestPacketBytes) {
    return Plan::Answered(Error(game_error::kMalformed));
  }
  boost::system::error_code parse_error;
  json::value parsed = json::parse(*packet_text, parse_error);
  if (parse_error || !parsed.is_object()) {
    spdlog::info("onUpdateUserData by {}: the packet is not a JSON object", uid);
    return Plan::Answered(Error(game_error::kMalformed));
  }
  // Checked before the user's row is locked: a bad packet costs no database time.
  if (const std::optional<PacketFault> fault = CheckPacket(parsed.as_object())) {
    spdlog::info("onUpdateUserData by {}: refused ({} bytes): {} {}", uid, packet_text->size(),
                 fault->where, fault->reason);
    return Plan::Answered(Error(fault->error));
  }
  auto packet = std::make_shared<const json::object>(std::move(parsed.as_object()));
  auto answer = std::make_shared<json::object>();
  UserEdit edit = [this, uid, answer, packet, stamp = *stamp](UserRecord& record) {
    if (!record.document) {
      *answer = Error(game_error::kNoDocument);
      return UserChange{};
    }
    if (!UpgradeDocument(*record.document)) {
      *answer = NewerDocumentError(uid);
      return UserChange{};
    }
    const std::int64_t session = ReadInteger((*record.document)["DT"]).value_or(0);
    if (stamp != session) {
      *answer = Error(stamp < session ? game_error::kInUseElsewhere : game_error::kMalformed);
      return UserChange{};
    }
    const std::int64_t now = now_ms_();
    EconomyVerdict verdict;
    if (economy_ != nullptr) {
      verdict = economy_->Judge(uid, *record.document, *packet, now, record.tz_offset_ms);
      if (verdict.refusal) {
        *answer = Error(game_error::kRejected);
        return UserChange{};
      }
    }
    AppliedPacket applied = ApplyPacket(*record.document, *packet, now);
    *answer = std::move(applied.answer);
    if (applied.error != 0) {
      spdlog::info("onUpdateUserData by {}: refused: {}", uid, applied.reason);
      return UserChange{};
    }
    if (economy_ != nullptr) {
      economy_->Book(*record.document, verdict, now, record.tz_offset_ms);
    }
    return UserChange{true, std::move(applied.ledger)};
  };
  return Plan{std::nullopt, std::move(edit), [this, answer] {
                if ((*answer)["ERROR"].as_int64() == 0) {
                  metrics_.updates++;
                }
                return std::move(*answer);
              }};
}

json::object GameFunctions::DropAccount(const std::string& uid, std::int64_t generation) {
  if (store_.TokenGeneration(uid) != generation) {
    throw SessionEnded();
  }
  store_.DeleteUser(uid);
  spdlog::info("dropAccount by {}", uid);
  return Error(0);
}

GameFunctions::Plan GameFunctions::UpdateActiveDT(const std::string& uid,
                                                  const json::object& args) {
  const std::optional<std::int64_t> active = IntegerArgument(args, "PACKET");
  if (!active) {
    return Plan::Answered(Error(game_error::kMalformed));
  }
  auto answer = std::make_shared<json::object>(Error(0));
  UserEdit edit = [this, uid, answer, active = *active](UserRecord& record) {
    if (!record.document) {
      *answer = Error(game_error::kNoDocument);
      return UserChange{};
    }
    if (!UpgradeDocument(*record.document)) {
      *answer = NewerDocumentError(uid);
      return UserChange{};
    }
    const std::int64_t stored = ReadInteger((*record.document)["ACTIVE_DT"]).value_or(0);
    const std::int64_t latest = now_ms_() + kActivityLeadMs;
    (*record.document)["ACTIVE_DT"] = std::clamp(active, std::min(stored, latest), latest);
    return UserChange{true, {}};
  };
  return Plan{std::nullopt, std::move(edit), [answer] { return std::move(*answer); }};
}

}  // namespace server
