// The tutorial overlay on the real layer stack, lobby and templates, with a scripted backend:
// the lobby's tutorial step by step (lifted widgets, the step that waits for the episode button,
// the shop after it), the skip and a refused record, the critical tutorial and its one lock, the
// hit test on screens of other shapes, and which kinds count as finished.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "host/Device.h"
#include "host/Files.h"
#include "host/SceneObject.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/character/UICharacterPopup.h"
#include "screens/character/UICharacterSlot.h"
#include "screens/character/UIGiftSlot.h"
#include "screens/explore/UIExplore.h"
#include "screens/hotel/UIHotel.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UILobby.h"
#include "screens/roulette/UIRoulette.h"
#include "screens/shop/UIShop.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/TutorialRules.h"
#include "screens/tutorial/UITutorial.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Template.h"
#include "ui/TouchArea.h"
#include "unit/net/NetFixture.h"

namespace {

using Farlane::GameManager;
using nettest::Result;

constexpr std::string_view kNEW_IN_CHAPTER_ONE =
    R"({"DT": 100, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "CLEAR_EPISODE_COUNT": 3}, "TUTORIAL_DATA": {}})";
constexpr std::string_view kPAST_THE_LOBBY =
    R"({"DT": 100, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1005, "CLEAR_EPISODE_COUNT": 4}, "TUTORIAL_DATA": {"0": 1}})";
constexpr std::int64_t kNOW = 1752000000000;

class Tutorial : public nettest::NetFixture {
 protected:
  Tutorial() {
    const std::filesystem::path share = std::getenv("GLIMMERHAVEN_SHARE");
    MountFolder(share / "generated");
    ui::Fonts::SetFontFile(share / "Fonts" / "NotoSansCJK-Regular.ttc");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    FitScreen(720, 1280);
    for (const char* table : {"TUTORIAL", "GAMBLE_ROULETTE", "GAMBLE_EXPLORE", "ITEM", "GIFT"}) PutShippedTable(table);
    data().Initialization();
    SignInGuest();
    Answer(R"({"ERROR": 0})");
    LobbyLinks links = GameLobbyLinks();
    // The story's manager stands aside: the lobby's episode button only says what it would play.
    links.PlayEpisode = [this](int index) { played.push_back(index); };
    links.GetEpisodeData = [](int) {
      static const DirectionSEQData episode = [] {
        DirectionSEQData e;
        e.INDEX = 1003;
        e.TYPE = static_cast<int>(kEPISODE::MAIN);
        return e;
      }();
      return &episode;
    };
    links.SetVibration = [](bool) {};
    LobbyLinks::Install(std::move(links));
  }
  ~Tutorial() override {
    LobbyLinks::Install({});
    m_Canvas.reset();
    ui::Fonts::CloseAll();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    SDL_Quit();
  }

  // A device screen of that many pixels, with the design fitted to it.
  void FitScreen(int width, int height) {
    m_Canvas.reset();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    m_Canvas = std::make_unique<ui::Canvas>(world, m_Renderer, host::Vec2{720, 1280});
    host::Device::SetScreen(width, height);
    GameManager::Instance().InitDefaultScreenSize(720, 1280);
  }

  void PutShippedTable(const std::string& name) {
    std::string error;
    const std::optional<std::string> rows =
        host::Files::ReadFile(std::filesystem::path(GLIMMERHAVEN_GAME_TABLES_DIR) / ("Scripts/" + name + ".json"), &error);
    EXPECT_TRUE(rows) << error;
    PutTable(name, rows.value_or("[]"));
  }

  void Answer(std::string_view result) { transport().answers["/functions/onUpdateUserData"] = Result(result); }

