// Achievements against the achievements-service stand-in: the list check, the delayed load,
// reports as a no-op on the Android platform, and elsewhere the sign-in retry around a report.
#include "platform/AchievementManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AchievementService.h"
#include "platform/standin/MainThreadQueue.h"
#include "unit/framework/FrameFixture.h"

namespace {

using standin::AchievementService;
using standin::AchievementSignIn;
using Strings = std::vector<std::string>;

// UsePlatform pairs these ids with the keys NormalEndingClear and Hint1, and tests that hand over
// their own lists use the same ids, so a load can be matched with what StoreProgress put into the
// service.
constexpr const char* kIdNormal = "CgkIs4Hq0u0UEAIQAQ";
constexpr const char* kIdHint1 = "CgkIs4Hq0u0UEAIQFw";

// The main-thread queue, the service and the settings override are shared by the whole process, so
// this fixture resets them before and after each test. Tests set the service up first, then drive
// the manager through Initialization and Frames.
class AchievementManagerTest : public frametest::FrameFixture {
 protected:
  // Uses EXPECT rather than ASSERT because ASSERT returns from the function, which a constructor
  // does not allow. The Android settings are only the starting point; a test for another platform
  // calls UsePlatform again before Initialization().
  AchievementManagerTest() {
    std::string error;
    EXPECT_TRUE(host::Files::Configure(m_Data.path(), m_Data.path() / "persistent", &error)) << error;
    standin::MainThreadQueue::Main().Clear();
    AchievementService::Main().Reset();
    UsePlatform("Android");
  }
  // Members are destroyed after this body, so the temporary folder still exists while the service
  // is reset.
  ~AchievementManagerTest() override {
    PlatformSettings::ClearOverrideForTests();
    standin::MainThreadQueue::Main().Clear();
    AchievementService::Main().Reset();
  }
  // Replaces the whole override, leaving an achievements section alone. Initialization() without
  // arguments takes its keys from here, so the call has to come first.
  static void UsePlatform(const char* platform) {
    boost::json::object sections;
    sections["achievements"] = boost::json::object{
        {"platform", platform}, {"ids", boost::json::object{{"NormalEndingClear", kIdNormal}, {"Hint1", kIdHint1}}}};
    PlatformSettings::OverrideForTests(sections);
  }
  // The pump comes before the frame, so work queued during one frame runs at the start of the
  // next, and work queued by the last frame waits for a later pump.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      standin::MainThreadQueue::Main().Pump();
      RunFrames(1);
    }
  }
  // Signs the service in and reports `percent` for an id straight to it (a previous run).
  void StoreProgress(const std::string& id, double percent) {
    // One scripted success is enough for one sign-in. The pump between Authenticate and
    // ReportProgress lets queued sign-in work finish before the report, and the last pump does the
    // same for the report. The service stays signed in afterwards, which a following load relies
    // on.
    AchievementService::Main().ScriptSignIns({AchievementSignIn::Success});
    AchievementService::Main().Authenticate({});
    standin::MainThreadQueue::Main().Pump();
    AchievementService::Main().ReportProgress(id, percent, {});
    standin::MainThreadQueue::Main().Pump();
  }
  static std::optional<standin::AchievementState> StoredState(const std::string& id) {
    std::optional<standin::AchievementState> found;
    // The callback writes to a local variable by reference, so the pump has to run before the
    // function returns. An id that the service does not list leaves the result empty.
    AchievementService::Main().LoadAchievements([&](std::vector<standin::AchievementState> states) {
      for (const auto& s : states)
        if (s.ID == id) found = s;
    });
    standin::MainThreadQueue::Main().Pump();
    return found;
  }

  testsupport::TempFolder m_Data;
};

TEST_F(AchievementManagerTest, ListsThatAreMissingOrOfDifferentLengthsDoNothing) {
  struct Case {
    const char* name;
    std::optional<Strings> keys;
    std::optional<Strings> ids;
  };
  StoreProgress(kIdNormal, 40);
  for (const Case& c :
       {Case{"no keys", std::nullopt, Strings{kIdNormal}}, Case{"no ids", Strings{"NormalEndingClear"}, std::nullopt},
        Case{"more keys", Strings{"NormalEndingClear", "Hint1"}, Strings{kIdNormal}},
        Case{"more ids", Strings{}, Strings{kIdNormal}}}) {
    SCOPED_TRACE(c.name);
    AchievementManager& achievements = AchievementManager::Instance();
    achievements.Initialization(c.keys, c.ids);
    Frames(120);
    EXPECT_TRUE(achievements.Keys().empty());
    EXPECT_TRUE(achievements.Achievements().empty());
    achievements.DisposeObject();
  }
}

