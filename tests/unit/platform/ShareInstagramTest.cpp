// Sharing a picture to the photo app: no app, no permission, no plug-in, the picture file's
// life, and the plug-in's answers.
#include <SDL_image.h>

#include <random>

#include "platform/PlatformSettings.h"
#include "platform/ShareInstagram.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/NativeBridge.h"
#include "unit/framework/FrameFixture.h"

namespace {

using kPOST_RESULT = ShareInstagram::kPOST_RESULT;
using standin::NativeArgs;
using standin::NativeObject;
using standin::NativeValue;

// Builds a small picture whose pixel i is (7i, 13i, i, 255), each cut to a byte; pixel 40, for
// example, has red 280 - 256 = 24. Pixel 0 is therefore (0, 0, 0, 255), the value the PNG test
// expects to read back.
Farlane::TextureData Picture(int width, int height) {
  Farlane::TextureData picture{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    picture.rgba.insert(picture.rgba.end(), {std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i), 255});
  return picture;
}

// Noise does not compress: the encoder's worst case.
Farlane::TextureData Noise(int width, int height) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  Farlane::TextureData picture{width, height, std::vector<std::uint8_t>(std::size_t(width * height * 4))};
  for (std::uint8_t& byte : picture.rgba) byte = std::uint8_t(random());
  return picture;
}