  UILobby* OpenLobby(std::string_view document) {
    EXPECT_TRUE(data().SetUserData(document, kLOGIN_TYPE::Guest));
    EXPECT_TRUE(data().SetServerData(R"({"DT": )" + std::to_string(kNOW) + "}"));
    TutorialManager::Instance().Initialization();
    GameManager::Instance().Push<UILobby>(UILobby::kPREFAB_PATH);
    RunFrames(1);
    return GameManager::Instance().GetObject<UILobby>();
  }
  static UITutorial* Overlay() { return GameManager::Instance().GetObject<UITutorial>(); }
  static std::string TalkBoxText() { return Overlay()->m_LabelTalkBox->text(); }
  static std::string Text(int n) { return Farlane::TextManager::Instance().GetBundleText(n); }
  static std::string Lifted() {
    const host::SceneObject* target = Overlay()->TargetObject();
    return target ? target->name() : "";
  }
  static bool ShopIsOpen() { return Farlane::GameManager::Instance().HasKey<UIShop>(); }

  // A touch at a design point, through the screen as a player's finger comes.
  void Tap(host::Vec2 design) {
    const host::Vec2 pixel = m_Canvas->UiToPixel(design);
    world.input().PressPointer(pixel);
    RunFrames(1);
    world.input().ReleasePointer(pixel);
    RunFrames(1);
  }
  bool RunUntilOverlayGone() {
    return RunUntil([] { return !GameManager::Instance().HasKey<UITutorial>(); });
  }

  std::size_t SentUpdates() {
    return std::count_if(transport().sent.begin(), transport().sent.end(),
                         [](const standin::CloudRequest& r) { return r.path == "/functions/onUpdateUserData"; });
  }

  // The tutorial packets sent so far, each with the kinds of its TUTORIAL_DATA in a list.
  std::vector<std::string> SentTutorials() {
    std::vector<std::string> sent;
    for (const standin::CloudRequest& r : transport().sent) {
      if (r.path != "/functions/onUpdateUserData") continue;
      const boost::json::object args = boost::json::parse(r.body).as_object().at("data").as_object();
      boost::json::object packet = boost::json::parse(args.at("PACKET").as_string()).as_object();
      if (!packet.contains("TUTORIAL_DATA")) continue;
      // The keys are the clock's, which runs with the frames: the kinds are what counts.
      boost::json::array kinds;
      for (const auto& kind : packet.at("TUTORIAL_DATA").as_object()) kinds.push_back(kind.value());
      packet["TUTORIAL_DATA"] = std::move(kinds);
      sent.push_back(boost::json::serialize(packet));
    }
    return sent;
  }

  std::vector<int> played;

 private:
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::unique_ptr<ui::Canvas> m_Canvas;
};

TEST_F(Tutorial, TheLobbysTutorialLiftsEachButtonWaitsForTheEpisodeButtonAndOpensTheShop) {
  UILobby* lobby = OpenLobby(kNEW_IN_CHAPTER_ONE);
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(Overlay(), nullptr) << "an unfinished lobby tutorial comes up on arrival";
  EXPECT_TRUE(lobby->IsTutorial());
  EXPECT_FALSE(lobby->m_BoxColliderDrag->activeSelf()) << "no dragging away from the tutorial";
  EXPECT_TRUE(Overlay()->m_ObjectSkip->activeSelf());
  EXPECT_EQ(TalkBoxText(), Text(15001));
  EXPECT_EQ(Lifted(), "");

  struct Step {
    int text;
    const char* lifted;
    const char* home;  // the parent the widget goes back to
  };
  const Step steps[] = {
      {15013, "ButtonExplore", "Activities"}, {15014, "ButtonRoulette", "Activities"}, {15002, "EpisodeButton", "m_MoveObject"}};
  host::SceneObject* previous = nullptr;
  std::string previousHome;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.lifted);
    Tap({0, 0});
    EXPECT_EQ(TalkBoxText(), Text(s.text));
    ASSERT_EQ(Lifted(), s.lifted);
    EXPECT_EQ(Overlay()->TargetObject()->parent(), Overlay()->m_ObjectLift) << "it draws above the dim";
    EXPECT_TRUE(Overlay()->m_Mouse->activeSelf());
    if (previous) {
      EXPECT_EQ(previous->parent()->name(), previousHome) << "the widget before went back";
    }
    previous = const_cast<host::SceneObject*>(Overlay()->TargetObject());
    previousHome = s.home;
  }

  // The last step waits for the episode button itself: the dim and the lobby's other buttons do nothing.
  Tap({0, 300});
  Tap({200, -340});
  EXPECT_EQ(TalkBoxText(), Text(15002));
  EXPECT_FALSE(ShopIsOpen());
  Answer(R"({"TUTORIAL_DATA": {"1752000000000": 1}})");
  Tap({0, -75});
  ASSERT_TRUE(RunUntilOverlayGone());
  EXPECT_EQ(SentTutorials(), std::vector<std::string>{R"({"TUTORIAL_DATA":[1]})"});
  EXPECT_TRUE(played.empty()) << "the touch went to the tutorial, not into an episode";
  EXPECT_EQ(previous->parent()->name(), "m_MoveObject");
  EXPECT_FALSE(lobby->IsTutorial());
  EXPECT_TRUE(lobby->m_BoxColliderDrag->activeSelf());
  EXPECT_TRUE(ShopIsOpen()) << "the lobby's tutorial ends in the shop";
}

