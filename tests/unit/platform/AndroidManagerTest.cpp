// The native bridge against the plug-in registry: failure values at once without native code,
// exact "true" answers, one answer per callback, plug-in loading.
#include "platform/AndroidManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/NativeBridge.h"
#include "unit/framework/FrameFixture.h"

namespace {

using standin::NativeArgs;
using standin::NativeObject;
using standin::NativeValue;

class AndroidManagerTest : public frametest::FrameFixture {
 protected:
  // The empty override keeps settings from elsewhere out, so a test sees only the native objects
  // and sections it defines.
  AndroidManagerTest() {
    standin::NativeBridge::Main().Reset();
    PlatformSettings::OverrideForTests({});
  }
  // The methods defined below capture this fixture, so the bridge is reset here, before the
  // members they write to are destroyed.
  ~AndroidManagerTest() override {
    standin::NativeBridge::Main().Reset();
    PlatformSettings::ClearOverrideForTests();
  }

  // Gives the activity a method that answers nothing and records its arguments.
  void DefineActivityMethod(const std::string& name) {
    standin::NativeBridge::Main().CurrentActivity()->Define(name,
                                                            [this, name](const NativeArgs& args) -> std::optional<NativeValue> {
                                                              m_Calls.emplace_back(name, args);
                                                              return NativeValue{};
                                                            });
  }
  // Registers "com.quillbird.sharefacebook.Sharing" whose instance records its calls.
  void RegisterSharingPlugin() {
    auto object = std::make_shared<NativeObject>("Sharing instance");
    object->Define("ShareWithFacebook", [this](const NativeArgs& args) -> std::optional<NativeValue> {
      m_Calls.emplace_back("ShareWithFacebook", args);
      return NativeValue{};
    });
    object->Define("Explode", [](const NativeArgs&) -> std::optional<NativeValue> { return std::nullopt; });
    auto pluginClass = std::make_shared<NativeObject>("com.quillbird.sharefacebook.Sharing");
    pluginClass->Define("Instance", [this, object](const NativeArgs& args) -> std::optional<NativeValue> {
      m_InstanceArgs = args;
      return object;
    });
    standin::NativeBridge::Main().RegisterClass(pluginClass);
  }

