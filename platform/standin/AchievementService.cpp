#include "platform/standin/AchievementService.h"

#include <algorithm>
#include <filesystem>

#include "host/Files.h"
#include "host/Log.h"
#include "host/json/Json.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/MainThreadQueue.h"

namespace standin {

namespace {

struct AchievementSettings {
  std::map<std::string, std::string> ids;
  std::string authenticate = "success";
};
BOOST_DESCRIBE_STRUCT(AchievementSettings, (), (ids, authenticate))

std::filesystem::path StorePath() {
  if (host::Files::PersistentDir().empty()) return {};
  return host::Files::PersistentDir() / "achievement_service.json";
}

}  // namespace

AchievementService& AchievementService::Main() {
  static AchievementService service;
  return service;
}

std::map<std::string, std::string> AchievementService::ConfiguredIds() {
  return PlatformSettings::Section<AchievementSettings>("achievements").ids;
}

AchievementSignIn AchievementService::NextSignIn() {
  if (!m_ScriptedSignIns.empty()) {
    const AchievementSignIn outcome = m_ScriptedSignIns.front();
    m_ScriptedSignIns.pop_front();
    return outcome;
  }
  const std::string setting = PlatformSettings::Section<AchievementSettings>("achievements").authenticate;
  if (setting == "success") return AchievementSignIn::Success;
  if (setting == "cancel") return AchievementSignIn::Cancel;
  if (setting != "fail")
    host::log::Warn(
        "platform settings, section \"achievements\", \"authenticate\": '{}' is not success, fail or "
        "cancel; signing in fails",
        setting);
  return AchievementSignIn::Fail;
}

void AchievementService::Authenticate(std::function<void(bool signedIn)> answer) {
  const bool signedIn = NextSignIn() == AchievementSignIn::Success;
  // The flag is set just before the callback, so the callback can already load achievements.
  MainThreadQueue::Main().Post([this, signedIn, answer = std::move(answer)] {
    m_Authenticated = signedIn;
    if (answer) answer(signedIn);
  });
}

void AchievementService::LoadAchievements(std::function<void(std::vector<AchievementState>)> answer) {
  std::vector<AchievementState> states;
  if (m_Authenticated) {
    const std::vector<AchievementState> stored = ReadStore();
    // The settings decide what is listed: a stored id that is no longer configured is left out,
    // and a configured id with no stored entry appears at 0 percent.
    for (const auto& [key, id] : ConfiguredIds()) {
      auto found = std::find_if(stored.begin(), stored.end(), [&id](const AchievementState& s) { return s.ID == id; });
      states.push_back(found != stored.end() ? *found : AchievementState{id, false, 0});
    }
  }
  // Mutable, so that the captured list can be moved into the callback; in a const lambda the move
  // would become a copy.
  MainThreadQueue::Main().Post([states = std::move(states), answer = std::move(answer)]() mutable {
    if (answer) answer(std::move(states));
  });
}

void AchievementService::ReportProgress(std::string id, double percent, std::function<void(bool)> answer) {
  bool known = false;
  // Compares with the configured ids, which are the map's values, not with the member names that
  // are its keys.
  for (const auto& [key, configured] : ConfiguredIds()) known = known || configured == id;
  const bool accepted = m_Authenticated && known;
  if (accepted) {
    std::vector<AchievementState> stored = ReadStore();
    auto found = std::find_if(stored.begin(), stored.end(), [&id](const AchievementState& s) { return s.ID == id; });
    // Inserting may reallocate the vector, so the iterator is taken from insert's result.
    if (found == stored.end()) found = stored.insert(stored.end(), AchievementState{id, false, 0});
    // With 40 stored, a report of 25 leaves 40 and a report of 130 is cut to 100, which also
    // completes the achievement.
    found->PERCENT = std::clamp(std::max(found->PERCENT, percent), 0.0, 100.0);
    found->COMPLETED = found->COMPLETED || found->PERCENT >= 100.0;
    WriteStore(stored);
  } else {
    host::log::Warn("achievements service: progress for '{}' refused ({})", id,
                    m_Authenticated ? "not an achievement of this game" : "not signed in");
  }
  MainThreadQueue::Main().Post([accepted, answer = std::move(answer)] {
    if (answer) answer(accepted);
  });
}

void AchievementService::Reset() {
  m_Authenticated = false;
  m_ScriptedSignIns.clear();
}

std::vector<AchievementState> AchievementService::ReadStore() const {
  const std::filesystem::path path = StorePath();
  std::error_code ec;
  // A store that does not exist yet is the normal first run and is not logged.
  if (path.empty() || !std::filesystem::exists(path, ec)) return {};
  std::string error;
  const std::optional<std::string> text = host::Files::ReadFile(path, &error);
  std::vector<AchievementState> states;
  host::json::Errors errors;
  if (!text || !host::json::ReadText(*text, states, &errors)) {
    host::log::Error("achievements service: {} is damaged ({}); progress starts over", path.string(),
                     text ? errors.ToString() : error);
    // Returns an empty list rather than whatever was parsed before the error. The next accepted
    // report then replaces the damaged file.
    return {};
  }
  return states;
}

void AchievementService::WriteStore(const std::vector<AchievementState>& states) const {
  const std::filesystem::path path = StorePath();
  if (path.empty()) return;
  std::string error;
  if (!host::Files::WriteFileAtomic(path, host::json::ToText(states), &error))
    host::log::Error("achievements service: progress is not saved: {}", error);
}

}  // namespace standin
