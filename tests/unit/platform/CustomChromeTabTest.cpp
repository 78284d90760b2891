// The in-app browser tab: the empty-URL error, the system-browser fallback (no shell, only
// http, https and mailto), the plug-in's call with its defaults, and the support check.
#include "platform/CustomChromeTab.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/NativeBridge.h"
#include "unit/framework/FrameFixture.h"

namespace {

using standin::NativeArgs;
using standin::NativeObject;
using standin::NativeValue;

// Exercises CustomChromeTab with its native plug-in absent, raising or answering, and records
// where each link goes: m_TabCalls holds what the plug-in took, m_Opened what the system opener
// took. The bridge, the loaded plug-in and the link opener are shared beyond one test, so the
// fixture sets them up in its constructor and clears them in its destructor. Tests then compare
// the two lists and the errors handed to the callback.
class CustomChromeTabTest : public frametest::FrameFixture {
 protected:
  CustomChromeTabTest() {
    standin::NativeBridge::Main().Reset();
    CustomChromeTab::UnloadPlugin();
    host::Device::SetLinkOpener([this](std::string_view url) {
      // The view is copied into a string of its own, as it need not stay valid after the call.
      m_Opened.emplace_back(url);
      return true;
    });
  }
  ~CustomChromeTabTest() override {
    standin::NativeBridge::Main().Reset();
    CustomChromeTab::UnloadPlugin();
    // The opener set in the constructor points at this fixture, so it is replaced before the
    // fixture goes away.
    host::Device::SetLinkOpener({});
    PlatformSettings::ClearOverrideForTests();
  }
  // The tab plug-in: "openUrl" records its arguments or raises; "isCustomTabsSupported" answers.
  void RegisterPlugin(bool openRaises, std::optional<NativeValue> supported) {
    auto plugin = std::make_shared<NativeObject>(std::string(CustomChromeTab::PLUGIN_CLASS));
    plugin->Define("openUrl", [this, openRaises](const NativeArgs& args) -> std::optional<NativeValue> {
      // An empty optional stands for a call that raised; a call that worked without a result
      // returns an empty NativeValue instead. Raising comes before the recording, so such a call
      // leaves nothing in m_TabCalls.
      if (openRaises) return std::nullopt;
      m_TabCalls.push_back(args);
      return NativeValue{};
    });
    // The answer is captured by value because the plug-in keeps this function after RegisterPlugin
    // has returned.
    plugin->Define("isCustomTabsSupported", [supported](const NativeArgs&) { return supported; });
    standin::NativeBridge::Main().RegisterClass(plugin);
  }

  std::vector<std::string> m_Opened;
  std::vector<NativeArgs> m_TabCalls;
};

TEST_F(CustomChromeTabTest, AnEmptyUrlCallsTheErrorCallbackAndOpensNothing) {
  // A working plug-in is present, so two empty lists show that the URL is checked before either
  // route is tried.
  RegisterPlugin(false, true);
  std::vector<std::string> errors;
  CustomChromeTab::Instance().OpenUrl("", [&errors](const std::string& e) { errors.push_back(e); });
  EXPECT_EQ(errors, std::vector<std::string>{"URL is null or empty"});
  EXPECT_TRUE(m_Opened.empty());
  EXPECT_TRUE(m_TabCalls.empty());
  CustomChromeTab::Instance().OpenUrl("");  // without a callback: nothing at all
  EXPECT_TRUE(m_Opened.empty());
}

TEST_F(CustomChromeTabTest, WithoutAWorkingPluginTheSystemBrowserOpensTheLink) {
  struct Case {
    const char* name;
    bool registerPlugin;
  };
  for (const Case& c : {Case{"no plug-in", false}, Case{"plug-in raises", true}}) {
    SCOPED_TRACE(c.name);
    m_Opened.clear();
    // Each row starts without a plug-in: the class is taken off the bridge and the tab lets go of
    // the one it had loaded.
    standin::NativeBridge::Main().Reset();
    CustomChromeTab::UnloadPlugin();
    // The plug-in claims support but its openUrl raises, which must lead to the same fallback as
    // having no plug-in.
    if (c.registerPlugin) RegisterPlugin(true, true);
    CustomChromeTab::Instance().OpenUrl("https://example.org/help");
    EXPECT_EQ(m_Opened, std::vector<std::string>{"https://example.org/help"});
  }
}

TEST_F(CustomChromeTabTest, LinksOtherThanWebAndMailAreRefusedWithAnErrorByTabAndBrowser) {
  for (bool withPlugin : {false, true}) {
    SCOPED_TRACE(withPlugin ? "plug-in" : "system browser");
    if (withPlugin) RegisterPlugin(false, true);
    // The last two show that looking for a web scheme is not enough: one has a dash in front of
    // https, the other starts correctly but contains a line break.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "-https://example.org", "https://a.org/\n--x"}) {
      SCOPED_TRACE(url);
      std::vector<std::string> errors;
      CustomChromeTab::Instance().OpenUrl(url, [&errors](const std::string& e) { errors.push_back(e); });
      EXPECT_EQ(errors, std::vector<std::string>{"only http, https and mailto links open"});
    }
  }
  // Checked once after both rounds, so it covers the eight calls of two routes with four links
  // each.
  EXPECT_TRUE(m_Opened.empty());
  EXPECT_TRUE(m_TabCalls.empty());
}

