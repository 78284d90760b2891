#include "host/Device.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/Files.h"
#include "host/Settings.h"

namespace {
namespace fs = std::filesystem;
using host::Device;
using host::Orientation;

using TempFolder = testsupport::TempFolder;

using ScopedEnv = testsupport::ScopedEnv;

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override { Device::Reset(); }
  // Runs after the test's own locals are gone, so the settings file's folder may already be
  // deleted; closing Settings keeps it from staying open into the next test.
  void TearDown() override {
    Device::Reset();
    host::Settings::Main().Close();
  }
};

struct ScreenCase {
  int width;
  int height;
  Orientation orientation;
};

// Landscape needs a width greater than the height, so a square screen counts as portrait.
TEST_F(DeviceTest, OrientationFollowsTheScreenSize) {
  const std::vector<ScreenCase> cases = {
      {720, 1280, Orientation::Portrait},
      {1280, 720, Orientation::Landscape},
      {800, 800, Orientation::Portrait},
  };
  for (const auto& c : cases) {
    Device::SetScreen(c.width, c.height);
    EXPECT_EQ(Device::ScreenOrientation(), c.orientation) << c.width << "x" << c.height;
  }
  EXPECT_EQ(Device::ScreenWidth(), 800);
}

struct LinkCase {
  std::string url;
  bool opened;
};

TEST_F(DeviceTest, OnlyWebAndMailLinksReachTheOpener) {
  // The scheme has to stand at the very start and may be in upper case. Control bytes are refused
  // wherever they occur, while characters special to a shell, as in $(id), pass. The string with a
  // NUL gives its length of 11, since it would otherwise end at the NUL.
  const std::vector<LinkCase> cases = {
      {"http://ok", true},
      {"https://example.org/page?a=1&b=$(id)", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:help@example.org?subject=Hi%20there", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"-x", false},
      {"--new-window http://ok", false},
      {"", false},
      {"example.org", false},
      {" http://ok", false},
      {"httpx://ok", false},
      {"ftp://example.org", false},
      {"http://ok\nsecond line", false},
      {"http://ok\t", false},
      {std::string("http://ok\0x", 11), false},
      {"http://ok\x7f", false},
  };
  std::vector<std::string> opened;
  Device::SetLinkOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Without this, a link left from the previous case would hide that a refused one never reached
    // the opener.
    opened.clear();
    EXPECT_EQ(Device::IsOpenableLink(c.url), c.opened);
    EXPECT_EQ(Device::OpenLink(c.url), c.opened);
    EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }

  Device::SetLinkOpener([](std::string_view) { return false; });
  EXPECT_FALSE(Device::OpenLink("https://ok")) << "the opener's failure is the caller's answer";
}

TEST_F(DeviceTest, TheLinkReachesXdgOpenAsOneArgumentWithoutAShell) {
  TempFolder folder;
  const fs::path opener = folder.path() / "xdg-open";
  const fs::path out = folder.path() / "argument";
  std::string error;
  ASSERT_TRUE(host::Files::WriteFileAtomic(
      opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.tmp\" && /bin/mv \"$0.tmp\" \"${0%/*}/argument\"\n", &error,
      fs::perms::owner_all))
      << error;
  ScopedEnv path("PATH", folder.path().string());

  const std::string url = "https://example.org/?q=$(touch pwned)&x=`id`;echo 'hi' \"there\"";
  ASSERT_TRUE(Device::OpenLink(url));
  for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  EXPECT_EQ(host::Files::ReadFile(out, &error), "1|" + url) << error;
  EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
}

TEST_F(DeviceTest, AMissingXdgOpenIsAFailure) {
  TempFolder empty;
  ScopedEnv path("PATH", empty.path().string());
  EXPECT_FALSE(Device::OpenLink("https://example.org"));
}

struct LocaleCase {
  std::string locale;
  std::string language;
};

