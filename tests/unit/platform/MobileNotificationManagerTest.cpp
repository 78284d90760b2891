// Local notifications against the notification-centre stand-in: schedule, replace, cancel,
// delivery, the permission asked once per run, and the schedule kept in its file.
#include "framework/TimeExtension.h"
#include "platform/MobileNotificationManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/NotificationCentre.h"
#include "unit/framework/FrameFixture.h"

namespace {

using standin::NotificationCentre;
using standin::NotificationPermission;

// Each test gets its own persistent folder, an empty platform queue and a fresh notification
// centre. The centre's Reset drops what it holds in memory but not its file, so the tests also use
// it to play a restart: the next access reads the schedule back from the folder.
class MobileNotificationManagerTest : public frametest::FrameFixture {
 protected:
  MobileNotificationManagerTest() {
    std::string error;
    // Done before the centre is reset, so that the schedule is read from and written to the
    // temporary folder and not one left by an earlier test.
    EXPECT_TRUE(host::Files::Configure(m_Data.path(), m_Data.path() / "persistent", &error)) << error;
    standin::MainThreadQueue::Main().Clear();
    NotificationCentre::Main().Reset();
    PlatformSettings::OverrideForTests({});
  }
  ~MobileNotificationManagerTest() override {
    PlatformSettings::ClearOverrideForTests();
    standin::MainThreadQueue::Main().Clear();
    NotificationCentre::Main().Reset();
  }
  // Frames with the platform queue pumped, as the cloud manager pumps it in the game.
  void Frames(int count) {
    // The queue is pumped before the frame in each round, so work queued during one frame runs at
    // the start of the next round.
    for (int i = 0; i < count; ++i) {
      standin::MainThreadQueue::Main().Pump();
      RunFrames(1);
    }
  }
  // Keeps the order of the list, so comparing the ids checks the order as well as the members.
  static std::vector<int> Ids(const std::vector<standin::LocalNotification>& list) {
    std::vector<int> ids;
    for (const auto& n : list) ids.push_back(n.ID);
    return ids;
  }

