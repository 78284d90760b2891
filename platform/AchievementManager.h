#pragma once
// The game's entry point to the platform achievements service: milestones (kACHIEVE) are
// reported as they are reached, fire-and-forget. On the Android platform (this build) a report
// has no effect; elsewhere it signs in when needed (once per refusal) and reports 100 percent.
// The platform comes from the setting "achievements.platform", the device's platform when unset.
// The service here is the stand-in of platform/standin/AchievementService.h.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Enumerations.h"
#include "data/FrameworkRecords.h"
#include "framework/Singleton.h"
#include "host/Routine.h"
#include "platform/standin/AchievementService.h"

class AchievementManager : public Farlane::SingletonSceneObject<AchievementManager> {
 public:
  using Callback = std::function<void()>;

  // The keys and ids of the settings (every kACHIEVE member that has an id), as below.
  void Initialization();
  // Only when both lists exist and have the same length: stores them and loads the service's
  // achievements one second later.
  void Initialization(const std::optional<std::vector<std::string>>& keys,
                      const std::optional<std::vector<std::string>>& achievementIds);

  void ReportProgress(kACHIEVE key, Callback callback = {});
  // Keeps the service's achievements whose ids are in the list, then runs the callback.
  void LoadAchievements(Callback callback = {});
  void ReportProgressWithData(const Farlane::BasedAchieveData& data, Callback callback = {});
  void ReportProgressWithOutData(const std::string& id, Callback callback = {});

  const std::vector<Farlane::BasedAchieveData>& Achievements() const { return m_ListOfAchievement; }
  const std::vector<std::string>& Keys() const { return m_ListOfKeys; }
  bool IsCancelAuthenticate() const { return m_IsCancelAuthenticate; }

  void DisposeObject() override;

 private:
  static bool IsAndroidPlatform();
  host::Routine LoadLater();
  void Authenticate(kACHIEVE key, Callback callback);
  void StoreLoaded(const std::vector<standin::AchievementState>& states);

  std::vector<Farlane::BasedAchieveData> m_ListOfAchievement;
  std::vector<std::string> m_ListOfKeys;
  std::vector<std::string> m_ListOfAchievementId;
  bool m_IsCancelAuthenticate = false;
};
