#include "platform/AchievementManager.h"

#include <algorithm>
#include <boost/describe.hpp>

#include "host/Device.h"
#include "host/Log.h"
#include "host/json/Enum.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AchievementService.h"

namespace {

struct AchievementPlatformSettings {
  std::string platform;
};
BOOST_DESCRIBE_STRUCT(AchievementPlatformSettings, (), (platform))

// The service answers on a later frame; by then the manager may have been disposed.
AchievementManager* Live() { return AchievementManager::HasInstance() ? &AchievementManager::Instance() : nullptr; }

}  // namespace

bool AchievementManager::IsAndroidPlatform() {
  // A non-empty setting wins over the device's name. The comparison is exact, so "android" would
  // not match.
  std::string platform = PlatformSettings::Section<AchievementPlatformSettings>("achievements").platform;
  if (platform.empty()) platform = std::string(host::Device::PlatformName());
  return platform == "Android";
}

void AchievementManager::Initialization() {
  const std::map<std::string, std::string> ids = standin::AchievementService::ConfiguredIds();
  std::vector<std::string> keys;
  std::vector<std::string> achievementIds;
  // Both lists grow in the same step, which keeps a key and its id at the same position. A member
  // with a missing or empty id is left out.
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<kACHIEVE>>([&](auto member) {
    if (const auto found = ids.find(member.name); found != ids.end() && !found->second.empty()) {
      keys.emplace_back(member.name);
      achievementIds.push_back(found->second);
    }
  });
  Initialization(keys, achievementIds);
}

void AchievementManager::Initialization(const std::optional<std::vector<std::string>>& keys,
                                        const std::optional<std::vector<std::string>>& achievementIds) {
  // Checked before anything is changed, so a mismatch leaves the earlier lists in place.
  if (!keys || !achievementIds || keys->size() != achievementIds->size()) {
    host::log::Warn("achievements: the key and id lists do not match ({} keys, {} ids); nothing is loaded",
                    keys ? keys->size() : 0, achievementIds ? achievementIds->size() : 0);
    return;
  }
  m_IsCancelAuthenticate = false;
  m_ListOfKeys = *keys;
  m_ListOfAchievementId = *achievementIds;
  // Stops a load still waiting from an earlier call, so only the newest one runs.
  StopAllRoutines();
  StartRoutine(LoadLater());
}

host::Routine AchievementManager::LoadLater() {
  co_await host::Seconds{1.f};
  LoadAchievements();
}

void AchievementManager::LoadAchievements(Callback callback) {
  standin::AchievementService::Main().LoadAchievements(
      [callback = std::move(callback)](std::vector<standin::AchievementState> states) {
        AchievementManager* self = Live();
        if (!self) return;
        self->StoreLoaded(states);
        if (callback) callback();
      });
}

void AchievementManager::StoreLoaded(const std::vector<standin::AchievementState>& states) {
  // The list mirrors the latest answer. A state whose id stands at position 1 takes the key at
  // position 1; unknown ids are dropped.
  m_ListOfAchievement.clear();
  for (const standin::AchievementState& state : states) {
    const auto at = std::find(m_ListOfAchievementId.begin(), m_ListOfAchievementId.end(), state.ID);
    if (at == m_ListOfAchievementId.end()) continue;
    const std::size_t index = static_cast<std::size_t>(at - m_ListOfAchievementId.begin());
    m_ListOfAchievement.push_back({m_ListOfKeys[index], state.ID, state.PERCENT, state.COMPLETED});
  }
}

void AchievementManager::ReportProgress(kACHIEVE key, Callback callback) {
  if (IsAndroidPlatform()) return;
  const std::string name(host::json::EnumName(key));
  const auto at = std::find(m_ListOfKeys.begin(), m_ListOfKeys.end(), name);
  if (at == m_ListOfKeys.end()) {
    host::log::Debug("achievements: {} has no achievement id; not reported", name);
    return;
  }
  if (!standin::AchievementService::Main().IsAuthenticated()) {
    Authenticate(key, std::move(callback));
    return;
  }
  const auto loaded = std::find_if(m_ListOfAchievement.begin(), m_ListOfAchievement.end(),
                                   [&name](const Farlane::BasedAchieveData& d) { return d.KEY == name; });
  if (loaded == m_ListOfAchievement.end()) {
    ReportProgressWithOutData(m_ListOfAchievementId[static_cast<std::size_t>(at - m_ListOfKeys.begin())], std::move(callback));
  } else if (!loaded->COMPLETE) {
    ReportProgressWithData(*loaded, std::move(callback));
  }
}

void AchievementManager::Authenticate(kACHIEVE key, Callback callback) {
  // A player who refused to sign in is not asked again at every milestone.
  if (m_IsCancelAuthenticate) return;
  // The key is carried along so that the report can start over once signed in and loaded.
  standin::AchievementService::Main().Authenticate([key, callback = std::move(callback)](bool signedIn) {
    AchievementManager* self = Live();
    if (!self) return;
    self->m_IsCancelAuthenticate = !signedIn;
    if (signedIn)
      self->LoadAchievements([key, callback] {
        if (AchievementManager* again = Live()) again->ReportProgress(key, callback);
      });
  });
}

void AchievementManager::ReportProgressWithData(const Farlane::BasedAchieveData& data, Callback callback) {
  // Copied because `data` can be an element of m_ListOfAchievement, which a new load may clear
  // before the answer arrives.
  const std::string id = data.ACHIEVEMENT_ID;
  standin::AchievementService::Main().ReportProgress(id, 100.0, [id, callback = std::move(callback)](bool ok) {
    AchievementManager* self = Live();
    if (!self) return;
    if (ok) {
      // Found again by id for the same reason. COMPLETE keeps ReportProgress from sending it
      // again; after a failure the entry stays open for another try.
      for (Farlane::BasedAchieveData& entry : self->m_ListOfAchievement) {
        if (entry.ACHIEVEMENT_ID != id) continue;
        entry.COMPLETE = true;
        entry.PROGRESS = 100.0;
      }
    }
    if (callback) callback();
  });
}

// There is no loaded entry to mark, so the result is not used.
void AchievementManager::ReportProgressWithOutData(const std::string& id, Callback callback) {
  standin::AchievementService::Main().ReportProgress(id, 100.0, [callback = std::move(callback)](bool) {
    if (callback) callback();
  });
}

void AchievementManager::DisposeObject() {
  // Stopped first, so a waiting load cannot start after the lists are emptied.
  StopAllRoutines();
  m_ListOfAchievement.clear();
  m_ListOfKeys.clear();
  m_ListOfAchievementId.clear();
  SingletonSceneObject::DisposeObject();
}
