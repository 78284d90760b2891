// The character screens the story opens without a server round trip, headless, as a player sees
// them: the character dialog as the favor hint and as the store-review request, the illustration
// strip of Proy (obtained with and without replay, and locked, with the locked one's answer), and
// the viewer while it fades, once it shows the illustration with the share reward, and in full
// view. Usage: e2e_character_shots OUT_DIR. Exits non-zero when a layer cannot be made, a state
// is not what the step says, or a picture is blank.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/Driver.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/character/UICharPopUp.h"
#include "screens/illustration/IllustRules.h"
#include "screens/illustration/UIIllustPopup.h"
#include "screens/illustration/UIIllustSlot.h"
#include "story/StoryHooks.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/ShotRun.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"

namespace {

using namespace Farlane;
using Run = e2e::ShotRun;

// Proy's Vip illustration with its episode's choices saved, her Deviance one without them, her
// Ending one; her Memory one not obtained. Her Vip illustration was shared before.
constexpr const char* kPLAYER = R"({
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1010, "PLAYER_NAME": "Mina", "SAVE_SELECT": [{"DIRECTION_INDEX": 2201, "SELECT_INDEX": [1]}]},
  "ILLUST_DATA": {"2": {"01": "Illust/80201", "02": "Illust/80202", "03": "Illust/80203"}},
  "SHARED_TWITTER": {"0": 80201}
})";

UICharPopUp* Dialog() { return PoolManager::Instance().Pop<UICharPopUp>(); }

void ShootDialog(Run& run) {
  const StoryScreens& screens = InstalledStoryScreens();
  screens.showFavorPopUp(4);
  run.Wait(0.5);
  run.Shot("char_dialog_favor_hint");
  run.Wait(0.3, true);

  UICharPopUp* review = Dialog();
  run.Expect(review != nullptr, "the dialog for the review request");
  if (!review) return;
  review->ReviewSetting();
  review->Show();
  run.Wait(0.5);
  run.Expect(review->m_LabelUpButton->text() == TextManager::Instance().GetBundleText(UICharPopUp::kTEXT_REVIEW),
             "the review button");
  run.Shot("char_dialog_review");
  review->OnClickDown();
  run.Wait(0.3);
}

void ShootIllustrations(Run& run, GameManager& game) {
  // The profile's strip, as its owner lays the slots out.
  host::SceneObject* strip = host::World::Main().CreateObject("IllustStrip");
  strip->AddComponent<ui::Panel>()->SetDepth(50);
  std::vector<UIIllustSlot*> slots;
  for (kILLUST kind : illust::kKINDS) {
    UIIllustSlot* slot = PoolManager::Instance().Pop<UIIllustSlot>(&strip->transform());
    run.Expect(slot != nullptr, "an illustration slot");
    if (!slot) return;
    slot->transform().SetLocalPosition({-240.f + 160.f * static_cast<float>(slots.size()), 0, 0});
    slot->UpdateIllust(2, kind, [&game](UIIllustSlot& touched) {
      game.Push<UIIllustPopup>(UIIllustPopup::kPREFAB_PATH);
      if (UIIllustPopup* viewer = game.GetObject<UIIllustPopup>()) viewer->UpdateUI(touched);
    });
    slots.push_back(slot);
  }
  run.Wait(0.3);
  run.Expect(slots[0]->m_ObjectReplay->activeSelf(), "the Vip episode with its choices saved offers replay");
  run.Expect(!slots[1]->m_ObjectReplay->activeSelf(), "the Deviance episode without them does not");
  run.Expect(slots[2]->m_ObjectReplay->activeSelf(), "an obtained Ending always offers replay");
  run.Expect(slots[3]->m_ObjectLock->activeSelf() && !slots[3]->m_ObjectReplay->activeSelf(), "the Memory is locked");
  run.Shot("illust_strip");
  slots[3]->OnClickIllustSlot();
  run.Wait(0.4);
  run.Shot("illust_strip_locked_touch");
  run.Wait(3);

  slots[1]->OnClickIllustSlot();
  UIIllustPopup* viewer = game.GetObject<UIIllustPopup>();
  run.Expect(viewer != nullptr, "the viewer");
  if (!viewer) return;
  run.Wait(0.7);
  run.Expect(viewer->IsFading(), "halfway through the fade");
  run.Wait(0.05, true);
  run.Expect(game.HasKey<UIIllustPopup>(), "the back key waits for the fade");
  run.Shot("illust_viewer_fading");
  run.Wait(1.2);
  run.Expect(!viewer->IsFading() && viewer->m_Buttons->activeSelf(), "the buttons after the fade");
  run.Expect(viewer->m_Reward->activeSelf(), "the Deviance illustration was never shared: the reward shows");
  run.Expect(viewer->TextureName() == "Illust/80202", "the Deviance illustration's picture");
  run.Shot("illust_viewer");
  viewer->OnClickShowMode();
  run.Wait(0.2);
  run.Shot("illust_viewer_full");
  viewer->OnClickBG();
  run.Wait(0.2, true);
  run.Expect(!game.HasKey<UIIllustPopup>(), "the back key closes the viewer");
  for (UIIllustSlot* slot : slots) slot->DisposeObject();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_character_shots OUT_DIR\n");
    return 2;
  }
  auto driver = e2e::SetUpHeadless(argv[1]);
  if (!driver) return 1;
  host::Resources::Main().Mount(GLIMMERHAVEN_GAME_TABLES_DIR);
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    e2e::OpenSignedInFrame(world);
    GameManager& game = GameManager::Instance();
    PoolManager& pools = PoolManager::Instance();
    pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    pools.Create<UICharPopUp>(Constants::kPREFAB_UI_CHAR_POPUP, 1);
    pools.Create<UIIllustSlot>(UIIllustSlot::kPREFAB_PATH, 4);
    Run run{*driver, world, argv[1]};
    run.Expect(DataManager::Instance().SetUserData(kPLAYER, kLOGIN_TYPE::Guest), "the player's document");
    ShootDialog(run);
    ShootIllustrations(run, game);
    failures = run.Finish();
  }
  ui::Fonts::CloseAll();
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
