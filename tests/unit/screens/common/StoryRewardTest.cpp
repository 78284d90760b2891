// The game's own answer to a choice's reward, as the story links it: the item pop-up with the
// amount won, or the favor machine (in its bought look after a paid choice), each calling the
// story on when it closes; and the choice layer makes the item pop-up's pool for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameComposition.h"
#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "screens/common/StoryScreenLinks.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/common/UIItemPopUp.h"
#include "story/EpisodeManager.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UISelect.h"

namespace {

using namespace Farlane;

class StoryReward : public stagetest::StageFixture {
 protected:
  StoryReward() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    PoolManager::Instance().Create<UIFavorDirection>(Constants::kPREFAB_UI_FAVOR_DIRECTION, 1);
    ComposeGame();  // the game's own composition fills the presentation
  }
  ~StoryReward() override {
    if (EpisodeManager::HasInstance()) EpisodeManager::Instance().DisposeObject();
  }
  template <class L>
  L* Shown() {
    for (L* layer : LiveComponents<L>())
      if (layer->sceneObject().activeSelf()) return layer;
    return nullptr;
  }
};

TEST_F(StoryReward, TheChoiceLayerMakesTheItemPopUpPool) {
  GameManager::Instance().Push<UISelect>(Constants::kPREFAB_UI_EPISODE_SELECT);
  EXPECT_TRUE(PoolManager::Instance().HasKey<UIItemPopUp>());
}

TEST_F(StoryReward, EachRewardIsPresentedAndGoesOnWhenItCloses) {
  GameManager::Instance().Push<UISelect>(Constants::kPREFAB_UI_EPISODE_SELECT);
  const StoryScreens& screens = EpisodeManager::Instance().Screens();
  ASSERT_TRUE(screens.presentReward);
  struct Case {
    const char* what;
    VN_REWARD_DATA reward;
    bool purchased;
  };
  const Case cases[] = {
      {"rubies", {1, 304, 5}, false},
      {"favor of one character", {3, 2, 3}, false},
      {"favor after a paid choice", {3, 3, 5}, true},
      {"favor of all", {6, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int closed = 0;
    screens.presentReward(c.reward, c.purchased, [&closed] { ++closed; });
    if (c.reward.TYPE == 1) {
      UIItemPopUp* popUp = Shown<UIItemPopUp>();
      ASSERT_NE(popUp, nullptr) << "no item pop-up";
      ASSERT_NE(popUp->m_LabelQTY, nullptr);
      EXPECT_TRUE(popUp->m_LabelQTY->sceneObject().activeSelf());
      EXPECT_EQ(popUp->m_LabelQTY->text(), "+5");
      popUp->OnClickConfirm();
    } else {
      UIFavorDirection* machine = Shown<UIFavorDirection>();
      ASSERT_NE(machine, nullptr) << "no favor machine";
      EXPECT_EQ(machine->m_SpriteMachine->spriteName(), c.purchased ? "favorMachine_buy" : "favorMachine");
      machine->DisposeObject();
    }
    EXPECT_EQ(closed, 1);
  }
}

}  // namespace