TEST_F(Tutorial, ASkipThatTheServerRefusesKeepsTheStepAndTheNextOneRecordsAllButTheCriticalOne) {
  UILobby* lobby = OpenLobby(kNEW_IN_CHAPTER_ONE);
  ASSERT_NE(Overlay(), nullptr);
  Tap({0, 0});
  ASSERT_EQ(Lifted(), "ButtonExplore");

  Answer(R"({"ERROR": 5})");
  Overlay()->OnClickSkip();
  RunFrames(4);
  ASSERT_NE(Overlay(), nullptr) << "the overlay stays on its step";
  EXPECT_EQ(Lifted(), "ButtonExplore");
  EXPECT_EQ(OpenPopUpTexts(), std::vector<std::string>{LocalText(70004)});
  EXPECT_TRUE(lobby->IsTutorial());
  EXPECT_FALSE(ShopIsOpen());

  Answer(R"({"TUTORIAL_DATA": {"1": 1, "2": 2, "3": 3, "5": 5, "6": 6}})");
  Overlay()->OnClickSkip();
  ASSERT_TRUE(RunUntilOverlayGone());
  const std::string skip = R"({"TUTORIAL_DATA":[1,2,3,5,6]})";
  EXPECT_EQ(SentTutorials(), (std::vector<std::string>{skip, skip}));
  EXPECT_FALSE(lobby->IsTutorial());
  EXPECT_EQ(GameManager::Instance().GetObject<UILobby>()->m_MoveObject, lobby->m_MoveObject);
  EXPECT_TRUE(ShopIsOpen()) << "skipping the lobby's tutorial opens the shop as finishing it does";
  EXPECT_FALSE(TutorialManager::IsTutorialFinished(kTUTORIAL::Critical));
}

