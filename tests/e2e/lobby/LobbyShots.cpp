// The lobby headless, as a player sees it: for a new player, for a player in the middle of the
// first chapter (favor with two characters, a critical choice made, a reward on the next
// episode, a mail and a finished errand waiting), the shop opened from it, and
// the question before quitting. Usage: e2e_lobby_shots OUT_DIR. Exits non-zero when the lobby
// cannot be made, a state is not what the document says, or a picture is blank.
#include <fmt/format.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/Driver.h"
#include "host/FrameLoop.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/clicker/UIClicker.h"
#include "screens/closet/UICloset.h"
#include "screens/hotel/UIHotel.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UIBottom.h"
#include "screens/lobby/UIGameProgrssBar.h"
#include "screens/lobby/UILobby.h"
#include "screens/lobby/UILobbyDirection.h"
#include "screens/shop/UIShop.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/ShotRun.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

using namespace Farlane;

// The episode table of the shots; starting an episode, reports and quitting are only counted,
// so the lobby stays on screen.
class ShotLinks {
 public:
  ShotLinks() : m_Table(DataManager::LoadTable<DirectionSEQData>("DIRECTION_SEQ")) {}
  std::vector<int> played;

  LobbyLinks Links() {
    LobbyLinks l;
    l.PlayEpisode = [this](int index) { played.push_back(index); };
    l.GetEpisodeData = [this](int index) -> const DirectionSEQData* {
      for (const DirectionSEQData& row : m_Table)
        if (row.INDEX == index) return &row;
      return nullptr;
    };
    l.ReqMainEpisodeReward = [](int, const ItemData&, std::function<void()>) {};
    l.ScheduleNotification = [](const std::string&, const std::string&, int, int) {};
    l.CancelNotification = [](int) {};
    l.ClickButton = [](std::string_view) {};
    l.UserLoginStep = [](std::string_view) {};
    l.SavePlayTime = [](bool) {};
    l.Quit = [] {};
    l.ReqQuestUpdate = [](std::function<void()>) {};
    l.ReqMiniGameReward = [](int, int, std::function<void()>) {};
    l.ReqFreeChargeRubies = [](int) {};
    l.ShowOfferwall = [](std::function<void(int)>) {};
    // The shots show the lobby itself: the lobby's tutorial counts as not finished and shows
    // nothing, so no shop comes up on arrival.
    l.IsTutorialFinished = [](kTUTORIAL) { return false; };
    l.PlayTutorial = [](kTUTORIAL) {};
    l.TutorialFinishEvent = [] {};
    l.SetVibration = [](bool) {};
    l.LogEvent = [](std::string_view) {};
    return l;
  }

 private:
  std::vector<DirectionSEQData> m_Table;
};

using Run = e2e::ShotRun;

