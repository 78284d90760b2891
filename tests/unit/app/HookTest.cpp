// The game's own composition fills every callable that a lower folder leaves to a higher one.
// A member may stay empty only while the screen behind it is not built: those wait in one table
// below, by screen, and each screen's work takes its rows out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "app/GameComposition.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "platform/AppLovinManager.h"
#include "screens/illustration/UIIllustPopup.h"
#include "screens/lobby/LobbyLinks.h"
#include "story/EpisodeManager.h"
#include "story/StoryHooks.h"
#include "unit/framework/FrameFixture.h"
#include "vn/stage/UIEpisodeTopBar.h"
#include "vn/stage/UISelect.h"

namespace {

using namespace Farlane;

struct Awaited {
  std::string_view set, member;
};

// The members whose screen is not built yet, grouped by that screen: none now. A member a later
// screen adds goes here until the game's composition fills it.
constexpr std::array<Awaited, 0> kAwaitingTheirScreen{};

bool IsAwaited(std::string_view set, std::string_view member) {
  return std::any_of(std::begin(kAwaitingTheirScreen), std::end(kAwaitingTheirScreen),
                     [&](const Awaited& a) { return a.set == set && a.member == member; });
}

struct Walk {
  std::vector<std::string> unexpectedlyEmpty;
  std::vector<std::string> filledButListed;
  std::vector<std::string> seen;

  template <class Set>
  void Check(std::string_view setName, const Set& set) {
    boost::mp11::mp_for_each<boost::describe::describe_members<Set, boost::describe::mod_public>>([&](auto d) {
      const std::string name = std::string(setName) + "::" + d.name;
      seen.push_back(name);
      const bool empty = !(set.*d.pointer);
      if (empty && !IsAwaited(setName, d.name)) unexpectedlyEmpty.push_back(name);
      if (!empty && IsAwaited(setName, d.name)) filledButListed.push_back(name);
    });
  }
};

class HookTest : public frametest::FrameFixture {
 protected:
  HookTest() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "resources");
    LocalizationSettings::Reload();
    ComposeGame();
  }
  ~HookTest() override {
    if (EpisodeManager::HasInstance()) EpisodeManager::Instance().DisposeObject();
  }

  // The episode screens as the title brings them up once the bundles are loaded.
  EpisodeManager& BringUpEpisodes() {
    EpisodeManager& episodes = EpisodeManager::Instance();
    episodes.SetResourcePath(kRESOURCE_PATH::Bundle);
    episodes.Initialization();
    RunFrames(1);
    return episodes;
  }
};

TEST_F(HookTest, TheGamesCompositionFillsEveryHookBeyondTheScreensStillToCome) {
  EpisodeManager& episodes = BringUpEpisodes();
  const UISelect* select = GameManager::Instance().GetObject<UISelect>();
  const UIEpisodeTopBar* topBar = GameManager::Instance().GetObject<UIEpisodeTopBar>();
  ASSERT_NE(select, nullptr) << "the choice layer came up";
  ASSERT_NE(topBar, nullptr) << "the episode top bar came up";

  Walk walk;
  walk.Check("StoryPlatform", InstalledStoryPlatform());
  walk.Check("StoryScreens", InstalledStoryScreens());
  // What an episode manager made afresh (after a restart, say) starts with.
  walk.Check("StoryPlatform", episodes.Platform());
  walk.Check("StoryScreens", episodes.Screens());
  walk.Check("LobbyLinks", LobbyLinks::Instance());
  walk.Check("SelectHooks", select->m_Hooks);
  walk.Check("EpisodeControls", topBar->Controls());

  ASSERT_TRUE(walk.unexpectedlyEmpty.empty()) << walk.unexpectedlyEmpty.front() << " is empty in the game's composition";
  EXPECT_TRUE(UIIllustPopup::ShareIllustration) << "the illustration viewer's share button reaches the sharing layer";
  EXPECT_TRUE(walk.filledButListed.empty()) << walk.filledButListed.front() << " is filled now: take it out of the awaited table";
  for (const Awaited& a : kAwaitingTheirScreen)
    EXPECT_NE(std::find(walk.seen.begin(), walk.seen.end(), std::string(a.set) + "::" + std::string(a.member)), walk.seen.end())
        << a.set << "::" << a.member << " is awaited but no hook set has it";
}

TEST_F(HookTest, TheAdvertisementWaiverReachesTheAds) {
  struct Case {
    const char* document;
    bool adsIgnored;
  };
  for (const Case& c : {Case{R"({"ITEM_DATA": {"342": 1}})", true}, Case{R"({"ITEM_DATA": {"304": 5}})", false}}) {
    SCOPED_TRACE(c.document);
    ASSERT_TRUE(DataManager::Instance().SetUserData(c.document, kLOGIN_TYPE::Guest));
    EXPECT_EQ(AppLovinManager::Instance().AdsIgnore(), c.adsIgnored);
  }
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"ITEM_DATA": {"342": 1}})"));
  EXPECT_TRUE(AppLovinManager::Instance().AdsIgnore()) << "the waiver bought in the game";
}

}  // namespace