TEST_F(Tutorial, TheCriticalTutorialHasNoSkipLocksTheLobbyOnceAndRecordsItsEpisode) {
  UILobby* lobby = OpenLobby(kPAST_THE_LOBBY);
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_TRUE(ShopIsOpen()) << "a player past the lobby's tutorial gets the shop on arrival";
  GameManager::Instance().Pop<UIShop>();
  GameManager::Instance().Pop<UIAttendance>();

  // Asked twice (the episode button touched again, say): one lock, given back once.
  TutorialManager::Instance().PlayTutorial(kTUTORIAL::Critical);
  TutorialManager::Instance().PlayTutorial(kTUTORIAL::Critical);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(lobby->IsTutorial());
  EXPECT_FALSE(Overlay()->m_ObjectSkip->activeSelf());
  EXPECT_EQ(TalkBoxText(), Text(15007));
  Tap({0, 0});
  EXPECT_EQ(TalkBoxText(), Text(15008));
  Tap({0, 0});
  EXPECT_EQ(Lifted(), "EpisodeButton");

  Answer(R"({"TUTORIAL_DATA": {"2": 4}, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1005, "LAST_INDEX": 1}})");
  Tap({0, -75});
  ASSERT_TRUE(RunUntilOverlayGone());
  EXPECT_EQ(SentTutorials(),
            std::vector<std::string>{R"({"TUTORIAL_DATA":[4],)"
                                     R"("PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":"1005","CHOICE_SELECT":null,"LAST_INDEX":1}})"});
  EXPECT_TRUE(TutorialManager::IsTutorialFinished(kTUTORIAL::Critical));
  EXPECT_FALSE(lobby->IsTutorial()) << "the lock was taken once and given back once";
  EXPECT_FALSE(ShopIsOpen()) << "only the lobby's tutorial leads into the shop";
}

// The lobby's errand and roulette buttons bring up their tutorial over the screen itself: the
// screen opens locked, each step lifts the button it explains, the last step waits for that very
// button (its touch moves the tutorial on and spends nothing), and the end gives the lock back.
TEST_F(Tutorial, TheErrandAndRouletteTutorialsOpenTheirScreenAndLiftTheButtonTheyExplain) {
  struct Case {
    kTUTORIAL kind;
    std::function<void(UILobby&)> open;
    std::function<Farlane::SLayer*()> screen;
    const char* button;
    host::Vec2 at;  // where the button stands on the design screen
    std::array<int, 2> texts;
    std::size_t updates;  // the packets sent in all, the tutorial's record among them
  };
  const Case cases[] = {
      {kTUTORIAL::Explore,
       [](UILobby& lobby) { lobby.OnClickExplore(); },
       [] { return GameManager::Instance().GetObject<UIExplore>(); },
       "m_BtnExplore",
       {150, -410},
       {15009, 15010},
       2},
      {kTUTORIAL::Roulette,
       [](UILobby& lobby) { lobby.OnClickRoulette(); },
       [] { return GameManager::Instance().GetObject<UIRoulette>(); },
       "m_ButtonChip",
       {-150, -340},
       {15011, 15012},
       1},
  };
  // A player with no errand place yet: the errand screen asks the server for its first place
  // as it opens, and the step's button is looked for once the answer is in.
  for (const Case& c : cases) {
    SCOPED_TRACE(host::json::EnumName(c.kind));
    UILobby* lobby = OpenLobby(R"({"DT": 100, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1005, "CLEAR_EPISODE_COUNT": 4},
        "TUTORIAL_DATA": {"0": 1, "1": 4}, "ITEM_DATA": {"305": 500}})");
    ASSERT_NE(lobby, nullptr);
    GameManager::Instance().Pop<UIShop>();
    GameManager::Instance().Pop<UIAttendance>();
    transport().sent.clear();
    c.open(*lobby);
    Farlane::SLayer* screen = c.screen();
    ASSERT_NE(screen, nullptr) << "the tutorial opens the screen it explains";
    ASSERT_NE(Overlay(), nullptr);
    RunFrames(3);
    std::vector<ui::TouchArea*> areas;
    screen->sceneObject().GetComponentsInChildren<ui::TouchArea>(areas);
    const std::string home = screen->sceneObject().name();
    const auto locked = [&areas] {
      return std::count_if(areas.begin(), areas.end(), [](const ui::TouchArea* a) { return !a->enabled(); });
    };
    EXPECT_GT(locked(), 0) << "the screen's buttons are locked while the tutorial explains it";

    for (const int text : c.texts) {
      EXPECT_EQ(TalkBoxText(), Text(text));
      ASSERT_EQ(Lifted(), c.button) << "the step points at its button";
      EXPECT_EQ(Overlay()->TargetObject()->parent(), Overlay()->m_ObjectLift) << "it draws above the dim";
      if (text == c.texts.front()) Tap({0, 300});
    }
    // The last step waits for the button: the dim does nothing, the button moves the tutorial on.
    Tap({0, 300});
    EXPECT_EQ(TalkBoxText(), Text(c.texts.back()));
    Answer(R"({"TUTORIAL_DATA": {"9": )" + std::to_string(static_cast<int>(c.kind)) + "}}");
    Tap(c.at);
    ASSERT_TRUE(RunUntilOverlayGone());
    EXPECT_EQ(SentTutorials(),
              std::vector<std::string>{R"({"TUTORIAL_DATA":[)" + std::to_string(static_cast<int>(c.kind)) + "]}"})
        << "the touch recorded the tutorial";
    EXPECT_EQ(SentUpdates(), c.updates) << "no errand started, no spin bought";
    EXPECT_EQ(c.screen(), screen) << "the screen stays open after its tutorial";
    EXPECT_EQ(locked(), 0) << "the lock is given back once";
    for (const ui::TouchArea* area : areas) {
      const host::SceneObject* o = &area->sceneObject();
      while (o && o != &screen->sceneObject()) o = o->parent();
      EXPECT_NE(o, nullptr) << area->sceneObject().name() << " went back under " << home;
    }
    GameManager::Instance().Pop(screen);
    GameManager::Instance().Pop<UILobby>();
    RunFrames(2);
  }
}