  // As a member it outlives the destructor body, so the folder object still exists while the
  // centre is being reset there.
  testsupport::TempFolder m_Data;
};

TEST_F(MobileNotificationManagerTest, ScheduleThenCancelLeavesNothingNowOrAfterARestart) {
  MobileNotificationManager& notifications = MobileNotificationManager::Instance();
  notifications.Initialization();
  notifications.ScheduleNotitication("Explore", "Your explore is done", 3, 3600);
  ASSERT_EQ(Ids(NotificationCentre::Main().Scheduled()), std::vector<int>{3});
  notifications.CancelNotification(3);
  EXPECT_TRUE(NotificationCentre::Main().Scheduled().empty());
  EXPECT_TRUE(NotificationCentre::Main().Delivered().empty());
  NotificationCentre::Main().Reset();  // a new run reads the centre's file
  // Empty again after rereading, so the cancel also reached the file and not just the list in
  // memory.
  EXPECT_TRUE(NotificationCentre::Main().Scheduled().empty());
}

TEST_F(MobileNotificationManagerTest, SchedulingAnIdAgainReplacesItAndTheScheduleSurvivesARestart) {
  MobileNotificationManager& notifications = MobileNotificationManager::Instance();
  // Taken before the first schedule call, which makes it a lower bound for the fire times below.
  // It is in milliseconds, while the delays passed in are in seconds.
  const std::int64_t before = Farlane::TimeExtension::ParseToLocalEpoch(Farlane::DateTime::Now());
  notifications.ScheduleNotitication("Explore", "old", 0, 600);
  notifications.ScheduleNotitication("Come back", "three days", 1, 259200);
  notifications.ScheduleNotitication("Explore", "new", 0, 60);
  NotificationCentre::Main().Reset();
  const std::vector<standin::LocalNotification> scheduled = NotificationCentre::Main().Scheduled();
  // Scheduling id 0 again removes the old entry and adds the new one at the end, so the order goes
  // from 0, 1 to 1, 0.
  ASSERT_EQ(Ids(scheduled), (std::vector<int>{1, 0}));
  EXPECT_EQ(scheduled[1].TEXT, "new");
  // A delay of 60 seconds puts the fire time 60,000 ms after the call. The call came a little
  // later than the reading in before, so up to five seconds more are accepted.
  EXPECT_GE(scheduled[1].FIRE_TIME, before + 60'000);
  EXPECT_LE(scheduled[1].FIRE_TIME, before + 60'000 + 5'000);
  // The delays differ by 259,140 seconds, or 259,140,000 ms. Id 1 was scheduled slightly before
  // the new id 0, so the real gap can be a little smaller, and 259,135,000 ms is enough.
  EXPECT_GE(scheduled[0].FIRE_TIME - scheduled[1].FIRE_TIME, (259200 - 60) * 1000 - 5'000);
}

TEST_F(MobileNotificationManagerTest, DueNotificationsAreDeliveredLoggedAndCancelledFromBothLists) {
  MobileNotificationManager& notifications = MobileNotificationManager::Instance();
  notifications.Initialization();
  notifications.ScheduleNotitication("Now", "due at once", 7, 0);
  notifications.ScheduleNotitication("Later", "in an hour", 8, 3600);
  // A delay of 0 makes id 7 due at once while id 8 has an hour left, so these frames move 7 alone
  // to the delivered list.
  Frames(2);
  EXPECT_EQ(Ids(NotificationCentre::Main().Delivered()), std::vector<int>{7});
  EXPECT_EQ(Ids(NotificationCentre::Main().Scheduled()), std::vector<int>{8});
  const std::vector<boost::json::object> log = NotificationCentre::Main().Log().ReadAll();
  // Two were scheduled but one was delivered, so the log records deliveries and not schedule
  // calls.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at("id"), 7);
  EXPECT_EQ(log[0].at("channel"), "default");

  // The id is no longer scheduled, so this shows that a cancel also takes back a notification
  // already delivered.
  notifications.CancelNotification(7);
  EXPECT_TRUE(NotificationCentre::Main().Delivered().empty());
  notifications.CancelAllNotifiaction();
  EXPECT_TRUE(NotificationCentre::Main().Scheduled().empty());
}

TEST_F(MobileNotificationManagerTest, ThePermissionAnswerIsStoredAndSchedulingGoesOnRegardless) {
  struct Case {
    NotificationPermission answer;
    bool enabled;
  };
  for (const Case& c : {Case{NotificationPermission::Granted, true}, Case{NotificationPermission::Denied, false},
                        Case{NotificationPermission::DeniedForGood, false}}) {
    SCOPED_TRACE(host::json::EnumName(c.answer));
    // Scripted before Initialization, because that call asks for the permission and the answer is
    // then waiting in the queue.
    NotificationCentre::Main().ScriptPermissionAnswers({c.answer});
    MobileNotificationManager& notifications = MobileNotificationManager::Instance();
    notifications.Initialization();
    EXPECT_EQ(notifications.PermissionStatus(), NotificationPermission::NotDetermined) << "the dialog answers later";
    Frames(3);
    EXPECT_EQ(notifications.PermissionStatus(), c.answer);
    EXPECT_EQ(notifications.IsEnabledNotification(), c.enabled);
    // The answer has to reach the device's permission as well as the manager's own status. Both
    // kinds of denial leave it off.
    EXPECT_EQ(host::Device::HasPermission(NotificationCentre::kPERMISSION_POST_NOTIFICATIONS), c.enabled);
    notifications.ScheduleNotitication("t", "x", 5, 100);
    // Scheduling works after a denial too; the manager does not hold notifications back when they
    // are disabled.
    EXPECT_EQ(Ids(NotificationCentre::Main().Scheduled()), std::vector<int>{5});
    notifications.CancelAllNotifiaction();
    // Lets the next case ask again. Without it the rule of one question per run would keep the
    // previous answer, and the status would not start as NotDetermined.
    notifications.DisposeObject();
  }
}

TEST_F(MobileNotificationManagerTest, InitializingAgainInTheSameRunDoesNotAskAgain) {
  MobileNotificationManager& notifications = MobileNotificationManager::Instance();
  NotificationCentre::Main().ScriptPermissionAnswers({NotificationPermission::Granted});
  notifications.Initialization();
  Frames(3);
  // A different answer is scripted on purpose: if the second Initialization did ask, the status
  // would change to Denied.
  NotificationCentre::Main().ScriptPermissionAnswers({NotificationPermission::Denied});
  notifications.Initialization();
  Frames(3);
  EXPECT_EQ(notifications.PermissionStatus(), NotificationPermission::Granted);
}

TEST_F(MobileNotificationManagerTest, PermissionSettingPicksTheAnswerAndABadOneIsReported) {
  struct Case {
    const char* setting;
    NotificationPermission expected;
    bool warned;
  };
  // The first two are known setting values and are used as they are. "maybe" is not one, so it
  // falls back to Denied with a warning.
  for (const Case& c : {Case{"granted", NotificationPermission::Granted, false},
                        Case{"denied_for_good", NotificationPermission::DeniedForGood, false},
                        Case{"maybe", NotificationPermission::Denied, true}}) {
    SCOPED_TRACE(c.setting);
    boost::json::object sections;
    sections["notifications"] = boost::json::object{{"permission", c.setting}};
    PlatformSettings::OverrideForTests(sections);
    // A new capture for each case, so a warning from one cannot satisfy or spoil the check of
    // another.
    frametest::LogCapture log;
    std::optional<NotificationPermission> answer;
    // Goes straight to the centre and not through the manager, so the once-per-run rule does not
    // come into it. The answer is unset until the queue is pumped.
    NotificationCentre::Main().RequestAuthorization([&answer](NotificationPermission a) { answer = a; });
    EXPECT_FALSE(answer);
    standin::MainThreadQueue::Main().Pump();
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(log.Has(spdlog::level::warn, {"notifications", "maybe"}), c.warned) << log.Dump();
  }
}

TEST_F(MobileNotificationManagerTest, DamagedScheduleFileIsReportedAndStartsEmpty) {
  // Valid JSON with the wrong types: the id is text and the title is a number. It is written
  // before the centre is first used in this test, so the next access loads it.
  m_Data.Put("persistent/notification_centre.json", R"({"SCHEDULED": [{"ID": "three", "TITLE": 4}]})");
  frametest::LogCapture log;
  // This call triggers the load, which is why the log capture is opened before it.
  EXPECT_TRUE(NotificationCentre::Main().Scheduled().empty());
  EXPECT_TRUE(log.Has(spdlog::level::err, {"notification_centre.json", "SCHEDULED"})) << log.Dump();
  MobileNotificationManager::Instance().ScheduleNotitication("t", "x", 2, 10);
  NotificationCentre::Main().Reset();
  // A schedule made after the damage is saved in a readable form: after the restart id 2 comes
  // back and nothing of the bad entry does.
  EXPECT_EQ(Ids(NotificationCentre::Main().Scheduled()), std::vector<int>{2});
}

}  // namespace
