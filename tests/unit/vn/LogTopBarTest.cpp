// The episode's chrome: the top bar's auto-play cycle and exit, and the logo card's looks and
// its end.
#include <gtest/gtest.h>

#include "data/Constants.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIPopUp.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UIEpisodeLogo.h"
#include "vn/stage/UIEpisodeTopBar.h"

namespace {

using namespace Farlane;

// Without a finished ending the cycle is None, Auto, None; with one, FastAuto comes between Auto
// and None. FastAuto leads back to None in both cases.
TEST(AutoPlayCycle, FastAutoOnlyOnceAnEndingIsFinished) {
  struct Case {
    kAUTO from;
    bool ending;
    kAUTO to;
    // The icon belongs to the mode arrived at, not to the one left: from None to Auto gives
    // "icon_auto01".
    const char* icon;
  };
  const Case cases[] = {
      {kAUTO::None, false, kAUTO::Auto, "icon_auto01"},     {kAUTO::Auto, false, kAUTO::None, "icon_auto03"},
      {kAUTO::Auto, true, kAUTO::FastAuto, "icon_auto02"},  {kAUTO::FastAuto, true, kAUTO::None, "icon_auto03"},
      {kAUTO::FastAuto, false, kAUTO::None, "icon_auto03"},
  };
  for (const Case& c : cases) {
    const kAUTO next = UIEpisodeTopBar::NextAuto(c.from, c.ending);
    EXPECT_EQ(next, c.to) << static_cast<int>(c.from) << c.ending;
    EXPECT_EQ(UIEpisodeTopBar::AutoIcon(next, c.ending), c.icon) << static_cast<int>(c.from) << c.ending;
  }
  // The cycle does not lead to FastAuto without a finished ending, but the mode can still be
  // passed in; it then gets the same icon as None.
  EXPECT_EQ(UIEpisodeTopBar::AutoIcon(kAUTO::FastAuto, false), "icon_auto03");
}

// For SPECIAL the scene number decides the background: 202 gives the deviation card and 201 the
// vip card. Only the kinds with level Chapter show a number, as the logo card test below does with
// scene 4.
TEST(EpisodeLogoLooks, ByKindAndSceneNumber) {
  using kLEVEL = EpisodeLogoStyle::kLEVEL;
  struct Case {
    kEPISODE type;
    int scene;
    const char* background;
    kLEVEL level;
    // Red on the 0 to 255 scale, while the style keeps its colour as a fraction: 197 stands for
    // 197/255, about 0.773. The comparison scales back up and allows 0.01 for rounding.
    int red;
  };
  const Case cases[] = {
      {kEPISODE::PROLOG, 1, "image_episode", kLEVEL::Chapter, 197},
      {kEPISODE::MAIN, 3, "image_episode", kLEVEL::Chapter, 197},
      {kEPISODE::CRITICAL, 3, "image_episode_critical", kLEVEL::Hidden, 211},
      {kEPISODE::MEMORY, 3, "image_episode", kLEVEL::Empty, 197},
      {kEPISODE::GIFT, 3, "image_episode", kLEVEL::Empty, 197},
      {kEPISODE::SPECIAL, 202, "image_episode_deviation", kLEVEL::Hidden, 188},
      {kEPISODE::SPECIAL, 201, "image_episode_vip", kLEVEL::Hidden, 193},
      {kEPISODE::ENDING, 9, "image_episode_ending", kLEVEL::Hidden, 238},
  };
  for (const Case& c : cases) {
    const std::optional<EpisodeLogoStyle> style = UIEpisodeLogo::StyleFor(static_cast<int>(c.type), c.scene);
    // The optional is dereferenced right below, so a kind without a style has to end the test
    // here.
    ASSERT_TRUE(style);
    EXPECT_EQ(style->background, c.background) << static_cast<int>(c.type);
    EXPECT_EQ(style->level, c.level) << static_cast<int>(c.type);
    EXPECT_NEAR(style->color.r * 255, c.red, 0.01) << static_cast<int>(c.type);
  }
}

// Gives the top bar a set of callbacks that read and write the fixture's own fields, so a test
// sets the situation in those fields, clicks, and reads the effect from the same place.
class Chrome : public stagetest::StageFixture {
 protected:
  Chrome() {
    PoolManager::Instance().Create<UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
    GameManager::Instance().Push<UIEpisodeTopBar>(Constants::kPREFAB_UI_EPISODE_TOPBAR);
    bar = GameManager::Instance().GetObject<UIEpisodeTopBar>();
    if (!bar) return;
    EpisodeControls controls;
    controls.getAuto = [this] { return autoMode; };
    controls.setAuto = [this](kAUTO m) { autoMode = m; };
    // With no finished ending, OnClickAuto can only switch between None and Auto in these tests.
    controls.hasFinishedEnding = [] { return false; };
    controls.isExitBlocked = [this] { return choiceTimerRuns; };
    controls.stopChoiceTimer = [this] { ++timerStops; };
    controls.showLog = [this] { ++logShown; };
    controls.abandonEpisode = [this] { ++abandoned; };
    bar->SetControls(controls);
  }
  bool PopUpOpen() const {
    for (UIPopUp* p : LiveComponents<UIPopUp>())
      if (p->CacheSceneObject().activeSelf()) return true;
    return false;
  }