TEST_F(DeviceTest, LocalesMapToEnglishLanguageNames) {
  const std::vector<LocaleCase> cases = {
      {"ko_KR.UTF-8", "Korean"},
      {"en_US", "English"},
      {"es_ES.UTF-8", "Spanish"},
      {"ru_RU.KOI8-R", "Russian"},
      {"ja_JP.eucJP", "Japanese"},
      {"pt_BR@variant", "Portuguese"},
      {"de-DE", "German"},
      {"KO", "Korean"},
      {"fr", "French"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh-Hant-HK", "ChineseTraditional"},
      {"zh_CN.GB18030", "ChineseSimplified"},
      {"zh", "Chinese"},
      {"C", "English"},
      {"POSIX", "English"},
      {"C.UTF-8", "English"},
      {"", "English"},
      {"xx_YY", "English"},
  };
  for (const auto& c : cases) EXPECT_EQ(Device::LanguageOfLocale(c.locale), c.language) << c.locale;
}

struct EnvironmentCase {
  std::optional<std::string> lcAll;
  std::optional<std::string> lcMessages;
  std::optional<std::string> lang;
  std::string language;
};

// LC_ALL comes before LC_MESSAGES, and that before LANG. A variable that is set but empty is
// passed over, as the second row shows. A language set by hand wins over them until it is set to
// an empty string.
TEST_F(DeviceTest, SystemLanguageReadsTheLocaleVariablesInOrderUnlessOverridden) {
  const std::vector<EnvironmentCase> cases = {
      {"ko_KR.UTF-8", "ja_JP.UTF-8", "ru_RU.UTF-8", "Korean"},
      {"", "ja_JP.UTF-8", "ru_RU.UTF-8", "Japanese"},
      {std::nullopt, std::nullopt, "ru_RU.UTF-8", "Russian"},
      {std::nullopt, std::nullopt, std::nullopt, "English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ScopedEnv all("LC_ALL", c.lcAll);
    ScopedEnv messages("LC_MESSAGES", c.lcMessages);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(Device::SystemLanguage(), c.language);

    Device::SetSystemLanguage("Spanish");
    EXPECT_EQ(Device::SystemLanguage(), "Spanish");
    Device::SetSystemLanguage("");
    EXPECT_EQ(Device::SystemLanguage(), c.language);
  }
}

TEST_F(DeviceTest, TheClipboardIsSdlsWhileVideoRunsAndInProcessOtherwise) {
  Device::SetClipboard("kept in process");
  EXPECT_EQ(Device::Clipboard(), "kept in process");

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Device::SetClipboard("through SDL");
  EXPECT_EQ(Device::Clipboard(), "through SDL");
  // SDL returns a copy that the caller has to release with SDL_free.
  char* sdlText = SDL_GetClipboardText();
  EXPECT_STREQ(sdlText, "through SDL");
  SDL_free(sdlText);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);

  // The text set while video ran went to SDL alone, so the earlier in-process text shows again.
  EXPECT_EQ(Device::Clipboard(), "kept in process");
}

TEST_F(DeviceTest, PlatformAnswersLiveInTheSettings) {
  TempFolder folder;
  const fs::path file = folder.path() / "settings.json";
  auto& settings = host::Settings::Main();
  ASSERT_TRUE(settings.Open(file));

  const std::string id = Device::AdvertisingId();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
  EXPECT_EQ(Device::AdvertisingId(), id);
  EXPECT_EQ(Device::ApiLevel(), 33);
  EXPECT_FALSE(Device::HasPermission("android.permission.POST_NOTIFICATIONS"));
  Device::SetPermission("android.permission.POST_NOTIFICATIONS", true);
  settings.SetInt("host.api_level", 30);

  settings.Open(file);
  EXPECT_EQ(Device::AdvertisingId(), id) << "the id survives a restart";
  EXPECT_EQ(Device::ApiLevel(), 30);
  EXPECT_TRUE(Device::HasPermission("android.permission.POST_NOTIFICATIONS"));
  EXPECT_FALSE(Device::HasPermission("android.permission.CAMERA"));
  Device::SetPermission("android.permission.POST_NOTIFICATIONS", false);
  EXPECT_FALSE(Device::HasPermission("android.permission.POST_NOTIFICATIONS"));
}

TEST_F(DeviceTest, VibrationAndQuitAreRecordedUntilReset) {
  Device::Vibrate();
  Device::Vibrate();
  Device::Quit();
  EXPECT_EQ(Device::VibrationCount(), 2);
  EXPECT_TRUE(Device::QuitRequested());
  Device::Reset();
  EXPECT_EQ(Device::VibrationCount(), 0);
  EXPECT_FALSE(Device::QuitRequested());
}

}  // namespace