TEST_F(AchievementManagerTest, MatchingListsLoadTheListedAchievementsOneSecondLater) {
  StoreProgress(kIdNormal, 40);
  AchievementManager& achievements = AchievementManager::Instance();
  achievements.Initialization(Strings{"NormalEndingClear"}, Strings{kIdNormal});
  // At 60 frames a second, 50 frames are about 0.83 s and the 20 more make about 1.17 s, so the
  // two checks lie on either side of the one-second delay.
  Frames(50);
  EXPECT_TRUE(achievements.Achievements().empty()) << "not before a second has passed";
  Frames(20);
  ASSERT_EQ(achievements.Achievements().size(), 1u) << "only the listed id, not Hint1";
  const Farlane::BasedAchieveData& loaded = achievements.Achievements()[0];
  EXPECT_EQ(loaded.KEY, "NormalEndingClear");
  EXPECT_EQ(loaded.ACHIEVEMENT_ID, kIdNormal);
  EXPECT_DOUBLE_EQ(loaded.PROGRESS, 40);
  EXPECT_FALSE(loaded.COMPLETE);
}

TEST_F(AchievementManagerTest, SettingsGiveTheKeysThatHaveIds) {
  AchievementManager& achievements = AchievementManager::Instance();
  achievements.Initialization();
  // No frame has run yet: the keys are there as soon as Initialization returns, while the
  // achievements themselves come later.
  EXPECT_EQ(achievements.Keys(), (Strings{"NormalEndingClear", "Hint1"})) << "in kACHIEVE order";
}

TEST_F(AchievementManagerTest, OnAndroidAReportHasNoEffect) {
  AchievementManager& achievements = AchievementManager::Instance();
  achievements.Initialization();
  Frames(70);
  // A success is scripted so that a sign-in attempt, if one were made, would succeed and be seen
  // in IsAuthenticated().
  AchievementService::Main().ScriptSignIns({AchievementSignIn::Success});
  bool called = false;
  achievements.ReportProgress(kACHIEVE::NormalEndingClear, [&called] { called = true; });
  Frames(10);
  EXPECT_FALSE(called);
  EXPECT_FALSE(AchievementService::Main().IsAuthenticated()) << "nobody was asked to sign in";
  EXPECT_FALSE(std::filesystem::exists(host::Files::PersistentDir() / "achievement_service.json"));
}

TEST_F(AchievementManagerTest, ElsewhereAReportSignsInLoadsAndCompletesTheAchievement) {
  UsePlatform("iOS");
  AchievementManager& achievements = AchievementManager::Instance();
  achievements.Initialization();
  Frames(70);
  EXPECT_TRUE(achievements.Achievements().empty()) << "signed out: nothing loaded";
  AchievementService::Main().ScriptSignIns({AchievementSignIn::Success});
  bool called = false;
  achievements.ReportProgress(kACHIEVE::Hint1, [&called] { called = true; });
  // Ten frames leave room for sign-in, load and report to follow one another through the queue.
  Frames(10);
  EXPECT_TRUE(called);
  // Completion is checked twice, first in the service and then in the manager's own list, since
  // the report has to update both.
  const auto stored = StoredState(kIdHint1);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->COMPLETED);
  EXPECT_DOUBLE_EQ(stored->PERCENT, 100);
  const auto& list = achievements.Achievements();
  const auto entry = std::find_if(list.begin(), list.end(), [](const auto& d) { return d.KEY == "Hint1"; });
  ASSERT_NE(entry, list.end());
  EXPECT_TRUE(entry->COMPLETE);
  EXPECT_DOUBLE_EQ(entry->PROGRESS, 100);
}

TEST_F(AchievementManagerTest, ARefusedSignInIsNotAskedAgainUntilTheListsAreSetAgain) {
  UsePlatform("iOS");
  AchievementManager& achievements = AchievementManager::Instance();
  achievements.Initialization();
  for (AchievementSignIn refusal : {AchievementSignIn::Cancel, AchievementSignIn::Fail}) {
    // The success after the refusal is the trap: a second report that asked again would take it,
    // and IsAuthenticated() would turn true.
    AchievementService::Main().ScriptSignIns({refusal, AchievementSignIn::Success});
    achievements.ReportProgress(kACHIEVE::NormalEndingClear);
    Frames(3);
    EXPECT_TRUE(achievements.IsCancelAuthenticate());
    achievements.ReportProgress(kACHIEVE::NormalEndingClear);
    Frames(3);
    EXPECT_FALSE(AchievementService::Main().IsAuthenticated()) << "the second report did not ask";
    // Setting the lists again clears the refusal, which also lets the next round of the loop ask
    // once more.
    achievements.Initialization();
    EXPECT_FALSE(achievements.IsCancelAuthenticate());
    AchievementService::Main().ScriptSignIns({});
  }
}

TEST_F(AchievementManagerTest, ServiceRefusesUnknownIdsAndKeepsTheHighestProgress) {
  StoreProgress(kIdNormal, 60);
  // Starts as true so that a callback that never runs fails the test as well.
  bool unknownAccepted = true;
  AchievementService::Main().ReportProgress("not-an-id", 100, [&](bool ok) { unknownAccepted = ok; });
  // 30 is below the stored 60, so the service has to keep 60.
  AchievementService::Main().ReportProgress(kIdNormal, 30, {});
  standin::MainThreadQueue::Main().Pump();
  EXPECT_FALSE(unknownAccepted);
  EXPECT_DOUBLE_EQ(StoredState(kIdNormal)->PERCENT, 60);
}

}  // namespace