UILobby* OpenLobby(Run& run, const std::string& document) {
  GameManager& game = GameManager::Instance();
  game.Pop<UIBottom>();
  game.Pop<UIHotel>();
  game.Pop<UILobby>();
  game.Pop<UICloset>();
  game.Pop<UILobbyDirection>();
  game.Pop<UIGameProgrssBar>();
  game.Pop<UIClicker>();
  run.Wait(0.1);
  if (!DataManager::Instance().SetUserData(document, kLOGIN_TYPE::Guest)) return nullptr;
  GameManager::Instance().Push<UILobby>(UILobby::kPREFAB_PATH);
  run.Wait(0.5);
  return GameManager::Instance().GetObject<UILobby>();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_lobby_shots OUT_DIR\n");
    return 2;
  }
  // The game's tables over the built-in resources, and the shots' own episode table over them,
  // so the shots do not change with the story's content.
  auto driver = e2e::SetUpHeadless(argv[1]);
  if (!driver) return 1;
  host::Resources::Main().Mount(GLIMMERHAVEN_GAME_TABLES_DIR);
  host::Resources::Main().Mount(GLIMMERHAVEN_LOBBY_SHOTS_DIR);
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    e2e::OpenSignedInFrame(world);
    Run run{*driver, world, argv[1]};
    ShotLinks shotLinks;
    LobbyLinks::Install(shotLinks.Links());

    UILobby* lobby =
        OpenLobby(run, R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1000, "LAST_INDEX": 0, "PLAYER_NAME": "Mina"}})");
    run.Expect(lobby != nullptr, "the lobby of a new player");
    if (lobby) {
      run.Expect(shotLinks.played == std::vector<int>{1000}, "a new player is sent into the prologue");
      run.Shot("lobby_new_player");
    }

    const std::int64_t now = DataManager::Instance().GetCurrentUTCTime();
    lobby = OpenLobby(run, fmt::format(R"({{
      "PLAYER_EPISODE_DATA": {{"DIRECTION_INDEX": 1003, "PLAYER_NAME": "Mina", "CLEAR_EPISODE_COUNT": 3, "REWARD_COUNT": 0,
                              "CLEAR_CRITICAL": {{"1002": true}}}},
      "FAVOR_DATA": {{"2": {{"CHAR_CODE": 2, "MIN": 45}}, "4": {{"CHAR_CODE": 4, "MIN": 20}}}},
      "MAIL": {{"7": {{"TYPE": 0, "MAIL_ID": 7, "OPEN_DT": 0, "REWARD": [{{"ITEM_CODE": 304, "QTY": 10}}]}}}},
      "LOGIN_DATA": {{"LOGIN_COMPENSATION_DT": 1}},
      "PLAYER_EXPLORE_DATA": {{"IS_EXPLORE": true, "EXPLORE_REDT": {}}}}})",
                                       now - 60'000));
    run.Expect(lobby != nullptr, "the lobby in the first chapter");
    if (lobby) {
      run.Expect(shotLinks.played.size() == 1, "a player in a chapter stays in the lobby");
      run.Expect(lobby->m_ArrayPortrait[0]->spriteName() == "portrait_2_on", "Proy's portrait is lit");
      run.Expect(lobby->m_ArrayPortrait[1]->spriteName() == "portrait_3_off", "Gon's portrait is not lit");
      run.Expect(lobby->m_ObjectEpisodeReward->activeSelf(), "the next main episode shows its reward");
      run.Expect(lobby->m_LabelEpsiodeLevel->text() == "Chapter 1", "the next episode is in chapter 1");
      run.Expect(lobby->m_GambleNew->activeSelf(), "the finished errand is marked");
      run.Expect(lobby->m_ObjectQuest->activeSelf(), "the beginner quest shows");
      run.Shot("lobby_first_chapter");

      lobby->OnClickDropdown();
      run.Wait(0.2);
      run.Expect(lobby->IsDropdownOpen(), "the menu opens");
      run.Shot("lobby_menu");
      lobby->OnClickDropdown();

      // Half a drag to the right: the closet's arrow shows; released, the lobby snaps back.
      lobby->OnDrag(80, 0);
      run.Wait(0.05);
      run.Shot("lobby_drag");
      lobby->OnDragEnd();
      run.Wait(1.0);
      run.Expect(lobby->Mode() == UILobby::kMODE::Lobby, "half a drag snaps back");

      GameManager::Instance().Notify<UIBottom>(UIBottom::kNOTIFY::UpdateUI);
      if (UIBottom* bottom = GameManager::Instance().GetObject<UIBottom>()) bottom->OnClickRight();
      run.Wait(1.5);
      run.Expect(lobby->Mode() == UILobby::kMODE::Hotel, "the bottom bar's right button leads to the hotel");
      run.Shot("lobby_hotel");
      if (UIBottom* bottom = GameManager::Instance().GetObject<UIBottom>()) bottom->OnClickLeft();
      run.Wait(1.5);
      if (UIBottom* bottom = GameManager::Instance().GetObject<UIBottom>()) bottom->OnClickLeft();
      run.Wait(1.5);
      run.Expect(lobby->Mode() == UILobby::kMODE::Closet, "the bottom bar's left button leads to the closet");
      run.Shot("lobby_closet");
      if (UIBottom* bottom = GameManager::Instance().GetObject<UIBottom>()) bottom->OnClickRight();
      run.Wait(1.5);

      lobby->OnClickShop();
      run.Wait(0.3);
      run.Expect(GameManager::Instance().HasKey<UIShop>(), "the shop");
      run.Shot("lobby_shop");
      run.Wait(0.2, true);
      // The shop asks for the day's attendance when it closes: today's reward waits. Nobody is
      // signed in here, so the day's update is not sent and the board can be closed.
      run.Expect(!GameManager::Instance().HasKey<UIShop>(), "the back key closes the shop");
      const UIAttendance* attendance = GameManager::Instance().GetObject<UIAttendance>();
      run.Expect(attendance && attendance->sceneObject().activeSelf(), "closing the shop brings the day's attendance");
      run.Wait(1.0);
      run.Wait(0.2, true);
      run.Expect(attendance && !attendance->sceneObject().activeSelf(), "the back key hides the attendance board");

      run.Wait(0.2, true);
      run.Wait(0.5);
      run.Shot("lobby_quit_question");
    }
    failures = run.Finish();
    LobbyLinks::Install({});
  }
  ui::Fonts::CloseAll();
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