  // Calls in the order they were made, each with its method name and arguments.
  std::vector<std::pair<std::string, NativeArgs>> m_Calls;
  NativeArgs m_InstanceArgs;
};

TEST_F(AndroidManagerTest, NativeBooleanAnswersAreTrueOnlyForTheExactText) {
  struct Case {
    const char* text;
    bool expected;
  };
  DefineActivityMethod("IsSomething");
  AndroidManager& android = AndroidManager::Instance();
  android.Initialization();
  for (const Case& c : {Case{"true", true}, Case{"True", false}, Case{"TRUE", false}, Case{"false", false}, Case{"", false},
                        Case{" true", false}}) {
    SCOPED_TRACE(c.text);
    std::vector<bool> answers;
    android.CallMethod("IsSomething", [&answers](bool b) { answers.push_back(b); });
    EXPECT_TRUE(answers.empty()) << "the answer comes from native code";
    android.ReceiveBooleanCallback(c.text);
    android.ReceiveBooleanCallback("true");  // a second answer finds no callback
    EXPECT_EQ(answers, std::vector<bool>{c.expected});
  }
}

TEST_F(AndroidManagerTest, NativeMessagesReachTheManagerOnALaterFrame) {
  DefineActivityMethod("IsSomething");
  AndroidManager& android = AndroidManager::Instance();
  android.Initialization();
  std::vector<bool> answers;
  android.CallMethod("IsSomething", [&answers](bool b) { answers.push_back(b); });
  // The message names its target object and method as text and is only queued here; the pump below
  // delivers it.
  standin::NativeBridge::Main().SendMessage("AndroidManager", "ReceiveBooleanCallback", "true");
  EXPECT_TRUE(answers.empty());
  standin::MainThreadQueue::Main().Pump();
  EXPECT_EQ(answers, std::vector<bool>{true});
  frametest::LogCapture log;
  // A message for an unknown object is dropped with a warning that names both the object and the
  // method.
  standin::NativeBridge::Main().SendMessage("NoSuchObject", "OnPostResult", "Success");
  standin::MainThreadQueue::Main().Pump();
  EXPECT_TRUE(log.Has(spdlog::level::warn, {"NoSuchObject", "OnPostResult"})) << log.Dump();
}

TEST_F(AndroidManagerTest, TextAnswersReachTheCallbackOnce) {
  DefineActivityMethod("GetName");
  AndroidManager& android = AndroidManager::Instance();
  android.Initialization();
  std::vector<std::string> answers;
  // The argument goes to the native method, which records it, while the answer comes separately
  // through ReceiveStringCallback.
  android.CallMethod("GetName", std::string("arg"), [&answers](const std::string& s) { answers.push_back(s); });
  android.ReceiveStringCallback("Mowan");
  android.ReceiveStringCallback("again");
  EXPECT_EQ(answers, std::vector<std::string>{"Mowan"});
  ASSERT_EQ(m_Calls.size(), 1u);
  EXPECT_EQ(m_Calls[0].second, NativeArgs{std::string("arg")});
}

TEST_F(AndroidManagerTest, WithoutNativeCodeEveryWaitingCallAnswersItsFailureAtOnce) {
  AndroidManager& android = AndroidManager::Instance();
  android.Initialization();
  std::vector<std::string> heard;
  // The four calls cover boolean and text answers, each with and without an argument. Boolean
  // calls fail with false and text calls with an empty string, before CallMethod returns, so no
  // pump is needed.
  android.CallMethod("Missing", [&heard](bool b) { heard.push_back(b ? "true" : "false"); });
  // Spelling out std::int64_t here and std::string below selects the overload by the argument's
  // exact type.
  android.CallMethod("Missing", std::int64_t{3}, [&heard](bool b) { heard.push_back(b ? "true" : "false"); });
  android.CallMethod("Missing", [&heard](const std::string& s) { heard.push_back("text:" + s); });
  android.CallMethod("Missing", std::string("x"), [&heard](const std::string& s) { heard.push_back("text:" + s); });
  EXPECT_EQ(heard, (std::vector<std::string>{"false", "false", "text:", "text:"}));
  EXPECT_FALSE(android.CallMethod("Missing"));
  EXPECT_FALSE(android.CallAARMethod("ShareWithFacebook", {std::string("/tmp/x.png")})) << "no plug-in loaded";
  // A failed call must not leave its callback behind, or this late answer would add a fifth entry.
  android.ReceiveBooleanCallback("true");  // nothing is waiting any more
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(AndroidManagerTest, APluginIsLoadedByItsFullNameWithTheActivity) {
  RegisterSharingPlugin();
  AndroidManager& android = AndroidManager::Instance();
  android.Initialization();
  // The two parts form the end of the registered class name, com.quillbird.sharefacebook.Sharing.
  // No class ends in Other, so loading fails and HasPlugin() stays false.
  EXPECT_FALSE(android.Initialization("sharefacebook", "Other"));
  EXPECT_FALSE(android.HasPlugin());
  ASSERT_TRUE(android.Initialization("sharefacebook", "Sharing"));
  // The plug-in's Instance method receives the current activity as its only argument.
  EXPECT_EQ(m_InstanceArgs, NativeArgs{standin::NativeBridge::Main().CurrentActivity()});
  EXPECT_TRUE(android.CallAARMethod("ShareWithFacebook", {std::string("/data/pic.png")}));
  // A method that fails and a method that does not exist both give the caller false.
  EXPECT_FALSE(android.CallAARMethod("Explode", {})) << "a native exception is a failed call";
  EXPECT_FALSE(android.CallAARMethod("NoSuchMethod", {}));
}

TEST_F(AndroidManagerTest, InstalledAppsComeFromTheSettings) {
  boost::json::object sections;
  // The comparison is by whole name: the prefix com.instagram does not count as installed although
  // com.instagram.android is listed, and neither does an empty name.
  sections["native"] = boost::json::object{{"installed_packages", boost::json::array{"com.instagram.android"}}};
  PlatformSettings::OverrideForTests(sections);
  AndroidManager& android = AndroidManager::Instance();
  EXPECT_TRUE(android.IsInstalled("com.instagram.android"));
  EXPECT_FALSE(android.IsInstalled("com.instagram"));
  EXPECT_FALSE(android.IsInstalled(""));
}

TEST_F(AndroidManagerTest, LocalPushCallsGoToTheActivity) {
  DefineActivityMethod("RegistLocalPush");
  DefineActivityMethod("UnregistLocalPush");
  AndroidManager& android = AndroidManager::Instance();
  android.Initialization();
  android.RegistLocalPush(2, "title", "content", 3600);
  android.UnregistLocalPush(2);
  ASSERT_EQ(m_Calls.size(), 2u);
  EXPECT_EQ(m_Calls[0].second, (NativeArgs{std::int64_t{2}, std::string("title"), std::string("content"), std::int64_t{3600}}));
  EXPECT_EQ(m_Calls[1].second, NativeArgs{std::int64_t{2}});
}

}  // namespace