// The size and first pixel of a PNG, read back.
std::optional<std::array<int, 6>> Decode(const std::string& png) {
  // The final 1 makes SDL_image close the stream itself, also when loading fails, so there is
  // nothing to release on the early return.
  SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
  if (!decoded) return std::nullopt;
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, so p[0] to
  // p[3] can be read as channels whatever format the file was loaded in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return std::nullopt;
  const auto* p = static_cast<const std::uint8_t*>(rgba->pixels);
  // Copied out before the surface is freed, since p points into its pixels.
  std::array<int, 6> read{rgba->w, rgba->h, p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return read;
}

// Gives each test its own persistent folder, where the picture file is written, and clears the
// queue, the bridge and the settings around it. Arguments that reach the plug-in are collected in
// m_Shared and the answers given to the caller in m_Results, so a test can tell a share that never
// reached the plug-in from one still waiting.
class ShareInstagramTest : public frametest::FrameFixture {
 protected:
  ShareInstagramTest() {
    std::string error;
    EXPECT_TRUE(host::Files::Configure(m_Data.path(), m_Data.path() / "persistent", &error)) << error;
    standin::MainThreadQueue::Main().Clear();
    standin::NativeBridge::Main().Reset();
    PlatformSettings::OverrideForTests({});
  }
  ~ShareInstagramTest() override {
    standin::MainThreadQueue::Main().Clear();
    standin::NativeBridge::Main().Reset();
    PlatformSettings::ClearOverrideForTests();
  }
  // The app installed, the permission granted, and the plug-in when asked for.
  void ReadyToShare(bool withPlugin, bool shareRaises = false) {
    standin::NativeBridge::Main().AddInstalledPackage(std::string(ShareInstagram::kAPP_PACKAGE));
    host::Device::SetPermission(ShareInstagram::kPERMISSION_WRITE_STORAGE, true);
    // The app and the permission are already in place here, so a test without the plug-in fails
    // for that reason alone. shareRaises has no effect in this case.
    if (!withPlugin) return;
    auto plugin = std::make_shared<NativeObject>(std::string(ShareInstagram::kPLUGIN_CLASS));
    plugin->Define("ShareWithInstagram", [this, shareRaises](const NativeArgs& args) -> std::optional<NativeValue> {
      // Recorded before the failure is raised, so a failing call still shows up in m_Shared.
      m_Shared.push_back(args);
      if (shareRaises) return std::nullopt;
      return NativeValue{};
    });
    standin::NativeBridge::Main().RegisterClass(plugin);
  }
  // The name is the same for each share, so a file left behind by one would be mistaken for that
  // of the next. This is why the tests check that it is gone after an answer.
  std::filesystem::path PictureFile() const { return host::Files::PersistentDir() / "Test.png"; }
  void Post(const Farlane::TextureData& picture) {
    ShareInstagram::Instance().Post(picture, [this](kPOST_RESULT r) { m_Results.push_back(r); });
  }

  testsupport::TempFolder m_Data;
  std::vector<NativeArgs> m_Shared;
  std::vector<kPOST_RESULT> m_Results;
};

TEST_F(ShareInstagramTest, WithoutTheAppTheAnswerIsNotFoundAppAndNoFileIsWritten) {
  // Granted so that the missing app is the one thing that can stop the share.
  host::Device::SetPermission(ShareInstagram::kPERMISSION_WRITE_STORAGE, true);
  Post(Picture(4, 4));
  EXPECT_EQ(m_Results, std::vector<kPOST_RESULT>{kPOST_RESULT::NotFoundApp});
  EXPECT_FALSE(std::filesystem::exists(PictureFile()));
}

TEST_F(ShareInstagramTest, WithoutThePermissionItIsAskedForAndTheAnswerIsNoPermission) {
  standin::NativeBridge::Main().AddInstalledPackage(std::string(ShareInstagram::kAPP_PACKAGE));
  // Scripted before the post, because the post itself asks for the permission.
  standin::NativeBridge::Main().ScriptPermissionAnswers({standin::NativePermissionAnswer::Granted});
  Post(Picture(4, 4));
  // The post does not wait for the dialog. It answers NoPermission at once, even though the player
  // is about to grant it, and the grant arrives with the pump below.
  EXPECT_EQ(m_Results, std::vector<kPOST_RESULT>{kPOST_RESULT::NoPermission});
  EXPECT_FALSE(std::filesystem::exists(PictureFile()));
  standin::MainThreadQueue::Main().Pump();
  EXPECT_TRUE(host::Device::HasPermission(ShareInstagram::kPERMISSION_WRITE_STORAGE)) << "the player granted it";
}

TEST_F(ShareInstagramTest, APluginThatIsMissingOrFailsAnswersAtOnceAndLeavesNoFile) {
  struct Case {
    const char* name;
    bool withPlugin;
  };
  for (const Case& c : {Case{"no plug-in", false}, Case{"plug-in raises", true}}) {
    SCOPED_TRACE(c.name);
    m_Results.clear();
    standin::NativeBridge::Main().Reset();
    // With the bridge also reset above, the second case starts without anything the first one left
    // in the sharing object.
    ShareInstagram::Instance().DisposeObject();
    ReadyToShare(c.withPlugin, true);
    Post(Picture(4, 4));
    // Both failures are reported as NoPermission although the permission was granted, so a caller
    // cannot tell them from a real refusal by the result.
    EXPECT_EQ(m_Results, std::vector<kPOST_RESULT>{kPOST_RESULT::NoPermission});
    EXPECT_FALSE(ShareInstagram::Instance().IsPostPending());
    EXPECT_FALSE(std::filesystem::exists(PictureFile()));
  }
}

TEST_F(ShareInstagramTest, ThePluginGetsTheActivityAndAPngThatGoesWithTheAnswer) {
  struct Case {
    const char* answer;
    kPOST_RESULT result;
  };
  ReadyToShare(true);
  for (const Case& c :
       {Case{"Success", kPOST_RESULT::Success}, Case{"Cancel", kPOST_RESULT::Cancel}, Case{"Error", kPOST_RESULT::Error},
        Case{"success", kPOST_RESULT::Error}, Case{"", kPOST_RESULT::Error}}) {
    SCOPED_TRACE(c.answer);
    m_Results.clear();
    m_Shared.clear();
    Post(Picture(3, 2));
    ASSERT_EQ(m_Shared.size(), 1u);
    EXPECT_EQ(m_Shared[0], (NativeArgs{standin::NativeBridge::Main().CurrentActivity(), PictureFile().string()}));
    EXPECT_TRUE(m_Results.empty()) << "the answer comes from the plug-in";
    const std::string png = host::Files::ReadFile(PictureFile(), nullptr).value_or("");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(Decode(png), (std::array<int, 6>{3, 2, 0, 0, 0, 255}));

    ShareInstagram::Instance().OnPostResult(c.answer);
    ShareInstagram::Instance().OnPostResult("Success");  // a repeated answer finds no callback
    EXPECT_EQ(m_Results, std::vector<kPOST_RESULT>{c.result});
    EXPECT_FALSE(std::filesystem::exists(PictureFile()));
  }
}

TEST_F(ShareInstagramTest, TheSettingsFakePluginAnswersOnALaterFrame) {
  struct Case {
    const char* answer;
    kPOST_RESULT result;
  };
  for (const Case& c : {Case{"Success", kPOST_RESULT::Success}, Case{"Cancel", kPOST_RESULT::Cancel}}) {
    SCOPED_TRACE(c.answer);
    boost::json::object sections;
    sections["native"] = boost::json::object{{"installed_packages", boost::json::array{"com.instagram.android"}},
                                             {"fake_plugins", boost::json::array{"com.mossgrove.instagramplugin.Plugin"}},
                                             {"share_answer", c.answer}};
    PlatformSettings::OverrideForTests(sections);
    // Follows the override, because the reset reads the installed packages and the fake plug-in
    // from the settings.
    standin::NativeBridge::Main().Reset();
    ShareInstagram::Instance().DisposeObject();
    host::Device::SetPermission(ShareInstagram::kPERMISSION_WRITE_STORAGE, true);
    m_Results.clear();
    Post(Picture(2, 2));
    EXPECT_TRUE(m_Results.empty());
    // While the answer is waiting in the queue the post is still open and its file must exist; the
    // pump delivers the answer and removes the file.
    EXPECT_TRUE(std::filesystem::exists(PictureFile()));
    standin::MainThreadQueue::Main().Pump();
    EXPECT_EQ(m_Results, std::vector<kPOST_RESULT>{c.result});
    EXPECT_FALSE(std::filesystem::exists(PictureFile()));
  }
}

TEST_F(ShareInstagramTest, APictureThatDoesNotCompressIsWrittenWhole) {
  ReadyToShare(true);
  // 300 by 200 pixels at four bytes each is 240,000 bytes of noise, so the encoded file cannot be
  // much smaller than its input.
  const Farlane::TextureData noise = Noise(300, 200);
  Post(noise);
  ASSERT_EQ(m_Shared.size(), 1u);
  const auto read = Decode(host::Files::ReadFile(PictureFile(), nullptr).value_or(""));
  ASSERT_TRUE(read);
  // The size and the first pixel are compared, not the whole picture.
  EXPECT_EQ(*read, (std::array<int, 6>{300, 200, noise.rgba[0], noise.rgba[1], noise.rgba[2], noise.rgba[3]}));
}

TEST_F(ShareInstagramTest, APictureWhosePixelsDoNotMatchItsSizeIsAnError) {
  ReadyToShare(true);
  frametest::LogCapture log;
  for (const Farlane::TextureData& bad :
       {Farlane::TextureData{2, 2, {1, 2, 3}}, Farlane::TextureData{0, 0, {}}, Farlane::TextureData{-1, 4, {}}}) {
    m_Results.clear();
    Post(bad);
    EXPECT_EQ(m_Results, std::vector<kPOST_RESULT>{kPOST_RESULT::Error});
  }
  EXPECT_TRUE(m_Shared.empty());
  EXPECT_TRUE(log.Has(spdlog::level::err, {"instagram share", "2x2", "3 bytes"})) << log.Dump();
}

}  // namespace
