// The title's bundle check against content on the disk (file URLs): the download prompt, the
// counter and bar while files download and load, cached bundles, a second check in one run,
// and the checks that fail.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "content/BundleManager.h"
#include "ui/Sprite.h"
#include "unit/content/ContentFixture.h"
#include "unit/screens/title/TitleFixture.h"

namespace {

using kSTATE = UITitle::kSTATE;
namespace fs = std::filesystem;

class TitleBundles : public titletest::TitleFixture {
 protected:
  TitleBundles() {
    Farlane::ResourceManager::Instance().Initialization("Assets/Bundle/", Farlane::ResourceManager::kBUNDLE_TYPE::Server);
    host::Settings::Main().SetString("content.url", "file://" + m_Server.path().string() + "/");
  }
  void Publish(const contenttest::Content& content) const { content.WriteTo(VersionFolder()); }
  // The folder has to match the fixture's server data, which gives the AOS platform bundle version
  // 1; if one changes, the other must follow.
  fs::path VersionFolder() const { return m_Server.path() / "AOS" / "1"; }

  // Starts a title and runs it past the bundle check's answer.
  UITitle* StartToBundles(bool* prompted = nullptr) {
    UITitle* title = StartTitle();
    if (!title) return nullptr;
    EXPECT_TRUE(RunUntil(
        [&] { return OpenPopUp() || (title->State() != kSTATE::CheckingClient && title->State() != kSTATE::BundleCheck); }));
    if (prompted) *prompted = OpenPopUp() != nullptr;
    return title;
  }
  // Confirms the prompt when one is open and runs to the sign-in; the counter texts the player
  // saw on the way.
  std::set<std::string> Download(UITitle* title) {
    std::set<std::string> counters;
    if (Farlane::UIPopUp* popUp = OpenPopUp()) popUp->Buttons().back()->OnTouchButton();
    RunUntil([&] {
      if (Visible(title->m_ObjectBundleGUI)) {
        counters.insert(title->m_LabelBundleCount->text());
        const float width = title->m_SpriteCurrentProgressBar->m_Width;
        EXPECT_GE(width, 0);
        EXPECT_LE(width, UITitle::kPROGRESS_BAR_WIDTH);
      }
      return title->State() == kSTATE::SignInPanel || title->State() == kSTATE::Stopped;
    });
    return counters;
  }

  // Members are built before the constructor's body runs, so the folder's path is ready when the
  // content URL is set from it.
  testsupport::TempFolder m_Server;
};

TEST_F(TitleBundles, AFreshDeviceIsAskedThenCountsEveryFileAndLoadsThemAll) {
  const contenttest::Content content = contenttest::Content::Standard();
  Publish(content);
  UITitle* title = StartToBundles();
  ASSERT_NE(OpenPopUp(), nullptr);
  EXPECT_EQ(title->State(), kSTATE::DownloadPrompt);
  Farlane::UIPopUp* popUp = OpenPopUp();
  // The expected text is the template with its three-character "{0}" replaced by the size the
  // BundleManager reports, so the test does not fix a number of megabytes.
  std::string expected = LocalText(70003);
  expected.replace(expected.find("{0}"), 3, BundleManager::Instance().GetDownloadSizeToString() + "MB");
  EXPECT_EQ(popUp->m_LabelText->text(), expected);
  EXPECT_EQ(ButtonCaptions(*popUp),
            (std::vector<std::string>{LocalText(Constants::kLOCAL_TEXT_CANCEL), LocalText(Constants::kLOCAL_TEXT_CONFIRM)}));
  world.input().backDown = true;
  RunFrames(2);
  EXPECT_TRUE(popUp->sceneObject().activeSelf()) << "the back key does not close the prompt";

  const std::set<std::string> counters = Download(title);
  EXPECT_EQ(title->State(), kSTATE::SignInPanel);
  EXPECT_FALSE(Visible(title->m_ObjectBundleGUI));
  EXPECT_EQ(BundleManager::Instance().LoadedCount(), content.bundles.size());
  EXPECT_EQ(DataManager::Instance().GetConfigData().BUNDLE_VERSION, 1);
  // The counter shows the files finished before the one in progress: 0 to 11 of 12, never 12.
  const std::regex shape(R"((\d+) / 12)");
  for (const std::string& text : counters) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
    EXPECT_LT(std::stoi(m[1]), 12) << text;
  }
  // Only the first and the last counter are required. Texts in between may be missing when several
  // files finish within one frame.
  EXPECT_TRUE(counters.count("0 / 12"));
  EXPECT_TRUE(counters.count("11 / 12"));
}

TEST_F(TitleBundles, CachedBundlesLoadWithoutAPromptAndASecondCheckInOneRunDoesNotWait) {
  Publish(contenttest::Content::Standard());
  UITitle* title = StartToBundles();
  Download(title);
  ASSERT_EQ(title->State(), kSTATE::SignInPanel);
  Farlane::GameManager& game = Farlane::GameManager::Instance();

  // The same run: every bundle is loaded already.
  game.Pop<UITitle>();
  RunFrames(2);
  // Starts as true so that the check proves something: StartToBundles has to write false into it,
  // and a title that failed to load would leave it true.
  bool prompted = true;
  title = StartToBundles(&prompted);
  EXPECT_FALSE(prompted);
  EXPECT_TRUE(RunUntilState(title, kSTATE::SignInPanel)) << "state " << static_cast<int>(title->State());

  // The next run: the bundles come from the device's cache.
  game.Pop<UITitle>();
  // Drops the loaded bundles but leaves the downloaded files, so the next title has to load them
  // again without asking to download.
  BundleManager::Instance().DisposeObject();
  RunFrames(2);
  title = StartToBundles(&prompted);
  EXPECT_FALSE(prompted);
  EXPECT_TRUE(RunUntilState(title, kSTATE::SignInPanel)) << "state " << static_cast<int>(title->State());
  // The bundles were dropped above, so a full count here means that each was loaded again from the
  // cache.
  EXPECT_EQ(BundleManager::Instance().LoadedCount(), contenttest::kBundleNames.size());
}

