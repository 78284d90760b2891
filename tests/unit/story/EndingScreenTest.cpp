// The endings map and the end fade: which endings open with the player's favor, what starting
// one sends, and the fade's single call back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "host/SceneObject.h"
#include "story/EndingSlot.h"
#include "story/UIEnding.h"
#include "story/UIEpisodeEndingEffect.h"
#include "ui/Sprite.h"
#include "unit/story/StoryFixture.h"

namespace {

using namespace storytest;
using Farlane::GameManager;

// The look of one character's marker: lit, unlit, or as the template left it.
std::string Look(const EndingSlot& slot) {
  const bool on = slot.m_SpriteEndingOn->sceneObject().activeSelf();
  const bool off = slot.m_SpriteEndingOff->sceneObject().activeSelf();
  // Unlit and untouched markers both show the off sprite alone, so both give "template". Both
  // sprites on, or both off, gives "other".
  if (on && !off) return "lit";
  if (!on && off) return "template";
  return "other";
}

TEST_F(StoryFixture, TheMapOpensTheEndingsThePlayersFavorReaches) {
  struct Case {
    std::string favor;
    std::vector<bool> open;  // normal, Proy, Gon, Jang, Aaron
  };
  // Characters 2 to 5 need 50 favor each.
  const std::vector<Case> cases = {
      {"", {true, false, false, false, false}},
      {R"("FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 49}, "3": {"CHAR_CODE": 3, "MIN": 10}})",
       {true, false, false, false, false}},
      {R"("FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 50}, "5": {"CHAR_CODE": 5, "MIN": 80}})", {true, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.favor);
    SignInAt(3001, 0, c.favor);
    Manager();
    GameManager::Instance().Push<UIEnding>(EpisodeManager::kPREFAB_UI_ENDING);
    UIEnding* map = GameManager::Instance().GetObject<UIEnding>();
    ASSERT_NE(map, nullptr);
    std::vector<bool> open;
    for (std::size_t i = 0; i < UIEnding::kENDINGS; ++i) open.push_back(map->OpenEnding(i).has_value());
    EXPECT_EQ(open, c.open);
    for (std::size_t i = 1; i < UIEnding::kENDINGS; ++i) {
      if (!c.open[i]) continue;
      EXPECT_EQ(Look(*map->m_EndingSlot[i - 1]), "lit") << "marker " << i;
    }
    GameManager::Instance().Pop<UIEnding>();
  }
}

TEST_F(StoryFixture, AMarkerIsUnlitWithoutAFavorRecordAndKeepsItsLookWithTooLittleFavor) {
  // Character 3 has a record of 10, below the 50 needed, and character 2 has none. They belong to
  // slots 1 and 0.
  SignInAt(3001, 0, R"("FAVOR_DATA": {"3": {"CHAR_CODE": 3, "MIN": 10}})");
  Manager();
  GameManager::Instance().Push<UIEnding>(EpisodeManager::kPREFAB_UI_ENDING);
  UIEnding* map = GameManager::Instance().GetObject<UIEnding>();
  ASSERT_NE(map, nullptr);
  // Proy has no record: unlit. Gon has too little: the template's look (also unlit here).
  EXPECT_FALSE(map->m_EndingSlot[0]->m_SpriteEndingOn->sceneObject().activeSelf());
  EXPECT_TRUE(map->m_EndingSlot[0]->m_SpriteEndingOff->sceneObject().activeSelf());
  EXPECT_FALSE(map->m_EndingSlot[0]->m_LabelEndingOn->sceneObject().activeSelf());
  EXPECT_EQ(Look(*map->m_EndingSlot[1]), "template");
}

TEST_F(StoryFixture, ALockedEndingDoesNothingAndAnOpenOneIsSentThenPlayed) {
  SignInAt(3001);
  EpisodeManager& manager = Manager();
  GameManager::Instance().Push<UIEnding>(EpisodeManager::kPREFAB_UI_ENDING);
  UIEnding* map = GameManager::Instance().GetObject<UIEnding>();
  ASSERT_NE(map, nullptr);
  // Without favor the four character endings are locked, so these clicks must send nothing and
  // leave the map open.
  map->OnClickProy();
  map->OnClickGon();
  map->OnClickJang();
  map->OnClickAaron();
  EXPECT_TRUE(requests->sent.empty());
  EXPECT_TRUE(GameManager::Instance().HasKey<UIEnding>());
  map->OnClickNormal();
  // The one open ending is reported first; the map then gives way to the title card of episode
  // 3001.
  EXPECT_EQ(requests->sent, std::vector<std::string>{"ContinueEpisode(3001)"});
  EXPECT_FALSE(GameManager::Instance().HasKey<UIEnding>());
  EXPECT_EQ(manager.PlayDirection().INDEX, 3001);
  EXPECT_TRUE(GameManager::Instance().HasKey<Farlane::UIEpisodeLogo>());
}

TEST_F(StoryFixture, TheBackKeyLeavesTheMap) {
  SignInAt(3001);
  Manager();
  GameManager::Instance().Push<UIEnding>(EpisodeManager::kPREFAB_UI_ENDING);
  ASSERT_TRUE(GameManager::Instance().HasKey<UIEnding>());
  // Calls the handler directly, so this covers what the map does with the key and not how the key
  // reaches it.
  GameManager::Instance().GetObject<UIEnding>()->OnEscapeEvent();
  EXPECT_FALSE(GameManager::Instance().HasKey<UIEnding>());
}

TEST_F(StoryFixture, TheEndFadeRisesToFullAndCallsBackOnceEvenWithoutDuration) {
  SignInAt(1001);
  Manager();
  UIEpisodeEndingEffect* fade = GameManager::Instance().GetObject<UIEpisodeEndingEffect>();
  ASSERT_NE(fade, nullptr);
  ASSERT_NE(fade->m_Texture, nullptr);
  // The same fade object runs twice, so the second round also shows that UpdateUI takes the alpha
  // back from 1 to 0.
  for (float duration : {1.0f, 0.0f}) {
    SCOPED_TRACE(duration);
    fade->m_Duration = duration;
    int called = 0;
    fade->UpdateUI([&] { ++called; });
    EXPECT_TRUE(fade->sceneObject().activeSelf());
    // Even with a duration of zero the fade starts transparent, and reaches full alpha in the
    // frames that follow.
    EXPECT_EQ(fade->m_Texture->alpha(), 0);
    if (duration > 0) {
      // Sixty frames make a second, so 30 frames of a one-second fade give an alpha near 0.5. The
      // zero duration has no halfway point to check.
      RunFrames(30);
      EXPECT_NEAR(fade->m_Texture->alpha(), 0.5f, 0.05f);
      EXPECT_EQ(called, 0);
    }
    // Together with the 30 frames before, this makes 70, past the 60 that the longer fade needs.
    RunFrames(40);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(fade->m_Texture->alpha(), 1);
    EXPECT_TRUE(fade->sceneObject().activeSelf()) << "the fade stays up until the episode screens go";
    // Further frames at full alpha must not call back again.
    RunFrames(10);
    EXPECT_EQ(called, 1);
  }
}

}  // namespace
