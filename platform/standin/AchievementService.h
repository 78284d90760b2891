#pragma once
// The platform achievements service as it runs here. It knows the achievement ids of the
// platform settings (section "achievements", "ids": kACHIEVE member name -> id) and keeps each
// one's progress in "<persistent folder>/achievement_service.json" across runs, as the service
// keeps it on its own servers. Signing in answers from the setting "authenticate" ("success",
// the default, "fail" or "cancel") or the next of a scripted list. Every answer comes on a
// later frame.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/describe.hpp>

namespace standin {

struct AchievementState {
  std::string ID;
  bool COMPLETED = false;
  double PERCENT = 0;
};
BOOST_DESCRIBE_STRUCT(AchievementState, (), (ID, COMPLETED, PERCENT))

enum class AchievementSignIn { Success, Fail, Cancel };

class AchievementService {
 public:
  static AchievementService& Main();

  // The ids the service knows, by kACHIEVE member name, from the settings.
  static std::map<std::string, std::string> ConfiguredIds();

  void Authenticate(std::function<void(bool signedIn)> answer);
  bool IsAuthenticated() const { return m_Authenticated; }
  void ScriptSignIns(std::deque<AchievementSignIn> outcomes) { m_ScriptedSignIns = std::move(outcomes); }

  // Every known achievement with its progress; empty while signed out.
  void LoadAchievements(std::function<void(std::vector<AchievementState>)> answer);
  // Raises the progress of a known id (it never goes down; 100 completes it). False for an
  // unknown id or while signed out.
  void ReportProgress(std::string id, double percent, std::function<void(bool)> answer);

  // Forgets the sign-in and the scripted outcomes (tests, a fresh process state).
  void Reset();

 private:
  AchievementSignIn NextSignIn();
  std::vector<AchievementState> ReadStore() const;
  void WriteStore(const std::vector<AchievementState>& states) const;

  bool m_Authenticated = false;
  std::deque<AchievementSignIn> m_ScriptedSignIns;
};

}  // namespace standin