  UIEpisodeTopBar* bar = nullptr;
  kAUTO autoMode = kAUTO::None;
  bool choiceTimerRuns = false;
  // Each counts the calls of one callback, so a test can tell a single call from a repeated one.
  int timerStops = 0, logShown = 0, abandoned = 0;
};

// The bar asks getAuto for the current mode and hands the next one to setAuto, so the second click
// starts from the Auto that the first one stored in autoMode.
TEST_F(Chrome, AutoTwiceWithoutAFinishedEndingIsManualAgain) {
  ASSERT_NE(bar, nullptr);
  bar->OnClickAuto();
  EXPECT_EQ(autoMode, kAUTO::Auto);
  EXPECT_EQ(bar->m_SpriteAuto->spriteName(), "icon_auto01");
  bar->OnClickAuto();
  EXPECT_EQ(autoMode, kAUTO::None);
  EXPECT_EQ(bar->m_SpriteAuto->spriteName(), "icon_auto03");
}

TEST_F(Chrome, TheLogPausesAutoPlayAndTheChoiceTimer) {
  ASSERT_NE(bar, nullptr);
  autoMode = kAUTO::Auto;
  bar->OnClickLog();
  EXPECT_EQ(autoMode, kAUTO::None);
  EXPECT_EQ(timerStops, 1);
  EXPECT_EQ(logShown, 1);
}

// A blocked exit must have no side effect at all: no popup and no stopped timer. Once unblocked,
// the click only opens the question; abandoned stays 0 because no popup button is pressed.
TEST_F(Chrome, ExitDoesNothingWhileTheChoiceTimeBarRunsAndElseAsksFirst) {
  ASSERT_NE(bar, nullptr);
  choiceTimerRuns = true;
  bar->OnClickExit();
  EXPECT_FALSE(PopUpOpen());
  EXPECT_EQ(timerStops, 0);

  choiceTimerRuns = false;
  bar->OnClickExit();
  EXPECT_TRUE(PopUpOpen());
  EXPECT_EQ(abandoned, 0);
}

// The notification is a toggle: the first one hides the buttons and a second one brings them back,
// so sending it twice by mistake undoes it.
TEST_F(Chrome, SpecialModeHidesTheLogAndAutoButtons) {
  ASSERT_NE(bar, nullptr);
  bar->Notify(NotifyValue::Of(UIEpisodeTopBar::kNOTIFY::SpecialMode));
  EXPECT_FALSE(bar->m_ObjectLog->activeSelf());
  EXPECT_FALSE(bar->m_ObjectAuto->activeSelf());
  bar->Notify(NotifyValue::Of(UIEpisodeTopBar::kNOTIFY::SpecialMode));
  EXPECT_TRUE(bar->m_ObjectLog->activeSelf());
}

TEST_F(Chrome, TheLogoCardStartsTheEpisodeWhenItsAnimationEnds) {
  GameManager::Instance().Push<UIEpisodeLogo>(Constants::kPREFAB_UI_EPISODE_LOGO);
  UIEpisodeLogo* logo = GameManager::Instance().GetObject<UIEpisodeLogo>();
  ASSERT_NE(logo, nullptr);
  int started = 0;
  logo->SetOnEnd([&] { ++started; });
  DirectionSEQData episode;
  episode.TYPE = static_cast<int>(kEPISODE::MAIN);
  episode.SCENE_NUMBER.CURRENT = 4;
  logo->UpdateUI(episode);
  EXPECT_EQ(logo->m_LabelEpisodeLevel->text(), "4");
  EXPECT_EQ(logo->m_SpriteEpisodeBG->spriteName(), "image_episode");
  // The end is bracketed rather than pinned to a frame: it must come after frame 60 and no later
  // than frame 180, exactly once. By then the card has also removed itself from the GameManager.
  RunFrames(60);
  EXPECT_EQ(started, 0);
  RunFrames(120);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIEpisodeLogo>());
}

}  // namespace