TEST_F(TitleBundles, ClearedEndingsLightTheirCharactersAndASignOutDarkensThemAgain) {
  contenttest::Content content = contenttest::Content::Standard();
  // Endings of characters 3 and 5, and one whose favor condition names no portrait.
  content.Bundle("scripts") = contenttest::MakeZip({{"assets/bundle/scripts/direction_seq.json", R"([
    {"INDEX": 5001, "TYPE": 5, "IF": [{"NEED_TYPE": 3, "NEED_INDEX": 3, "NEED_QTY": 50}]},
    {"INDEX": 5002, "TYPE": 5, "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 2, "NEED_QTY": 1}, {"NEED_TYPE": 3, "NEED_INDEX": 5, "NEED_QTY": 50}]},
    {"INDEX": 5003, "TYPE": 5, "IF": [{"NEED_TYPE": 3, "NEED_INDEX": 9, "NEED_QTY": 50}]}])"}});
  // This has to follow the replacement of the scripts bundle, since the content is written out as
  // it stands at this moment.
  Publish(content);
  // The player's document names the three endings of the table above and 7777, which the table
  // lacks and which must light nothing.
  transport().answers["/functions/onGetAll"] =
      nettest::Result(R"({"DT": 100, "PLAYER_EPISODE_DATA": {"CLEAR_ENDINGS": [5001, 5002, 5003, 7777]}})");
  // A stored guest login lets the flow reach Ready without the test touching a sign-in button.
  StoreConfig(false, kLOGIN_TYPE::Guest);
  UITitle* title = StartToBundles();
  Download(title);
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready)) << "state " << static_cast<int>(title->State());
  // Character 2 stays dark although ending 5002 names index 2, because that condition has
  // NEED_TYPE 1; the portraits follow the conditions with NEED_TYPE 3, here 3 and 5. Slot 0 is
  // character 2, so the list runs from 2 to 5.
  const std::vector<std::string> lit = {"Textures/Title/2_off.png", "Textures/Title/3_on.png", "Textures/Title/4_off.png",
                                        "Textures/Title/5_on.png"};
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(title->PortraitPath(slot), lit[static_cast<std::size_t>(slot)]) << slot;

  NetworkManager::OnAccountDropped.Raise();
  for (int slot = 0; slot < 4; ++slot)
    EXPECT_EQ(title->PortraitPath(slot), fmt::format("Textures/Title/{}_off.png", slot + 2)) << "after the sign-out, " << slot;
}

// Content that cannot be used; the player is told the check failed and can only quit.
struct BadContent {
  const char* name;
  std::function<void(const fs::path& versionFolder)> publish;
  // True when the fault shows only after the download, so the test has to get past the prompt
  // first.
  bool confirmDownload;
};
void PrintTo(const BadContent& c, std::ostream* os) { *os << c.name; }

class TitleBadContent : public TitleBundles, public testing::WithParamInterface<BadContent> {};

TEST_P(TitleBadContent, EndsInTheBundleFailurePopUp) {
  GetParam().publish(VersionFolder());
  UITitle* title = StartTitle();
  ASSERT_TRUE(RunUntil([&] { return OpenPopUp() != nullptr; })) << GetParam().name;
  if (GetParam().confirmDownload) {
    ASSERT_EQ(title->State(), kSTATE::DownloadPrompt) << GetParam().name;
    OpenPopUp()->Buttons().back()->OnTouchButton();
    // RunUntil looks before it runs a frame, so the touch itself must close the prompt. Were it
    // still open, the wait would end on it and the text check below would fail.
    ASSERT_TRUE(RunUntil([&] { return OpenPopUp() != nullptr; })) << GetParam().name;
  }
  Farlane::UIPopUp* popUp = OpenPopUp();
  EXPECT_EQ(popUp->m_LabelText->text(), LocalText(70004)) << GetParam().name;
  EXPECT_EQ(ButtonCaptions(*popUp), std::vector<std::string>{LocalText(Constants::kLOCAL_TEXT_CONFIRM)}) << GetParam().name;
  EXPECT_EQ(title->State(), kSTATE::Stopped) << GetParam().name;
  // A second's worth of further frames would not be enough to prove much by itself, so the checks
  // after it look for signs that the flow went on: the title's buttons and a sign-up request.
  RunFrames(60);
  EXPECT_FALSE(Visible(title->m_RootOfButtons)) << GetParam().name;
  EXPECT_EQ(SentCount("/auth/signUp"), 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Title, TitleBadContent,
                         testing::Values(BadContent{"nothing published", [](const fs::path&) {}, false},
                                         BadContent{"a manifest that lists no bundle",
                                                    [](const fs::path& folder) { contenttest::Content{}.WriteTo(folder); },
                                                    false},
                                         BadContent{"a bundle that does not match its hash",
                                                    [](const fs::path& folder) {
                                                      contenttest::Content::Standard().WriteTo(folder);
                                                      contenttest::WriteFile(folder / "scripts",
                                                                             "not the bundle the manifest names");
                                                    },
                                                    true}),
                         [](const testing::TestParamInfo<BadContent>& param) { return std::to_string(param.index); });

}  // namespace