TEST_F(CustomChromeTabTest, ThePluginGetsTheLinkWithTheDefaultLook) {
  RegisterPlugin(false, true);
  CustomChromeTab& tab = CustomChromeTab::Instance();
  tab.OpenUrl("https://example.org/a");
  tab.OpenUrl("mailto:help@example.org", "#FF0000");
  tab.OpenUrl("https://example.org/b", "#00FF00", false, false, nullptr);
  EXPECT_TRUE(m_Opened.empty());
  ASSERT_EQ(m_TabCalls.size(), 3u);
  // The arguments arrive as link, colour and two flags. A call with the link alone is filled up
  // with #3F51B5, true and true; the third call shows that given values, including false, are
  // passed on unchanged.
  EXPECT_EQ(m_TabCalls[0], (NativeArgs{std::string("https://example.org/a"), std::string("#3F51B5"), true, true}));
  EXPECT_EQ(m_TabCalls[1], (NativeArgs{std::string("mailto:help@example.org"), std::string("#FF0000"), true, true}));
  EXPECT_EQ(m_TabCalls[2], (NativeArgs{std::string("https://example.org/b"), std::string("#00FF00"), false, false}));
}

TEST_F(CustomChromeTabTest, SupportIsThePluginsAnswerAndFalseOnAnyFailure) {
  struct Case {
    const char* name;
    bool registerPlugin;
    // Empty makes the registered plug-in raise; in the row without a plug-in it is not used.
    std::optional<NativeValue> answer;
    bool expected;
  };
  // The text row requires a real boolean: "yes" counts as a failure and gives false, not as a true
  // value.
  for (const Case& c : {Case{"no plug-in", false, std::nullopt, false}, Case{"supported", true, true, true},
                        Case{"not supported", true, false, false}, Case{"raises", true, std::nullopt, false},
                        Case{"answers text", true, std::string("yes"), false}}) {
    SCOPED_TRACE(c.name);
    standin::NativeBridge::Main().Reset();
    CustomChromeTab::UnloadPlugin();
    if (c.registerPlugin) RegisterPlugin(false, c.answer);
    EXPECT_EQ(CustomChromeTab::Instance().IsSupported(), c.expected);
  }
}

TEST_F(CustomChromeTabTest, TheSettingsFakeTabOpensThePageWithTheSystemOpener) {
  boost::json::object sections;
  sections["native"] =
      boost::json::object{{"fake_plugins", boost::json::array{"com.farlane.customchrometab.CustomChromeTabPlugin"}}};
  PlatformSettings::OverrideForTests(sections);
  standin::NativeBridge::Main().Reset();
  CustomChromeTab& tab = CustomChromeTab::Instance();
  EXPECT_TRUE(tab.IsSupported());
  tab.OpenUrl("https://example.org/notice");
  EXPECT_EQ(m_Opened, std::vector<std::string>{"https://example.org/notice"});
  PlatformSettings::ClearOverrideForTests();
}

TEST_F(CustomChromeTabTest, ThePluginsErrorMessageReachesThePendingCallbackOnALaterFrame) {
  RegisterPlugin(false, true);
  std::vector<std::string> errors;
  CustomChromeTab::Instance().OpenUrl("https://example.org", [&errors](const std::string& e) { errors.push_back(e); });
  // The message names its target and method as text and is only queued, which is why the callback
  // must still be silent before Pump.
  standin::NativeBridge::Main().SendMessage("CustomChromeTab", "OnError", "tab crashed");
  EXPECT_TRUE(errors.empty());
  standin::MainThreadQueue::Main().Pump();
  EXPECT_EQ(errors, std::vector<std::string>{"tab crashed"});
}

TEST_F(CustomChromeTabTest, ThePluginsErrorReachesThePendingCallbackOnce) {
  RegisterPlugin(false, true);
  std::vector<std::string> errors;
  CustomChromeTab& tab = CustomChromeTab::Instance();
  tab.OpenUrl("https://example.org", [&errors](const std::string& e) { errors.push_back(e); });
  // Called directly, so no queue is involved and the callback runs at once. It is used up by this
  // first error, and the second finds none waiting.
  tab.OnError("no browser");
  tab.OnError("again");
  EXPECT_EQ(errors, std::vector<std::string>{"no browser"});
}

}  // namespace