// The hotel's tutorial waits for the hotel to slide into view, lifts its first room, and the
// room's touch opens the character's gift list under the next step, which lifts a gift; the end
// closes the list and gives everything back.
TEST_F(Tutorial, TheHotelsTutorialLiftsARoomWhoseTouchOpensTheGiftListForTheNextStep) {
  UILobby* lobby = OpenLobby(R"({"DT": 100, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1005, "CLEAR_EPISODE_COUNT": 4},
      "TUTORIAL_DATA": {"0": 1, "1": 4}, "ITEM_DATA": {"601": 1}})");
  ASSERT_NE(lobby, nullptr);
  GameManager::Instance().Pop<UIShop>();
  GameManager::Instance().Pop<UIAttendance>();
  const UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>();
  ASSERT_NE(hotel, nullptr);

  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DirectionHotel);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Lifted(), "") << "nothing is lifted while the hotel slides into view";
  ASSERT_TRUE(RunUntil([] { return !Lifted().empty(); }));
  const UICharacterSlot* room = Overlay()->TargetObject()->GetComponent<UICharacterSlot>();
  ASSERT_NE(room, nullptr) << "a room is lifted once the hotel is in view, not " << Lifted();
  const auto inHotel = [hotel](const host::SceneObject& o) {
    for (const host::SceneObject* up = &o; up; up = up->parent())
      if (up == &hotel->sceneObject()) return true;
    return false;
  };
  EXPECT_EQ(TalkBoxText(), Text(15003));
  EXPECT_TRUE(hotel->IsTutorial());

  Tap({0, 300});
  EXPECT_EQ(TalkBoxText(), Text(15003)) << "the step waits for the room";
  Tap({-150, 300});
  const UICharacterPopup* gifts = GameManager::Instance().GetObject<UICharacterPopup>();
  ASSERT_NE(gifts, nullptr) << "the room's touch opens the gift list";
  EXPECT_EQ(gifts->CharCode(), room->GetCharCode());
  EXPECT_TRUE(inHotel(room->sceneObject())) << "the room went back";
  ASSERT_TRUE(RunUntil([] { return !Lifted().empty(); }));
  EXPECT_EQ(TalkBoxText(), Text(15004));
  ASSERT_NE(Overlay()->TargetObject()->GetComponent<UIGiftSlot>(), nullptr) << "the step lifts a gift, not its touch zone";

  Answer(R"({"TUTORIAL_DATA": {"9": 5}})");
  Tap({0, 300});
  ASSERT_TRUE(RunUntilOverlayGone());
  EXPECT_EQ(SentTutorials(), std::vector<std::string>{R"({"TUTORIAL_DATA":[5]})"});
  EXPECT_FALSE(GameManager::Instance().HasKey<UICharacterPopup>()) << "the end of the tutorial closes the gift list";
  EXPECT_FALSE(hotel->IsTutorial());
}

