// The attribution manager against the attribution stand-in: pacing of queued events, the
// parameters as text, and the empty token that disables sending.
#include <cmath>

#include "platform/AdjustManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AchievementService.h"
#include "platform/standin/AttributionSdk.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/NativeBridge.h"
#include "platform/standin/NotificationCentre.h"
#include "unit/framework/FrameFixture.h"

namespace {

// Strings come back without JSON quotes and other values as their JSON text, so the number 3 and
// the string "3" both give "3".
std::string Text(const boost::json::value& v) { return v.is_string() ? std::string(v.as_string()) : boost::json::serialize(v); }

// Events go from the manager into the attribution log, and the tests read them back from there.
// Time moves only when a test calls Frame, which makes the pacing exact.
class AdjustManagerTest : public frametest::FrameFixture {
 protected:
  // The starting settings hold a token, so sending is enabled. A test that needs others calls
  // UseSettings again before it initializes the manager or loads the settings.
  AdjustManagerTest() {
    std::string error;
    EXPECT_TRUE(host::Files::Configure(m_Data.path(), m_Data.path() / "persistent", &error)) << error;
    standin::AttributionSdk::Main().Reset();
    UseSettings(R"({"m_AppToken": "abc123token", "m_IsSandboxMode": true, "m_LogLevel": "Verbose"})");
  }
  ~AdjustManagerTest() override {
    PlatformSettings::ClearOverrideForTests();
    standin::AttributionSdk::Main().Reset();
  }

  // Takes the section as JSON text; malformed text makes boost::json::parse throw, which fails the
  // test.
  static void UseSettings(std::string_view adjustSection) {
    boost::json::object sections;
    sections["adjust"] = boost::json::parse(adjustSection);
    PlatformSettings::OverrideForTests(sections);
  }
  // Keeps the order of the log and drops lines of other kinds. The lines are taken by non-const
  // reference because operator[] adds a null member when "kind" is absent, and so that matching
  // lines can be moved out.
  static std::vector<boost::json::object> SentEvents() {
    std::vector<boost::json::object> events;
    for (boost::json::object& line : standin::AttributionSdk::Main().Log().ReadAll())
      if (line["kind"] == "event") events.push_back(std::move(line));
    return events;
  }
  // Runs one frame of `dt` seconds.
  void Frame(float dt) {
    // The clock advances first, so the frame receives its length together with the time at its
    // end.
    m_Clock += dt;
    world.Frame(dt, m_Clock);
  }

  testsupport::TempFolder m_Data;
  double m_Clock = 0;
};

TEST_F(AdjustManagerTest, QueuedEventsLeaveOnePerIntervalAndAtMostOnePerFrame) {
  struct Case {
    const char* name;
    float frameTime;
  };
  for (const Case& c : {Case{"60 fps", 1 / 60.f}, Case{"20 fps", 0.05f}, Case{"one-second frames", 1.f}}) {
    SCOPED_TRACE(c.name);
    standin::AttributionSdk::Main().Log().Clear();
    AdjustManager& adjust = AdjustManager::Instance();
    adjust.Initialization();
    for (int i = 0; i < 10; ++i) adjust.Event(fmt::format("event{}", i));
    EXPECT_TRUE(SentEvents().empty());
    std::size_t sentBefore = 0;
    for (int frame = 1; SentEvents().size() < 10 && frame < 2000; ++frame) {
      Frame(c.frameTime);
      const double elapsed = frame * double(c.frameTime);
      const std::size_t allowed = std::min<std::size_t>(
          {10, std::size_t(frame), std::size_t(std::floor(elapsed / AdjustManager::kLOG_INTERVAL_SEC + 1e-4))});
      const std::size_t sent = SentEvents().size();
      ASSERT_EQ(sent, allowed) << "after " << elapsed << " s";
      ASSERT_LE(sent - sentBefore, 1u);
      sentBefore = sent;
    }
    const std::vector<boost::json::object> sent = SentEvents();
    ASSERT_EQ(sent.size(), 10u);
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(Text(sent[i].at("event_token")), fmt::format("event{}", i));
    adjust.DisposeObject();
  }
}

TEST_F(AdjustManagerTest, ImmediateEventGoesAtOnceAheadOfTheQueue) {
  AdjustManager& adjust = AdjustManager::Instance();
  adjust.Initialization();
  adjust.Event("queued");
  // The third argument asks for immediate sending. No frame runs in this test, so the queued event
  // cannot have left by itself and must still be counted below.
  adjust.Event("now", {}, true);
  const std::vector<boost::json::object> sent = SentEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Text(sent[0].at("event_token")), "now");
  EXPECT_EQ(adjust.QueuedCount(), 1u);
}

