// What the story's screens look like when drawn: the endings map with its open and locked
// endings, and the way out of a finished episode (the end fade with its toast, and the
// pop-up that the story continues soon). Set GLIMMERHAVEN_STORY_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "framework/GameManager.h"
#include "story/UIEnding.h"
#include "unit/story/StoryFixture.h"

namespace {

using namespace storytest;
using Farlane::GameManager;

// The lit heart is a strong pink; the locked one is the same heart washed out.
int Saturation(std::uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::max({r, g, b}) - std::min({r, g, b});
}

TEST_F(StoryFixture, TheEndingMapDrawsOpenEndingsLitAndLockedOnesGrey) {
  SignInAt(3001, 0, R"("FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 60}, "3": {"CHAR_CODE": 3, "MIN": 5}})");
  Manager();
  GameManager::Instance().Push<UIEnding>(EpisodeManager::kPREFAB_UI_ENDING);
  ASSERT_TRUE(GameManager::Instance().HasKey<UIEnding>());
  RunFrames(40);
  // The left lobes of the markers' hearts, beside the lock's question mark: Proy (open) and
  // Gon (locked).
  const std::uint32_t proy = DrawnColourAt(-200, 245), gon = DrawnColourAt(140, 245);
  EXPECT_GT(Saturation(proy), 120) << std::hex << proy;
  EXPECT_LT(Saturation(gon), 90) << std::hex << gon;
  SaveShot("ending_map");
}

TEST_F(StoryFixture, AFinishedEpisodeFadesOutWithTheIllustrationToast) {
  SignInAt(2001);
  EpisodeManager& manager = Manager();
  if (auto* fade = GameManager::Instance().GetObject<UIEpisodeEndingEffect>()) fade->m_Duration = 1.5f;
  std::function<void()> closeAd;
  manager.Platform().showInterstitial = [&](std::function<void()> closed) { closeAd = std::move(closed); };
  manager.PlayEpisode(*manager.GetEpisodeData(2001));
  PassTitleCard();
  RunFrames(60);
  manager.SaveIllustData("10201", "2", "01");
  manager.FinishEpisode(false);
  RunFrames(45);  // half-way through the fade
  SaveShot("end_fade_half");
  PassEndFade();
  ASSERT_TRUE(closeAd) << "no advertisement after a special episode";
  closeAd();
  RunFrames(20);
  ASSERT_EQ(ToastTexts().size(), 1u);
  SaveShot("completion_toast");
}

TEST_F(StoryFixture, AnEpisodeWithoutAFollowingOneEndsWithTheStoryContinuesSoon) {
  SignInAt(1003);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(1003));
  PassTitleCard();
  manager.FinishEpisode(false);
  PassEndFade();
  RunFrames(20);
  ASSERT_EQ(OpenPopUpTexts().size(), 1u);
  SaveShot("completion_story_continues_soon");
}

}  // namespace