TEST_F(Tutorial, ALiftedWidgetWhoseScreenClosesGoesWithItAndTheOverlayClosesCleanly) {
  ASSERT_NE(OpenLobby(kNEW_IN_CHAPTER_ONE), nullptr);
  Tap({0, 0});
  ASSERT_EQ(Lifted(), "ButtonExplore");
  // As a sign-out closes the screens one by one, the lobby first.
  GameManager::Instance().Pop<UILobby>();
  RunFrames(2);
  GameManager::Instance().Pop<UITutorial>();
  RunFrames(2);
  for (const ui::TouchArea* area : LiveComponents<ui::TouchArea>())
    EXPECT_NE(area->m_Handler, "OnClickExplore") << "the lifted button went with its screen";
}

// On screens that are not 9:16 the design shows with more room on one side; the step's point
// still lands on its widget, and a point over no widget lifts nothing.
TEST_F(Tutorial, TheTargetIsFoundThroughTheScreenFitOnScreensOfEveryShape) {
  PutTable("TUTORIAL", R"([
    {"TYPE": 3, "STRING": 15016, "TARGET": {"EVENT": 0, "X": -250, "Y": -500}},
    {"TYPE": 3, "STRING": 15017, "TARGET": {"EVENT": 0, "X": -270, "Y": 520}},
    {"TYPE": 3, "STRING": 15016, "TARGET": {"EVENT": 1, "X": 0, "Y": 300}}])");
  PutResource("Layers/Targets.json", std::string_view(R"({"name": "Targets", "components": [{"type": "Panel", "m_Depth": 10}],
    "children": [
      {"name": "Left", "position": [-250, -500], "components": [{"type": "TouchArea", "m_Width": 40, "m_Height": 40}]},
      {"name": "Right", "position": [-270, 520], "components": [{"type": "TouchArea", "m_Width": 40, "m_Height": 40}]}]})"));
  struct Screen {
    const char* name;
    int width, height;
  };
  for (const Screen& s : {Screen{"9:16", 720, 1280}, Screen{"9:19.5", 1080, 2340}, Screen{"3:4", 1536, 2048}}) {
    SCOPED_TRACE(s.name);
    FitScreen(s.width, s.height);
    ASSERT_TRUE(data().SetUserData(R"({"DT": 100, "TUTORIAL_DATA": {}})", kLOGIN_TYPE::Guest));
    TutorialManager::Instance().Initialization();
    host::SceneObject* targets = ui::Templates::Instantiate("Layers/Targets", uiRoot());
    ASSERT_NE(targets, nullptr);
    TutorialManager::Instance().PlayTutorial(kTUTORIAL::Special);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Lifted(), "Left");
    Overlay()->OnClickScreen();
    EXPECT_EQ(Lifted(), "Right");
    Overlay()->OnClickScreen();
    EXPECT_EQ(Lifted(), "") << "nothing lies under the point";
    EXPECT_TRUE(Overlay()->m_TalkBox->activeSelf()) << "a step with a target shows its talk box at (0, 0)";
    // With nothing to act on, the step that would wait for an action moves on with a touch.
    Overlay()->OnClickScreen();
    ASSERT_TRUE(RunUntilOverlayGone());
    targets->DestroyImmediate();
  }
}

