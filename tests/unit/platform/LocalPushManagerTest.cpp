// The older local-notification bridge: silent without its plug-in, and the plug-in's calls with
// their arguments when a fake one is registered.
#include "platform/LocalPushManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/NativeBridge.h"
#include "platform/standin/NotificationCentre.h"
#include "unit/framework/FrameFixture.h"

namespace {

using standin::NativeArgs;
using standin::NativeObject;
using standin::NativeValue;

// The bridge, the settings override and the notification centre are shared by the whole process,
// so the fixture resets the bridge before each test and all three after it. Otherwise a plug-in
// registered by one test would still be found by the next.
class LocalPushManagerTest : public frametest::FrameFixture {
 protected:
  LocalPushManagerTest() { standin::NativeBridge::Main().Reset(); }
  ~LocalPushManagerTest() override {
    // Cleared before the bridge is reset, because Reset registers the fake plug-ins named in the
    // current settings and would bring them back.
    PlatformSettings::ClearOverrideForTests();
    standin::NativeBridge::Main().Reset();
    standin::NotificationCentre::Main().Reset();
  }

  // A plug-in class whose "Instance" gives an object that records every call.
  void RegisterRecordingPlugin() {
    auto object = std::make_shared<NativeObject>("LocalPush instance");
    // One handler serves the three methods and records each call under its own name. It captures
    // the fixture, which holds because the destructor resets the bridge while m_Calls still
    // exists.
    for (const char* method : {"Initialization", "LocalPushSetting", "LocalPushCancel"})
      object->Define(method, [this, method](const NativeArgs& args) -> std::optional<NativeValue> {
        m_Calls.push_back({method, args});
        // An engaged optional holding an empty value is a call that worked and returned nothing. A
        // nullopt would count as a native exception, as the last test of this file uses it.
        return NativeValue{};
      });
    auto pluginClass = std::make_shared<NativeObject>(std::string(LocalPushManager::kPLUGIN_CLASS));
    pluginClass->Define("Instance", [object](const NativeArgs&) -> std::optional<NativeValue> { return object; });
    standin::NativeBridge::Main().RegisterClass(pluginClass);
  }

  // One recorded call. The order in m_Calls is the order in which the plug-in was called, and the
  // tests index it on that basis.
  struct Call {
    std::string method;
    NativeArgs args;
  };
  std::vector<Call> m_Calls;
};

TEST_F(LocalPushManagerTest, WithoutThePluginEveryCallDoesNothing) {
  LocalPushManager& push = LocalPushManager::Instance();
  push.Initialization("com.mossgrove.glimmerhaven");
  // The package id is kept even though there is no plug-in to pass it to.
  EXPECT_EQ(push.PackageId(), "com.mossgrove.glimmerhaven");
  EXPECT_FALSE(push.HasPlugin());
  // Nothing can be recorded without a plug-in, so these two calls pass simply by returning.
  push.LocalPushSetting("title", "text", 1, 60);
  push.LocalPushCancel(1);
}

TEST_F(LocalPushManagerTest, ThePluginIsStartedWithThePackageAndGetsTheActivityWithEachCall) {
  RegisterRecordingPlugin();
  LocalPushManager& push = LocalPushManager::Instance();
  push.Initialization("com.mossgrove.glimmerhaven");
  ASSERT_TRUE(push.HasPlugin());
  push.LocalPushSetting("Explore", "done", 4, 90);
  push.LocalPushCancel(4);
  ASSERT_EQ(m_Calls.size(), 3u);
  const auto activity = standin::NativeBridge::Main().CurrentActivity();
  EXPECT_EQ(m_Calls[0].method, "Initialization");
  EXPECT_EQ(m_Calls[0].args, NativeArgs{std::string("com.mossgrove.glimmerhaven")});
  EXPECT_EQ(m_Calls[1].method, "LocalPushSetting");
  EXPECT_EQ(m_Calls[1].args,
            (NativeArgs{activity, std::string("Explore"), std::string("done"), std::int64_t{4}, std::int64_t{90}}));
  EXPECT_EQ(m_Calls[2].method, "LocalPushCancel");
  EXPECT_EQ(m_Calls[2].args, (NativeArgs{activity, std::int64_t{4}}));
}

TEST_F(LocalPushManagerTest, TheSettingsFakePluginSchedulesInTheNotificationCentre) {
  boost::json::object sections;
  sections["native"] = boost::json::object{{"fake_plugins", boost::json::array{"com.quillbird.localpushplugin.LocalPush"}}};
  PlatformSettings::OverrideForTests(sections);
  // Has to follow the override: the reset is what reads fake_plugins and registers the class, so
  // the other way round Initialization would find no plug-in.
  standin::NativeBridge::Main().Reset();
  // Emptied first, so that the single entry expected below can have come from this test alone.
  standin::NotificationCentre::Main().Reset();
  LocalPushManager& push = LocalPushManager::Instance();
  push.Initialization("com.mossgrove.glimmerhaven");
  ASSERT_TRUE(push.HasPlugin());
  push.LocalPushSetting("Explore", "done", 6, 120);
  ASSERT_EQ(standin::NotificationCentre::Main().Scheduled().size(), 1u);
  EXPECT_EQ(standin::NotificationCentre::Main().Scheduled()[0].ID, 6);
  EXPECT_EQ(standin::NotificationCentre::Main().Scheduled()[0].TEXT, "done");
  // Cancelling by the id given when scheduling removes the entry, so the fake plug-in passes the
  // id through in both directions.
  push.LocalPushCancel(6);
  EXPECT_TRUE(standin::NotificationCentre::Main().Scheduled().empty());
  PlatformSettings::ClearOverrideForTests();
  standin::NotificationCentre::Main().Reset();
}

TEST_F(LocalPushManagerTest, AnUnknownFakePluginIsReportedAndSkipped) {
  boost::json::object sections;
  sections["native"] = boost::json::object{{"fake_plugins", boost::json::array{"com.example.Nothing"}}};
  PlatformSettings::OverrideForTests(sections);
  // Opened before the reset, since the warning is logged while the reset reads the settings.
  frametest::LogCapture log;
  standin::NativeBridge::Main().Reset();
  EXPECT_TRUE(log.Has(spdlog::level::warn, {"fake_plugins", "com.example.Nothing"})) << log.Dump();
  EXPECT_EQ(standin::NativeBridge::Main().FindClass("com.example.Nothing"), nullptr);
  PlatformSettings::ClearOverrideForTests();
}

TEST_F(LocalPushManagerTest, APluginThatGivesNoInstanceIsTreatedAsMissing) {
  auto pluginClass = std::make_shared<NativeObject>(std::string(LocalPushManager::kPLUGIN_CLASS));
  // The class is found but its "Instance" call fails. Initialization has to log this and leave
  // HasPlugin false, just as if the class had not been registered.
  pluginClass->Define("Instance", [](const NativeArgs&) -> std::optional<NativeValue> { return std::nullopt; });
  standin::NativeBridge::Main().RegisterClass(pluginClass);
  frametest::LogCapture log;
  LocalPushManager::Instance().Initialization("com.mossgrove.glimmerhaven");
  EXPECT_FALSE(LocalPushManager::Instance().HasPlugin());
  EXPECT_TRUE(log.Has(spdlog::level::warn, {"local push", "native exception"})) << log.Dump();
}

}  // namespace
