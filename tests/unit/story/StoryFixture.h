#pragma once
// The episode play on the shipped stage layers with a small story of its own (fixtures/): the
// story's tables and scripts served as the Scripts bundle, a signed-in document, a software
// canvas, the common pools, and recorders in place of the platform services, the screens
// above the story and (unless a test wants the real ones) the server requests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "framework/CommonLayers.h"
#include "framework/PoolManager.h"
#include "framework/ResourceManager.h"
#include "framework/UIToast.h"
#include "host/Resources.h"
#include "story/EpisodeManager.h"
#include "story/UIEpisodeEndingEffect.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "unit/net/NetFixture.h"
#include "vn/stage/UIEpisodeLogo.h"

namespace storytest {

namespace fs = std::filesystem;

// From the source folder, not __FILE__: a compiler cache may hand the compiler relative paths.
inline fs::path FixtureFolder() { return fs::path(GLIMMERHAVEN_TEST_SOURCE) / "tests/unit/story/fixtures"; }
inline fs::path SourceResources() { return fs::path(GLIMMERHAVEN_TEST_SOURCE) / "resources"; }

// A folder served as a loaded bundle: its files under the bundle's target directory.
class FolderBundle : public host::ResourceSource {
 public:
  // Only the names are gathered here; contents are read on demand. With the prefix
  // "assets/bundle/", a file Data/A.txt is filed under "assets/bundle/data/a.txt".
  FolderBundle(const fs::path& folder, const std::string& prefix) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::string name = prefix + fs::relative(entry.path(), folder).generic_string();
      // The cast to unsigned char matters because std::tolower is undefined for negative values,
      // which a plain char can hold for non-ASCII bytes.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      m_Files[name] = entry.path();
    }
  }
  // The caller must pass the path already in lower case, since the keys are and the lookup is
  // exact. An unknown path gives nullopt; binary mode keeps the bytes as they are on disk.
  std::optional<std::string> Read(std::string_view lowerPath) override {
    const auto it = m_Files.find(std::string(lowerPath));
    if (it == m_Files.end()) return std::nullopt;
    std::ifstream in(it->second, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Names come out in lower case and sorted, because they are the keys of a std::map.
  std::vector<std::string> List() override {
    std::vector<std::string> names;
    for (const auto& [name, path] : m_Files) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, fs::path> m_Files;
};

// Every request the play sends, as text, answered at once unless the test holds them.
class RecordingRequests : public Farlane::StoryRequests {
 public:
  std::vector<std::string> sent;
  // Set to true to keep callbacks in `held` and so imitate a server that has not answered yet.
  bool hold = false;
  // A non-empty list is what makes IsBusy true. Nothing in this class empties it, so a test that
  // runs a held callback must also remove it before the requests count as idle again.
  std::vector<Callback> held;

  bool IsBusy() const override { return !held.empty(); }

  void ContinueEpisode(int next, Callback cb) override { Answer(fmt::format("ContinueEpisode({})", next), cb); }
  void Following(int lastIndex, Callback cb) override { Answer(fmt::format("Following({})", lastIndex), cb); }
  void Episode(int next, bool isReward, int cur, Callback cb) override {
    Answer(fmt::format("Episode({},{},{})", next, isReward, cur), cb);
  }
  void LastEpisode(bool isReward, int cur, Callback cb) override { Answer(fmt::format("LastEpisode({},{})", isReward, cur), cb); }
  void EpisodeWithIllust(int next, const std::string& name, const std::string& charCode, const std::string& index, int cur,
                         Callback cb) override {
    Answer(fmt::format("EpisodeWithIllust({},{},{},{},{})", next, name, charCode, index, cur), cb);
  }
  void CriticalEpisode(bool success, int episode, int next, int cur, Callback cb) override {
    Answer(fmt::format("CriticalEpisode({},{},{},{})", success, episode, next, cur), cb);
  }
  void Illust(const std::string& name, const std::string& charCode, const std::string& index, int cur, Callback cb) override {
    Answer(fmt::format("Illust({},{},{},{})", name, charCode, index, cur), cb);
  }
  void EpisodePuzzle(int cur, Callback cb) override { Answer(fmt::format("EpisodePuzzle({})", cur), cb); }
  void FirstEnding(int ending, const std::vector<Reward>& reward, int next, const std::optional<std::string>& name,
                   const std::string& charCode, const std::string& index, int cur, Callback cb) override {
    Answer(fmt::format("FirstEnding({},{} rewards,{},{},{},{},{})", ending, reward.size(), next, name.value_or("-"), charCode,
                       index, cur),
           cb);
  }
  void EndingAgain(int next, const std::vector<Reward>& reward, int cur, Callback cb) override {
    Answer(fmt::format("EndingAgain({},{} rewards,{})", next, reward.size(), cur), cb);
  }
  void CharacterGift(int item, int charCode, int cur, Callback cb) override {
    Answer(fmt::format("CharacterGift({},{},{})", item, charCode, cur), cb);
  }
  void Select(int lastIndex, int selectIndex, Callback cb) override {
    Answer(fmt::format("Select({},{})", lastIndex, selectIndex), cb);
  }
  void SelectReward(int lastIndex, int selectIndex, const std::vector<VN_REWARD_DATA>& rewards, Callback cb) override {
    Answer(fmt::format("SelectReward({},{},{} rewards)", lastIndex, selectIndex, rewards.size()), cb);
  }
  void PurchaseSelect(int lastIndex, int selectIndex, int item, int qty, const std::vector<VN_REWARD_DATA>& rewards,
                      Callback cb) override {
    Answer(fmt::format("PurchaseSelect({},{},{},{},{} rewards)", lastIndex, selectIndex, item, qty, rewards.size()), cb);
  }
  void Hint(int item, int qty, Callback cb) override { Answer(fmt::format("Hint({},{})", item, qty), cb); }
  void PlayerName(const std::string& name, Callback cb) override { Answer(fmt::format("PlayerName({})", name), cb); }

 private:
  // The text is stored before the callback runs, so a request sent from inside that callback is
  // listed after this one. Without `hold` the callback runs before the request method returns, and
  // an empty one is skipped.
  void Answer(std::string what, const Callback& cb) {
    sent.push_back(std::move(what));
    if (hold) {
      held.push_back(cb);
    } else if (cb) {
      cb();
    }
  }
};

class StoryFixture : public nettest::NetFixture {
 protected:
  StoryFixture() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    m_Canvas = std::make_unique<ui::Canvas>(world, m_Renderer, host::Vec2{720, 1280});
    const fs::path share = std::getenv("GLIMMERHAVEN_SHARE");
    ui::Fonts::SetFontFile(share / "Fonts" / "NotoSansCJK-Regular.ttc");
    // The generated art, when this build made it (the layers draw nothing in its place otherwise).
    if (fs::exists(share / "generated")) MountFolder(share / "generated");
    MountFolder(SourceResources());
    Farlane::ResourceManager::Instance().Initialization("Assets/Bundle/", Farlane::ResourceManager::kBUNDLE_TYPE::Server);
    host::Resources::Main().AddSource("scripts", std::make_shared<FolderBundle>(FixtureFolder(), "assets/bundle/"));
    data().Initialization();
    Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
    pools.Create<Farlane::UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  }
  ~StoryFixture() override {
    if (EpisodeManager::HasInstance()) EpisodeManager::Instance().DisposeObject();
    m_Canvas.reset();
    ui::Fonts::CloseAll();
    SDL_DestroyRenderer(m_Renderer);
    SDL_FreeSurface(m_Surface);
    SDL_Quit();
  }

  // The document of a player at `episode` (line `lastIndex`), with `extra` top-level fields.
  void SignInAt(int episode, int lastIndex = 0, const std::string& extra = "") {
    // `extra` is pasted in after a comma, so it must be bare members such as "FAVOR_DATA": {...},
    // with no outer braces or leading comma. Doubled braces are fmt's escape for single ones. The
    // player owns 100 of item 304 and 5 of item 303.
    SignIn(fmt::format(R"({{"DT": 5, "ITEM_DATA": {{"304": 100, "303": 5}},
                          "PLAYER_EPISODE_DATA": {{"DIRECTION_INDEX": {}, "LAST_INDEX": {}, "PLAYER_NAME": "Mina"}}{}}})",
                       episode, lastIndex, extra.empty() ? "" : "," + extra));
  }

  // The manager read from the fixtures, its requests recorded unless `realRequests`.
  EpisodeManager& Manager(bool realRequests = false) {
    EpisodeManager& manager = EpisodeManager::Instance();
    // Chosen before Initialization, so that the manager already looks in the bundle when it sets
    // itself up.
    manager.SetResourcePath(Farlane::kRESOURCE_PATH::Bundle);
    manager.Initialization();
    if (!realRequests) {
      auto recorder = std::make_unique<RecordingRequests>();
      // The manager owns the recorder, and this plain pointer is taken before the move. It is
      // usable only while the manager keeps that recorder, and stays null if a test only ever asks
      // for real requests.
      requests = recorder.get();
      manager.SetRequests(std::move(recorder));
    }
    Record(manager);
    // A short end fade keeps the runs quick; its own test sets the durations it checks.
    if (auto* fade = Farlane::GameManager::Instance().GetObject<UIEpisodeEndingEffect>()) fade->m_Duration = 0.1f;
    return manager;
  }

  // What the platform and the screens were asked, in order.
  void Record(EpisodeManager& manager) {
    // The hooks capture the fixture, so they must not run after it is gone. A test may replace
    // single hooks after Manager has returned; the lists are not cleared here, so a second manager
    // adds to the same ones.
    Farlane::StoryPlatform& p = manager.Platform();
    p.showBanner = [this] { calls.push_back("banner on"); };
    p.hideBanner = [this] { calls.push_back("banner off"); };
    // Reports the advertisement as closed at once, so the story goes on within the same call. A
    // test that wants to stay behind the advertisement puts in its own hook and keeps `closed`.
    p.showInterstitial = [this](std::function<void()> closed) {
      calls.push_back("interstitial");
      closed();
    };
    // Reads the member on every call, so a test can change it after the manager is set up.
    p.adsIgnore = [this] { return adsIgnore; };
    p.logStoryEvent = [this](std::string_view name, double value) {
      // A value of zero leaves only the name; 1.5 gives "name=1.5".
      events.push_back(value == 0 ? std::string(name) : fmt::format("{}={}", name, value));
    };
    p.episodeStart = [this](std::string_view file) { events.push_back(fmt::format("start {}", file)); };
    p.episodeEnd = [this](std::string_view file, std::string_view how, std::string_view where) {
      events.push_back(fmt::format("end {} {} {}", file, how, where));
    };
    p.endingStart = [this](std::string_view type) { events.push_back(fmt::format("ending start {}", type)); };
    p.userLoginStep = [this](std::string_view step) { events.push_back(fmt::format("step {}", step)); };
    p.reportAchievement = [this](kACHIEVE a) { achievements.push_back(a); };
    Farlane::StoryScreens& s = manager.Screens();
    s.hideLobby = [this] { calls.push_back("lobby off"); };
    s.showLobby = [this] { calls.push_back("lobby on"); };
    s.showTopbarInEpisode = [this] { calls.push_back("topbar in episode"); };
    s.outEpisode = [this] { calls.push_back("out of episode"); };
    s.startSpecialMode = [this] { calls.push_back("special mode"); };
    s.showCriticalPopUp = [this](bool purchased, const If& clothes, const DirectionSEQData& next) {
      calls.push_back(fmt::format("critical pop-up {} {} {}", purchased, clothes.NEED_INDEX, next.INDEX));
    };
    s.isCriticalTutorialFinished = [this] { return criticalTutorialDone; };
    s.playCriticalTutorial = [this] { calls.push_back("critical tutorial"); };
    s.showFavorPopUp = [this](int charCode) { calls.push_back(fmt::format("favor pop-up {}", charCode)); };
    s.showReviewPopUp = [this] { calls.push_back("review pop-up"); };
    s.closeProfilePopUp = [this] { calls.push_back("profile off"); };
    // Runs `done` immediately, so whatever waits for this direction continues without any frames
    // passing.
    s.showFavorDirection = [this](int charCode, int favor, std::function<void()> done) {
      calls.push_back(fmt::format("favor direction {} {}", charCode, favor));
      done();
    };
    s.checkQuest = [this] { calls.push_back("check quest"); };
    s.endingClear = [this] { calls.push_back("ending clear"); };
    s.finishPrologue = [this] { calls.push_back("finish prologue"); };
  }

  // Ends the title card as its animation's last event does (the episode then plays).
  void PassTitleCard() {
    Farlane::UIEpisodeLogo* logo = Farlane::GameManager::Instance().GetObject<Farlane::UIEpisodeLogo>();
    ASSERT_NE(logo, nullptr) << "no title card";
    RunFrames(1);
    logo->EndAnimation();
    ASSERT_FALSE(Farlane::GameManager::Instance().HasKey<Farlane::UIEpisodeLogo>()) << "the title card stayed";
  }
  // Runs frames until the end fade has called on (or at most five seconds).
  // The end fade, from its start to its end. An answer that came outside a frame starts it on the
  // next frame, as the completion resumes there.
  void PassEndFade() {
    const auto fading = [] {
      const UIEpisodeEndingEffect* effect = Farlane::GameManager::Instance().GetObject<UIEpisodeEndingEffect>();
      return effect && effect->IsFading();
    };
    if (!fading()) RunFrames(1);
    for (int i = 0; i < 300 && fading(); ++i) RunFrames(1);
  }
  bool Called(std::string_view what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
  std::vector<std::string> ToastTexts() {
    std::vector<std::string> texts;
    for (Farlane::UIToast* t : LiveComponents<Farlane::UIToast>())
      if (t->sceneObject().activeSelf() && t->m_Label) texts.push_back(t->m_Label->text());
    return texts;
  }

  // Draws the frame; the colour (0xRRGGBB) at a design point (origin at the centre, y up).
  std::uint32_t DrawnColourAt(float x, float y) {
    m_Canvas->Draw();
    SDL_RenderPresent(m_Renderer);
    // Moves the origin to the top left and turns y downwards: (-200, 245) becomes pixel (160,
    // 395). The point must lie on the canvas, as there is no range check.
    const int px = static_cast<int>(360 + x), py = static_cast<int>(640 - y);
    // Rows are stepped by pitch, which counts bytes and may include padding beyond the 720 pixels.
    const auto* row = static_cast<const std::uint8_t*>(m_Surface->pixels) + py * m_Surface->pitch;
    std::uint32_t argb = 0;
    // Copies four bytes as one native 32-bit value, which is how ARGB8888 is laid out; the mask
    // below then drops alpha.
    std::memcpy(&argb, row + px * 4, 4);
    return argb & 0xFFFFFF;
  }
  // The frame as a picture in the folder GLIMMERHAVEN_STORY_SHOTS names, when it names one.
  void SaveShot(const std::string& name) {
    // Unset and empty both mean no pictures, so ordinary runs write nothing.
    const char* folder = std::getenv("GLIMMERHAVEN_STORY_SHOTS");
    if (!folder || !*folder) return;
    m_Canvas->Draw();
    SDL_RenderPresent(m_Renderer);
    fs::create_directories(folder);
    const fs::path file = fs::path(folder) / (name + ".png");
    // A picture that cannot be written fails the test but does not stop it.
    EXPECT_EQ(IMG_SavePNG(m_Surface, file.string().c_str()), 0) << file << ": " << IMG_GetError();
  }

  RecordingRequests* requests = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> events;
  std::vector<kACHIEVE> achievements;
  bool adsIgnore = false;
  bool criticalTutorialDone = false;

 private:
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::unique_ptr<ui::Canvas> m_Canvas;
};

}  // namespace storytest