TEST_F(Tutorial, OnlyDistinctKnownKindsCountAsFinishedAndAllSixSkipTheScript) {
  struct Case {
    const char* document;
    std::size_t lobbySteps;
  };
  const Case cases[] = {
      {R"({"TUTORIAL_DATA": {}})", 4},
      {R"({"TUTORIAL_DATA": [1, 2, 3, 4, 5, 7, 9]})", 4},  // unknown kinds do not count
      {R"({"TUTORIAL_DATA": [1, 2, 3, 4, 5, 6]})", 0},
      {R"({"TUTORIAL_DATA": [6, 5, 4, 3, 2, 1, 8]})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    ASSERT_TRUE(data().SetUserData(c.document, kLOGIN_TYPE::Guest));
    TutorialManager::Instance().Initialization();
    EXPECT_EQ(TutorialManager::Instance().Steps(kTUTORIAL::Lobby).size(), c.lobbySteps);
  }
  EXPECT_EQ(tutorial::FinishedKindCount({1, 1, 1, 1, 1, 1}), 1u);
  EXPECT_EQ(tutorial::FinishedKindCount({0, 7, -1, 4}), 1u);
}

TEST_F(Tutorial, EveryKindPlaysOnceAndAFinishedOneNeverComesUp) {
  for (kTUTORIAL kind :
       {kTUTORIAL::Lobby, kTUTORIAL::Explore, kTUTORIAL::Special, kTUTORIAL::Critical, kTUTORIAL::Hotel, kTUTORIAL::Roulette}) {
    SCOPED_TRACE(host::json::EnumName(kind));
    ASSERT_TRUE(data().SetUserData(R"({"DT": 100, "TUTORIAL_DATA": {}})", kLOGIN_TYPE::Guest));
    TutorialManager::Instance().Initialization();
    const std::size_t steps = TutorialManager::Instance().Steps(kind).size();
    EXPECT_GE(steps, 2u) << "the script has this kind's steps";
    Answer(R"({"TUTORIAL_DATA": {"9": )" + std::to_string(static_cast<int>(kind)) + "}}");
    TutorialManager::Instance().PlayTutorial(kind);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Type(), kind);
    // A step moves on with a touch of the dim, or, when it waits for its screen's action, with
    // that action.
    for (std::size_t i = 0; i < steps && Overlay(); ++i) {
      Overlay()->OnClickScreen();
      if (Overlay()) GameManager::Instance().Notify<UITutorial>(UITutorial::kNOTIFY::FinishEvent);
    }
    ASSERT_TRUE(RunUntilOverlayGone());
    ASSERT_TRUE(TutorialManager::IsTutorialFinished(kind));
    TutorialManager::Instance().PlayTutorial(kind);
    EXPECT_EQ(Overlay(), nullptr) << "a finished kind does not come up again";
  }
}

TEST(TutorialRules, TheHandTurnsByItsDirectionAndTheTalkBoxShowsUnlessItIsAtTheOriginWithoutATarget) {
  struct Hand {
    int direction;
    std::optional<float> rotation;
  };
  for (const Hand& h : {Hand{0, std::nullopt}, Hand{1, -180.f}, Hand{2, 0.f}, Hand{3, -90.f}, Hand{4, 90.f}, Hand{7, 0.f}})
    EXPECT_EQ(tutorial::HandRotation(h.direction), h.rotation) << h.direction;

  struct Box {
    float boxX, boxY, targetX, targetY;
    bool shown;
  };
  for (const Box& b : {Box{0, 0, 0, 0, false}, Box{0, -380, 0, 0, true}, Box{0, 0, 0, -75, true}, Box{1e-6f, 0, 0, 0, false}}) {
    TutorialData step;
    step.TALKBOX = {b.boxX, b.boxY};
    step.TARGET.X = b.targetX;
    step.TARGET.Y = b.targetY;
    EXPECT_EQ(tutorial::ShowsTalkBox(step), b.shown) << b.boxX << ", " << b.boxY << " / " << b.targetX << ", " << b.targetY;
  }
}

}  // namespace
