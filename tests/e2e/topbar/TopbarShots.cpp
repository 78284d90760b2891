// The top bar headless, as a player sees it: over the lobby with its shop and mail buttons and a
// mail waiting, counting a reward of rubies and hints, over the shop it opened, and moved aside
// during an episode next to the episode's own bar. Usage: e2e_topbar_shots OUT_DIR. Exits
// non-zero when a layer cannot be made, a state is not what the step says, or a picture is blank.
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Driver.h"
#include "host/FrameLoop.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UITopbar.h"
#include "screens/lobby/UILobby.h"
#include "screens/shop/UIShop.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/ShotRun.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "vn/stage/UIBackground.h"
#include "vn/stage/UIEpisodeTopBar.h"

namespace {

using namespace Farlane;

using Run = e2e::ShotRun;

// A player in the first chapter, past the lobby's tutorial, with a mail waiting.
constexpr const char* kPLAYER = R"({
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 3, "ENDING_COUNT": 1},
  "TUTORIAL_DATA": [1],
  "ITEM_DATA": {"302": 3, "303": 2, "305": 1500, "304": 40},
  "MAIL": {"7": {"TYPE": 0, "MAIL_ID": 7, "OPEN_DT": 0, "REWARD": [{"ITEM_CODE": 304, "QTY": 10}]}}
})";

void ShootLobby(Run& run, GameManager& game) {
  run.Expect(DataManager::Instance().SetUserData(kPLAYER, kLOGIN_TYPE::Guest), "the player's document");
  // As the title signs the player in and the lobby opens.
  game.Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateTitleTopbar);
  UITopbar* bar = game.GetObject<UITopbar>();
  run.Expect(bar != nullptr, "the top bar");
  if (!bar) return;
  game.Push<UILobby>(Constants::kPREFAB_UI_LOBBY);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  run.Wait(0.5);
  run.Expect(game.HasKey<UILobby>(), "the lobby");
  run.Expect(game.HasKey<UIShop>(), "the lobby opens the shop on entry");
  run.Shot("topbar_over_shop");
  // Closing the shop brings the day's attendance, which goes too.
  game.Pop<UIShop>();
  run.Wait(0.1);
  game.Pop<UIAttendance>();
  run.Wait(0.3);
  run.Expect(bar->m_NewMail->activeInHierarchy(), "the waiting mail is marked");
  run.Expect(bar->m_Label[2]->text() == "1,500", "the gold count");
  run.Shot("topbar_lobby");

  // The reward: 30 rubies and 5 hints; the badges rise and the hint toast shows.
  run.Expect(DataManager::Instance().UpdateUserData(R"({"ITEM_DATA": {"304": 70, "302": 8}})"), "the reward");
  run.Wait(0.5);
  run.Expect(bar->m_Label[3]->text() == "70" && bar->m_Label[0]->text() == "8", "the counts after the reward");
  run.Shot("topbar_reward_hints");
  run.Wait(1.0);
  run.Shot("topbar_reward_rubies");
  run.Wait(2.5);
}

void ShootEpisode(Run& run, GameManager& game) {
  // As the episode play hides the lobby and shows the stage.
  game.Hide<UILobby>();
  game.Hide<UITopbar>();
  game.Notify<UITopbar>(UITopbar::kNOTIFY::HideMail);
  game.Push<UIBackground>(Constants::kPREFAB_UI_EPISODE_BACKGROUND);
  if (UIBackground* stage = game.GetObject<UIBackground>(); stage && stage->m_TextureBG) {
    stage->m_TextureBG->SetTexture(std::string("BG/Room"));
    stage->Show();
  }
  game.Push<UIEpisodeTopBar>(Constants::kPREFAB_UI_EPISODE_TOPBAR);
  game.Show<UITopbar>();
  game.Notify<UITopbar>(UITopbar::kNOTIFY::InEpisode);
  game.Show<UIEpisodeTopBar>();
  run.Wait(0.5);
  run.Expect(game.HasKey<UIEpisodeTopBar>(), "the episode's own bar");
  const UITopbar* bar = game.GetObject<UITopbar>();
  run.Expect(bar && bar->IsInEpisode() && !bar->m_Mail->activeInHierarchy(), "the bar moved aside without its mail");
  run.Shot("topbar_episode");

  // Back in the lobby, as the episode's exit does.
  game.Notify<UITopbar>(UITopbar::kNOTIFY::OutEpisode);
  game.Pop<UIEpisodeTopBar>();
  game.Pop<UIBackground>();
  game.Show<UILobby>();
  game.Notify<UITopbar>(UITopbar::kNOTIFY::ShowMail);
  game.Pop<UIShop>();
  run.Wait(0.3);
  run.Shot("topbar_back_in_lobby");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_topbar_shots OUT_DIR\n");
    return 2;
  }
  auto driver = e2e::SetUpHeadless(argv[1]);
  if (!driver) return 1;
  host::Resources::Main().Mount(GLIMMERHAVEN_GAME_TABLES_DIR);
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    // The frame once the title has signed the player in, with the pools of the bar's toasts
    // and badges.
    e2e::OpenSignedInFrame(world);
    GameManager& game = GameManager::Instance();
    PoolManager& pools = PoolManager::Instance();
    pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
    Run run{*driver, world, argv[1]};
    ShootLobby(run, game);
    ShootEpisode(run, game);
    failures = run.Finish();
  }
  ui::Fonts::CloseAll();
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