TEST_F(AdjustManagerTest, ParametersTravelAsTextAndTheTestEnvironmentIsNamed) {
  AdjustManager& adjust = AdjustManager::Instance();
  adjust.Initialization();
  // One value each of integer, text, boolean and fraction. Sending at once spares the test any
  // frames.
  adjust.Event("purchase", {{"level", 3}, {"name", "Aaron"}, {"vip", true}, {"price", 1.5}}, true);
  const std::vector<boost::json::object> sent = SentEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Text(sent[0].at("environment")), "sandbox");
  const boost::json::object& parameters = sent[0].at("callback_parameters").as_object();
  EXPECT_EQ(Text(parameters.at("level")), "3");
  EXPECT_EQ(Text(parameters.at("name")), "Aaron");
  EXPECT_EQ(Text(parameters.at("vip")), "true");
  EXPECT_EQ(Text(parameters.at("price")), "1.5");
  // Searches the raw file rather than the parsed events, so the token would be found in any line.
  // The event asserted above shows that the log has been written to.
  const std::string logText = host::Files::ReadFile(standin::AttributionSdk::Main().Log().Path(), nullptr).value_or("");
  EXPECT_EQ(logText.find("abc123token"), std::string::npos) << "the application token is kept out of the log";
}

TEST_F(AdjustManagerTest, EmptyTokenDisablesSendingWithOneWarning) {
  UseSettings(R"({"m_AppToken": ""})");
  frametest::LogCapture log;
  AdjustManager& adjust = AdjustManager::Instance();
  adjust.Initialization();
  adjust.Event("a", {}, true);
  adjust.Event("b");
  // 30 frames of 0.1 s give the queued event 3 s in which it could leave.
  for (int i = 0; i < 30; ++i) Frame(0.1f);
  EXPECT_TRUE(standin::AttributionSdk::Main().Log().ReadAll().empty());
  // Both the immediate and the queued event meet the empty token, yet only one warning may mention
  // it.
  int warnings = 0;
  for (const auto& line : log.Lines())
    if (line.level == spdlog::level::warn && line.text.find("attribution") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1) << log.Dump();
}

TEST_F(AdjustManagerTest, BadSettingIsReportedAndTheDefaultKept) {
  // "Loud" is not a known level, so Load warns with the section and field name and returns
  // Suppress.
  UseSettings(R"({"m_AppToken": "abc", "m_LogLevel": "Loud"})");
  frametest::LogCapture log;
  EXPECT_EQ(AdjustSetting::Load().m_LogLevel, AdjustSetting::kLOG_LEVEL::Suppress);
  EXPECT_TRUE(log.Has(spdlog::level::warn, {"adjust", "m_LogLevel"})) << log.Dump();
}

// The sections of the shipped settings file that the attribution, notification, achievement
// and native stand-ins read: they read without a complaint and give the quiet defaults.
TEST_F(AdjustManagerTest, TheShippedPlatformSettingsReadCleanly) {
  // Drops the fixture's override so that the settings are read from the mounted folder.
  PlatformSettings::ClearOverrideForTests();
  MountFolder(std::filesystem::path(GLIMMERHAVEN_TEST_SHARE) / "resources");
  frametest::LogCapture log;
  const AdjustSetting adjust = AdjustSetting::Load();
  EXPECT_TRUE(adjust.m_AppToken.empty()) << "no token is built in";
  EXPECT_EQ(adjust.m_LogLevel, AdjustSetting::kLOG_LEVEL::Suppress);
  EXPECT_TRUE(standin::AchievementService::ConfiguredIds().empty());
  standin::NativeBridge::Main().Reset();
  EXPECT_EQ(standin::NativeBridge::Main().FindClass("com.mossgrove.instagramplugin.Plugin"), nullptr);
  // Being optional, it tells an answer that never came apart from a refusal; the pump below
  // delivers the answer.
  std::optional<standin::NotificationPermission> answer;
  standin::NotificationCentre::Main().RequestAuthorization([&answer](standin::NotificationPermission a) { answer = a; });
  standin::MainThreadQueue::Main().Pump();
  EXPECT_EQ(answer, standin::NotificationPermission::Granted);
  // The capture began before the first Load, so a complaint from any of the reads above fails
  // here.
  for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::warn) << line.text;
}

}  // namespace
