// The notification permission request: asked only from API level 33 on and only while not
// granted, one matching callback per answer, on a later frame.
#include "platform/PushManager.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/NotificationCentre.h"
#include "unit/framework/FrameFixture.h"

namespace {

using standin::NotificationPermission;

// Clears the queue and the centre around each test, so a pending or scripted answer cannot reach
// the next one. The API level and the device permission are not reset here, so the tests set the
// values they depend on.
class PushManagerTest : public frametest::FrameFixture {
 protected:
  PushManagerTest() {
    standin::MainThreadQueue::Main().Clear();
    standin::NotificationCentre::Main().Reset();
  }
  ~PushManagerTest() override {
    standin::MainThreadQueue::Main().Clear();
    standin::NotificationCentre::Main().Reset();
  }
  static void SetApiLevel(int level) { host::Settings::Main().SetInt("host.api_level", level); }

  // Each callback adds its own word, so m_Heard shows which of them ran and how often. It is
  // cleared first, so a test can call this repeatedly.
  void Request() {
    m_Heard.clear();
    PushManager::Instance().RequestPushPermissionAndroid([this] { m_Heard.push_back("granted"); },
                                                         [this] { m_Heard.push_back("denied"); },
                                                         [this] { m_Heard.push_back("dont_ask"); });
  }
  std::vector<std::string> m_Heard;
};

TEST_F(PushManagerTest, NoDialogBelowApiLevel33OrOnceGranted) {
  struct Case {
    const char* name;
    int apiLevel;
    bool granted;
  };
  // One case for each reason not to ask: the level is too low, or the permission is already there.
  // In both, "granted" must be heard within the call, without pumping the queue.
  for (const Case& c : {Case{"API 32", 32, false}, Case{"API 33, already granted", 33, true}}) {
    SCOPED_TRACE(c.name);
    SetApiLevel(c.apiLevel);
    host::Device::SetPermission(PushManager::kPERMISSION_NOTIFICATIONS, c.granted);
    Request();
    EXPECT_EQ(m_Heard, std::vector<std::string>{"granted"});
    EXPECT_FALSE(PushManager::Instance().IsRequestPending());
    EXPECT_TRUE(standin::MainThreadQueue::Main().Empty()) << "nothing was asked";
  }
  // The permission is still granted from the last case, so these checks show that the answer
  // depends on the level and not on the permission: false at 32, true at 33.
  SetApiLevel(32);
  EXPECT_FALSE(PushManager::Instance().IsMustRequestPushPermission());
  SetApiLevel(33);
  EXPECT_TRUE(PushManager::Instance().IsMustRequestPushPermission());
}

TEST_F(PushManagerTest, EachAnswerRunsItsOwnCallbackOnceOnALaterFrame) {
  struct Case {
    NotificationPermission answer;
    const char* heard;
  };
  SetApiLevel(34);
  for (const Case& c : {Case{NotificationPermission::Granted, "granted"}, Case{NotificationPermission::Denied, "denied"},
                        Case{NotificationPermission::DeniedForGood, "dont_ask"}}) {
    SCOPED_TRACE(c.heard);
    // Withdrawn each time, because the Granted case leaves it set and the next request would then
    // be answered without a dialog.
    host::Device::SetPermission(PushManager::kPERMISSION_NOTIFICATIONS, false);
    standin::NotificationCentre::Main().ScriptPermissionAnswers({c.answer});
    Request();
    EXPECT_TRUE(m_Heard.empty());
    EXPECT_TRUE(PushManager::Instance().IsRequestPending());
    standin::MainThreadQueue::Main().Pump();
    EXPECT_EQ(m_Heard, std::vector<std::string>{c.heard});
    EXPECT_FALSE(PushManager::Instance().IsRequestPending());
    // A second pump shows that the answer is not delivered twice.
    standin::MainThreadQueue::Main().Pump();
    EXPECT_EQ(m_Heard.size(), 1u);
  }
}

}  // namespace
