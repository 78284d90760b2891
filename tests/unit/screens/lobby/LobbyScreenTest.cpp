// The lobby on the real layer stack and its templates: what it shows for a document, which
// activity each button opens, the episode it starts, the rewards it claims, what comes up on
// arrival, the drag between its panels, the reminders it schedules and the question before
// quitting. The managers behind it are stood in for by a recorder of what the lobby asked.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/PreferenceManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/ComponentRegistry.h"
#include "host/Files.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/closet/UICloset.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/explore/UIExplore.h"
#include "screens/hotel/UIHotel.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UIBottom.h"
#include "screens/lobby/UIGameProgrssBar.h"
#include "screens/lobby/UILobby.h"
#include "screens/lobby/UILobbyDirection.h"
#include "screens/notice/NoticeRules.h"
#include "screens/notice/UINotice.h"
#include "screens/profile/UIProfilePopup.h"
#include "screens/roulette/UIRoulette.h"
#include "screens/shop/UIEventSlot.h"
#include "screens/shop/UIShop.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/UITutorial.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"

namespace standin {
// Stands in for the profile pop-up: the lobby knows it only by its class name.
class UIProfilePopup : public Farlane::SLayer {};
HOST_COMPONENT_NAMED(UIProfilePopup, "LobbyTestProfilePopup")
}  // namespace standin

namespace {

using namespace Farlane;

struct Recorder {
  struct Scheduled {
    std::string title, text;
    int id, seconds;
  };
  std::map<int, DirectionSEQData> episodes;
  std::vector<int> played;
  std::vector<std::pair<int, ItemData>> rewardRequests;
  std::function<void()> rewardAnswer;
  std::vector<Scheduled> scheduled;
  std::vector<int> cancelled;
  std::vector<std::string> clicks, steps;
  std::vector<bool> playTimeSaves;
  int quits = 0;
  std::vector<kTUTORIAL> finishedTutorials, playedTutorials;
  int tutorialTouches = 0;
  std::function<void()> questAnswer;
  int questRequests = 0;
  std::vector<std::pair<int, int>> miniGameRequests;
  std::function<void()> miniGameAnswer;
  std::function<void(int)> offerwallReward;
  std::vector<int> freeRubies;
  std::vector<std::string> events;
  std::vector<bool> vibration;

  // Links that record what the lobby asked.
  LobbyLinks Links() {
    LobbyLinks l;
    l.PlayEpisode = [this](int index) { played.push_back(index); };
    l.GetEpisodeData = [this](int index) -> const DirectionSEQData* {
      auto it = episodes.find(index);
      return it == episodes.end() ? nullptr : &it->second;
    };
    l.ReqMainEpisodeReward = [this](int count, const ItemData& reward, std::function<void()> cb) {
      rewardRequests.emplace_back(count, reward);
      rewardAnswer = std::move(cb);
    };
    l.ScheduleNotification = [this](const std::string& title, const std::string& text, int id, int seconds) {
      scheduled.push_back({title, text, id, seconds});
    };
    l.CancelNotification = [this](int id) { cancelled.push_back(id); };
    l.ClickButton = [this](std::string_view b) { clicks.emplace_back(b); };
    l.UserLoginStep = [this](std::string_view s) { steps.emplace_back(s); };
    l.SavePlayTime = [this](bool f) { playTimeSaves.push_back(f); };
    l.Quit = [this] { ++quits; };
    l.ReqQuestUpdate = [this](std::function<void()> cb) {
      ++questRequests;
      questAnswer = std::move(cb);
    };
    l.ReqMiniGameReward = [this](int itemCode, int qty, std::function<void()> cb) {
      miniGameRequests.emplace_back(itemCode, qty);
      miniGameAnswer = std::move(cb);
    };
    l.ReqFreeChargeRubies = [this](int qty) { freeRubies.push_back(qty); };
    l.ShowOfferwall = [this](std::function<void(int)> reward) { offerwallReward = std::move(reward); };
    l.IsTutorialFinished = [this](kTUTORIAL kind) {
      return std::find(finishedTutorials.begin(), finishedTutorials.end(), kind) != finishedTutorials.end();
    };
    l.PlayTutorial = [this](kTUTORIAL kind) { playedTutorials.push_back(kind); };
    l.TutorialFinishEvent = [this] { ++tutorialTouches; };
    l.SetVibration = [this](bool on) { vibration.push_back(on); };
    l.LogEvent = [this](std::string_view name) { events.emplace_back(name); };
    return l;
  }
};

// Fills only the index, the type and the chapter number; the other fields keep their defaults. A
// chapter of 2 is what the episode button shows as Chapter 2.
DirectionSEQData Episode(int index, kEPISODE type, int chapter) {
  DirectionSEQData e;
  e.INDEX = index;
  e.TYPE = static_cast<int>(type);
  e.SCENE_NUMBER.CURRENT = chapter;
  return e;
}

// A player at main episode 1003 with 4 episodes cleared, one reward already taken and critical
// episode 1002 cleared. Characters 2 and 4 have favor data while 3 and 5 have none, and the zero
// login value means that no attendance reward waits.
constexpr const char* kMID_CHAPTER = R"({
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "LAST_INDEX": 0, "CLEAR_EPISODE_COUNT": 4, "REWARD_COUNT": 1,
                          "CLEAR_CRITICAL": {"1002": true}},
  "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 30}, "4": {"CHAR_CODE": 4, "MIN": 12}},
  "MAIL": {},
  "LOGIN_DATA": {"LOGIN_COMPENSATION_DT": 0}
})";

class Lobby : public stagetest::StageFixture {
 protected:
  Lobby() {
    const std::filesystem::path share = std::getenv("GLIMMERHAVEN_SHARE");
    MountFolder(share / "generated");
    PutResource("Scripts/VALUE.json",
                std::string_view(R"([{"INDEX": 7007, "VALUE": 20}, {"INDEX": 7008, "VALUE": 5}, {"INDEX": 7009, "VALUE": 10},
                    {"INDEX": 7010, "VALUE": 15}, {"INDEX": 7011, "VALUE": 30}, {"INDEX": 7012, "VALUE": 500}])"));
    PutResource("Scripts/FAVOR.json", std::string_view(R"([{"CHAR_CODE": 2, "MAX": 100}, {"CHAR_CODE": 4, "MAX": 100}])"));
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
    PoolManager::Instance().Create<UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
    m_Recorder = std::make_unique<Recorder>();
    recorder = m_Recorder.get();
    recorder->episodes = {{1000, Episode(1000, kEPISODE::PROLOG, 0)},
                          {1003, Episode(1003, kEPISODE::MAIN, 2)},
                          {1004, Episode(1004, kEPISODE::CRITICAL, 2)}};
    LobbyLinks::Install(recorder->Links());
  }
  ~Lobby() override { LobbyLinks::Install({}); }

  UILobby* Open(const char* document) {
    EXPECT_TRUE(DataManager::Instance().SetUserData(document, kLOGIN_TYPE::Guest));
    GameManager::Instance().Push<UILobby>(UILobby::kPREFAB_PATH);
    return GameManager::Instance().GetObject<UILobby>();
  }
  static UIGameProgrssBar* Progress() { return GameManager::Instance().GetObject<UIGameProgrssBar>(); }
  static UIBottom* Bottom() { return GameManager::Instance().GetObject<UIBottom>(); }
  static UILobbyDirection* Arrows() { return GameManager::Instance().GetObject<UILobbyDirection>(); }
  static float MoveX(const UILobby& lobby) { return lobby.m_MoveObject->transform().localPosition().x; }
  bool Shows(host::SceneObject* object) const { return object && object->activeInHierarchy(); }
  static bool ShopOpen() { return GameManager::Instance().HasKey<UIShop>(); }
  UIPopUp* OpenPopUp() const {
    for (UIPopUp* p : LiveComponents<UIPopUp>())
      if (p->CacheSceneObject().activeSelf()) return p;
    return nullptr;
  }
  void PressBack() {
    world.input().backDown = true;
    RunFrames(1);
  }

  std::unique_ptr<Recorder> m_Recorder;
  Recorder* recorder = nullptr;
};

TEST_F(Lobby, ANewPlayerGoesStraightIntoThePrologue) {
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1000, "LAST_INDEX": 0}})");
  ASSERT_NE(lobby, nullptr);
  // The recorder only notes the start and loads no episode, so the lobby stays up and its look for
  // a new player can be checked below.
  EXPECT_EQ(recorder->played, std::vector<int>{1000});
  EXPECT_EQ(recorder->steps, (std::vector<std::string>{"lobby", "prologue_2_start"}));
  EXPECT_EQ(recorder->cancelled, (std::vector<int>{0, 1})) << "both reminders are cancelled on arrival";
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Lobby);
  for (ui::Sprite* portrait : lobby->m_ArrayPortrait) EXPECT_TRUE(portrait->spriteName().ends_with("_off"));
  EXPECT_FALSE(lobby->m_ObjectEpisodeReward->activeSelf()) << "the prologue carries no reward";
  EXPECT_EQ(lobby->m_LabelEpsiodeLevel->text(), "Prologue");
}

TEST_F(Lobby, APlayerInTheFirstChapterSeesProgressCharactersAndTheNextEpisode) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(recorder->played.empty()) << "only a new player is sent into an episode";
  EXPECT_EQ(recorder->steps, (std::vector<std::string>{"lobby", "tutorial_start"}));
  EXPECT_EQ(recorder->playedTutorials, std::vector<kTUTORIAL>{kTUTORIAL::Lobby}) << "the lobby's tutorial is not done yet";

  EXPECT_TRUE(lobby->m_ObjectNomalLabel->activeSelf());
  EXPECT_EQ(lobby->m_LabelEpsiodeLevel->text(), "Chapter 2");
  EXPECT_EQ(lobby->m_SpriteEpisodeBG->spriteName(), "bt_main");
  ASSERT_TRUE(lobby->m_ObjectEpisodeReward->activeSelf());
  // REWARD_COUNT is 1 and counts from zero, so the badge shows the second reward.
  EXPECT_EQ(lobby->m_SpriteEpisodeReward->spriteName(), "305") << "the second reward of the cycle is gold";
  EXPECT_EQ(lobby->m_LabelEpisodeReward->text(), "500");
  EXPECT_LE(lobby->m_SpriteEpisodeReward->m_Width, lobby->m_EpisodeRewardMaxSize);

  const std::vector<std::string> portraits{"portrait_2_on", "portrait_3_off", "portrait_4_on", "portrait_5_off"};
  for (std::size_t i = 0; i < portraits.size(); ++i) EXPECT_EQ(lobby->m_ArrayPortrait[i]->spriteName(), portraits[i]);
  // Character 2 has 30 of the 100 in the favor table, which fills 0.3. The next slot is character
  // 3, who has no favor data and stays at 0.
  EXPECT_FLOAT_EQ(lobby->m_ArrayFavorFill[0]->m_FillAmount, 0.3f);
  EXPECT_FLOAT_EQ(lobby->m_ArrayFavorFill[1]->m_FillAmount, 0.f);

  UIGameProgrssBar* progress = Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->m_LabelProgress->text(), "Story 4 / 20");
  // The bar's width is cut to a whole number, so the expected value is cut the same way: a base
  // width of 333 at 4 of 20 gives 66, not 66.6.
  EXPECT_FLOAT_EQ(progress->m_CurrentProgressBar->m_Width, static_cast<float>(static_cast<int>(progress->m_BaseWidth * 4 / 20)));
  ASSERT_EQ(progress->m_CriticalMark.size(), 3u);
  EXPECT_EQ(progress->m_CriticalMark[0].m_SpriteBG->spriteName(), "box_progress_white");
  // The cleared episode in CLEAR_CRITICAL lights the first mark and leaves the second one dark.
  EXPECT_TRUE(progress->m_CriticalMark[0].m_SpriteMark->sceneObject().activeSelf());
  EXPECT_FALSE(progress->m_CriticalMark[1].m_SpriteMark->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(progress->m_CriticalMark[1].m_PosPoint->transform().localPosition().x, 0) << "episode 10 of 20: the middle";
  EXPECT_TRUE(progress->sceneObject().transform().parent() == &lobby->m_MoveObject->transform())
      << "the progress bar scrolls with the lobby";
}

TEST_F(Lobby, TheEpisodeButtonTakesTheLookOfACriticalEpisodeAndDropsTheBadge) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  // Writing to the document directly tells nobody, so the test has to call UpdateEpisodeButton
  // itself.
  DataManager::Instance().GetUserData()->PLAYER_EPISODE_DATA.DIRECTION_INDEX = 1004;
  lobby->UpdateEpisodeButton();
  EXPECT_FALSE(lobby->m_ObjectNomalLabel->activeSelf());
  EXPECT_TRUE(lobby->m_LabelEpisode->sceneObject().activeSelf());
  EXPECT_EQ(lobby->m_LabelEpisode->text(), TextManager::Instance().GetBundleText(10008));
  EXPECT_EQ(lobby->m_SpriteEpisodeBG->spriteName(), "bt_main_critical");
  EXPECT_FALSE(lobby->m_ObjectEpisodeReward->activeSelf());
}

TEST_F(Lobby, TheEpisodeButtonStartsThePlayersCurrentEpisode) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  lobby->OnClickEpisode();
  EXPECT_EQ(recorder->played, std::vector<int>{1003});
  EXPECT_EQ(recorder->clicks, std::vector<std::string>{"episode"});
}

TEST_F(Lobby, TheProfileButtonOpensTheProfileWhichTheBackKeyCloses) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  // Closing the shop brings the attendance board up; ticked not to open by itself, it stays
  // hidden and leaves the back key to the profile.
  PreferenceManager::Instance().SaveInt(UIAttendance::kOPEN::OPEN, 1);
  GameManager::Instance().Pop<UIShop>();
  lobby->OnClickProfile();
  EXPECT_TRUE(GameManager::Instance().HasKey<UIProfilePopup>());
  EXPECT_EQ(recorder->clicks.back(), "profile");
  PressBack();
  EXPECT_FALSE(GameManager::Instance().HasKey<UIProfilePopup>());
  EXPECT_TRUE(GameManager::Instance().HasKey<UILobby>()) << "closing the profile leaves the lobby";
  EXPECT_EQ(OpenPopUp(), nullptr) << "the back key closed the profile, not the lobby";
}

TEST_F(Lobby, TheShopButtonOpensTheShopOnItsPackagesWhichTheBackKeyCloses) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  lobby->OnClickShop();
  const UIShop* shop = GameManager::Instance().GetObject<UIShop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Tab(), kTAB::Package);
  EXPECT_EQ(recorder->clicks.back(), "store");
  PressBack();
  EXPECT_FALSE(ShopOpen());
  EXPECT_TRUE(GameManager::Instance().HasKey<UILobby>()) << "closing the shop leaves the lobby";
}

TEST_F(Lobby, TheRouletteAndExploreButtonsOpenTheirScreensWhichTheBackKeyCloses) {
  PutResource("Scripts/GAMBLE_ROULETTE.json", std::string_view(R"([{"ITEM_CODE": 305, "QTY": 50, "PROB": 1},
      {"ITEM_CODE": 305, "QTY": 50, "PROB": 1}, {"ITEM_CODE": 305, "QTY": 50, "PROB": 1}, {"ITEM_CODE": 305, "QTY": 50, "PROB": 1},
      {"ITEM_CODE": 305, "QTY": 50, "PROB": 1}, {"ITEM_CODE": 305, "QTY": 50, "PROB": 1}, {"ITEM_CODE": 305, "QTY": 50, "PROB": 1},
      {"ITEM_CODE": 305, "QTY": 50, "PROB": 1}, {"ITEM_CODE": 305, "QTY": 50, "PROB": 1}, {"ITEM_CODE": 305, "QTY": 50, "PROB": 1},
      {"ITEM_CODE": 305, "QTY": 50, "PROB": 1}, {"ITEM_CODE": 304, "QTY": 5, "PROB": 1}])"));
  PutResource("Scripts/GAMBLE_EXPLORE.json",
              std::string_view(R"([{"INDEX": 3101, "PLATE_NUM": 1, "REWARD": [{"ITEM_CODE": 305, "QTY": 100, "PROB": 1}]}])"));
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  GameManager& game = GameManager::Instance();
  lobby->OnClickRoulette();
  EXPECT_TRUE(game.HasKey<UIRoulette>());
  EXPECT_EQ(recorder->clicks.back(), "roulette");
  PressBack();
  EXPECT_FALSE(game.HasKey<UIRoulette>());
  lobby->OnClickExplore();
  EXPECT_TRUE(game.HasKey<UIExplore>());
  EXPECT_EQ(recorder->clicks.back(), "cookie");
  PressBack();
  EXPECT_FALSE(game.HasKey<UIExplore>());
  EXPECT_TRUE(game.HasKey<UILobby>()) << "closing the activity leaves the lobby";
  EXPECT_EQ(OpenPopUp(), nullptr) << "the back key closed the activity, not the lobby";
}

TEST_F(Lobby, NoticesStayClosedInAReviewBuild) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(DataManager::Instance().SetServerData(
      fmt::format(R"({{"PLATFORM_DATA": {{"REVIEW_VERSION": {}}}}})", Constants::kVERSION_CODE)));
  ASSERT_TRUE(DataManager::Instance().IsReviewVersion());
  lobby->OnClickNotice();
  EXPECT_FALSE(GameManager::Instance().HasKey<Farlane::UINotice>());
}

TEST_F(Lobby, APendingRewardIsClaimedOnReturnAndShownOnceTheServerAnswers) {
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "IS_EPISODE_REWARD": true, "REWARD_COUNT": 2}})");
  ASSERT_NE(lobby, nullptr);
  lobby->Hide();
  lobby->Show();
  lobby->Show();
  ASSERT_EQ(recorder->rewardRequests.size(), 1u) << "one claim while the first is in flight";
  EXPECT_EQ(recorder->rewardRequests[0].first, 2);
  EXPECT_EQ(recorder->rewardRequests[0].second, ItemData(304, 0)) << "the third reward of the cycle is rubies";
  EXPECT_EQ(CountLive<UIItemPopUp>(), 0u) << "nothing is shown before the answer";

  // The answer was merged: the reward is no longer pending and the badge moves on.
  ASSERT_TRUE(
      DataManager::Instance().UpdateUserData(R"({"PLAYER_EPISODE_DATA": {"IS_EPISODE_REWARD": false, "REWARD_COUNT": 3}})"));
  recorder->rewardAnswer();
  std::vector<UIItemPopUp*> shown;
  for (UIItemPopUp* p : LiveComponents<UIItemPopUp>())
    if (p->CacheSceneObject().activeSelf()) shown.push_back(p);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->m_Sprite->spriteName(), "304");
  EXPECT_EQ(lobby->m_SpriteEpisodeReward->spriteName(), "305");
  lobby->Hide();
  lobby->Show();
  EXPECT_EQ(recorder->rewardRequests.size(), 1u) << "a claimed reward is not asked for again";
}

TEST_F(Lobby, AnAnswerThatComesAfterTheLobbyClosedIsDropped) {
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "IS_EPISODE_REWARD": true}})");
  ASSERT_NE(lobby, nullptr);
  lobby->Show();
  ASSERT_TRUE(recorder->rewardAnswer);
  GameManager::Instance().Pop<UILobby>();  // the player signed out meanwhile
  // The frame completes the removal, so the callback called next finds no lobby. It must notice
  // that and show nothing, not even the reward's pop-up.
  RunFrames(1);
  recorder->rewardAnswer();
  EXPECT_EQ(CountLive<UIItemPopUp>(), 0u);
}

TEST_F(Lobby, AFailedClaimIsAskedForAgainOnTheNextReturn) {
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "IS_EPISODE_REWARD": true}})");
  ASSERT_NE(lobby, nullptr);
  lobby->Show();
  // Hiding is what ends the wait for an answer. Two Shows in a row send one request, but with a
  // Hide between them the pending reward is asked for again.
  lobby->Hide();  // the request failed: no answer came; the player plays on
  lobby->Show();
  EXPECT_EQ(recorder->rewardRequests.size(), 2u);
}

TEST_F(Lobby, LosingFocusSchedulesTheRemindersAndRegainingItCancelsThem) {
  const std::int64_t now = DataManager::Instance().GetCurrentUTCTime();
  // The errand ends 90.5 seconds from now, in milliseconds. The string is kept in a variable
  // because Open takes a plain pointer that must stay valid during the call.
  const std::string document = fmt::format(
      R"({{"PLAYER_EPISODE_DATA": {{"DIRECTION_INDEX": 1003}}, "PLAYER_EXPLORE_DATA": {{"IS_EXPLORE": true, "EXPLORE_REDT": {}}}}})",
      now + 90'500);
  UILobby* lobby = Open(document.c_str());
  ASSERT_NE(lobby, nullptr);
  // Arrival has already cancelled both reminders; clearing leaves only what regaining the focus
  // does.
  recorder->cancelled.clear();
  world.input().focusChanges = {false};
  RunFrames(1);
  ASSERT_EQ(recorder->scheduled.size(), 2u);
  EXPECT_EQ(recorder->scheduled[0].id, 0);
  // The remaining time is taken from the running clock a little later and cut to whole seconds, so
  // one second of leeway is allowed.
  EXPECT_NEAR(recorder->scheduled[0].seconds, 90, 1);
  EXPECT_EQ(recorder->scheduled[0].title, TextManager::Instance().GetBundleText(19999));
  EXPECT_EQ(recorder->scheduled[0].text, TextManager::Instance().GetBundleText(20000));
  EXPECT_FALSE(recorder->scheduled[0].text.empty());
  EXPECT_EQ(recorder->scheduled[1].id, 1);
  // Three days: 3 times 24 times 3600 seconds.
  EXPECT_EQ(recorder->scheduled[1].seconds, 259200);
  EXPECT_EQ(recorder->scheduled[1].text, TextManager::Instance().GetBundleText(20001));
  world.input().focusChanges = {true};
  RunFrames(1);
  EXPECT_EQ(recorder->cancelled, (std::vector<int>{0, 1}));

  // Once the lobby is gone its reminders are no longer its business.
  GameManager::Instance().Pop<UILobby>();
  RunFrames(1);
  // The two reminders from the first loss of focus are still listed and have to go, or the check
  // for none would fail.
  recorder->scheduled.clear();
  world.input().focusChanges = {false};
  RunFrames(1);
  EXPECT_TRUE(recorder->scheduled.empty());
}

TEST_F(Lobby, TheTutorialsKnowWhatIsFinishedAndReadTheirStepsUnlessEveryOneIs) {
  PutResource("Scripts/TUTORIAL.json",
              std::string_view(R"([{"TYPE": 1, "STRING": 15001}, {"TYPE": 2, "STRING": 15009}, {"TYPE": 1, "STRING": 15002}])"));
  struct Case {
    const char* document;
    bool lobbyFinished;
    std::size_t lobbySteps;
  };
  for (const Case& c : {Case{R"({"TUTORIAL_DATA": {}})", false, 2u}, Case{R"({"TUTORIAL_DATA": {"10": 1}})", true, 2u},
                        Case{R"({"TUTORIAL_DATA": {"1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "6": 6}})", true, 0u}}) {
    SCOPED_TRACE(c.document);
    ASSERT_TRUE(DataManager::Instance().SetUserData(c.document, kLOGIN_TYPE::Guest));
    TutorialManager& tutorials = TutorialManager::Instance();
    tutorials.Initialization();
    EXPECT_EQ(TutorialManager::IsTutorialFinished(kTUTORIAL::Lobby), c.lobbyFinished);
    EXPECT_FALSE(TutorialManager::IsTutorialFinished(kTUTORIAL::Explore) && c.lobbySteps > 0);
    EXPECT_EQ(tutorials.Steps(kTUTORIAL::Lobby).size(), c.lobbySteps);
    tutorials.PlayTutorial(kTUTORIAL::Lobby);
    EXPECT_EQ(GameManager::Instance().HasKey<UITutorial>(), !c.lobbyFinished) << "an unfinished tutorial opens its overlay";
    GameManager::Instance().Pop<UITutorial>();
  }
}

TEST_F(Lobby, TheBackKeyClosesTheMenuAndLeavesThePanelsBeforeItAsksToQuit) {
  struct Case {
    const char* what;
    void (*before)(UILobby&);
    UILobby::kMODE modeAfter;
  };
  const Case cases[] = {
      {"the open menu", [](UILobby& l) { l.OnClickDropdown(); }, UILobby::kMODE::Lobby},
      {"the closet", [](UILobby&) { GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DirectionCloset); },
       UILobby::kMODE::Lobby},
      {"the hotel", [](UILobby&) { GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DirectionHotel); },
       UILobby::kMODE::Lobby},
  };
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before(*lobby);
    RunFrames(60);
    PressBack();
    RunFrames(60);
    EXPECT_EQ(OpenPopUp(), nullptr) << "no question about quitting";
    EXPECT_FALSE(lobby->IsDropdownOpen());
    EXPECT_EQ(lobby->Mode(), c.modeAfter);
  }
  EXPECT_EQ(recorder->quits, 0);
}

TEST_F(Lobby, TheBackKeyAsksBeforeQuittingAndQuittingSchedulesTheReminders) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  PressBack();
  UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  ASSERT_EQ(popUp->Buttons().size(), 2u);
  // The first button stays and the second quits. The pop-up is fetched again after the next back
  // press, since this one closes here.
  popUp->Buttons()[0]->OnTouchButton();  // stay
  EXPECT_EQ(recorder->quits, 0);
  EXPECT_EQ(OpenPopUp(), nullptr);

  PressBack();
  popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  popUp->Buttons()[1]->OnTouchButton();  // quit
  EXPECT_EQ(recorder->quits, 1);
  EXPECT_EQ(recorder->playTimeSaves, std::vector<bool>{false});
  // This document has no explore data, so the errand's reminder with id 0 is left out and only id
  // 1 remains.
  ASSERT_EQ(recorder->scheduled.size(), 1u) << "no errand runs: only the three-day reminder";
  EXPECT_EQ(recorder->scheduled[0].id, 1);
}

TEST_F(Lobby, MarksFollowTheAttendanceRewardAndTheProfileNotifications) {
  // A nonzero LOGIN_COMPENSATION_DT means that the day's reward still waits, and 0 that there is
  // none; the attendance mark follows this value.
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "LOGIN_DATA": {"LOGIN_COMPENSATION_DT": 1}})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->m_ObjectAttendanceNewMark->activeSelf());
  EXPECT_FALSE(lobby->m_SpriteProfileNewMark->activeSelf());
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::ProfileNewMarkOn);
  EXPECT_TRUE(lobby->m_SpriteProfileNewMark->activeSelf());
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::ProfileNewMarkOff);
  EXPECT_FALSE(lobby->m_SpriteProfileNewMark->activeSelf());

  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"LOGIN_DATA": {"LOGIN_COMPENSATION_DT": 0}})"));
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckLoginCompensation);
  EXPECT_FALSE(lobby->m_ObjectAttendanceNewMark->activeSelf());
}

TEST_F(Lobby, TheExploreMarkFollowsTheErrandWithinASecond) {
  const std::int64_t now = DataManager::Instance().GetCurrentUTCTime();
  const std::string document = fmt::format(
      R"({{"PLAYER_EPISODE_DATA": {{"DIRECTION_INDEX": 1003}}, "PLAYER_EXPLORE_DATA": {{"IS_EXPLORE": true, "EXPLORE_REDT": {}}}}})",
      now + 3'600'000);
  UILobby* lobby = Open(document.c_str());
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(lobby->m_GambleNew->activeSelf());
  // The errand was finished early elsewhere: the mark shows within a second, unasked.
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(
      fmt::format(R"({{"PLAYER_EXPLORE_DATA": {{"IS_EXPLORE": true, "EXPLORE_REDT": {}}}}})", now - 1000)));
  // 30 frames are half a second and the next 40 bring the total to 70, past the one-second check.
  // No notification is sent in between, so only the lobby's own timer can light the mark.
  RunFrames(30);
  EXPECT_FALSE(lobby->m_GambleNew->activeSelf()) << "checked once a second, not every frame";
  RunFrames(40);
  EXPECT_TRUE(lobby->m_GambleNew->activeSelf());
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"PLAYER_EXPLORE_DATA": {"IS_EXPLORE": false}})"));
  // Here the notification is sent, so the mark goes out at once without a wait for the next check.
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckExploreSuccess);
  EXPECT_FALSE(lobby->m_GambleNew->activeSelf());
}

TEST_F(Lobby, AnotherAccountSeesNoneOfThePreviousAccountsLitPortraits) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  GameManager::Instance().Pop<UILobby>();
  RunFrames(1);
  lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}})");
  ASSERT_NE(lobby, nullptr);
  for (ui::Sprite* portrait : lobby->m_ArrayPortrait)
    EXPECT_TRUE(portrait->spriteName().ends_with("_off")) << portrait->spriteName();
  for (ui::Sprite* fill : lobby->m_ArrayFavorFill) EXPECT_FLOAT_EQ(fill->m_FillAmount, 0.f);
}

// --- Arrival: the prologue, the lobby's tutorial or the shop, then the day's attendance ---

TEST_F(Lobby, ArrivalOpensTheShopOnceTheLobbysTutorialIsDoneAndTheShopAsksForTheDaysAttendance) {
  recorder->finishedTutorials = {kTUTORIAL::Lobby};
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "LOGIN_DATA": {"LOGIN_COMPENSATION_DT": 1}})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(recorder->playedTutorials.empty());
  EXPECT_EQ(recorder->steps, std::vector<std::string>{"lobby"});
  ASSERT_TRUE(ShopOpen()) << "the shop comes up on arrival";
  EXPECT_FALSE(lobby->IsLoginCompensation());

  // Closing the shop asks for the day's attendance: today's reward waits.
  GameManager::Instance().Pop<UIShop>();
  UIAttendance* attendance = GameManager::Instance().GetObject<UIAttendance>();
  ASSERT_NE(attendance, nullptr) << "today's reward waits";
  EXPECT_TRUE(attendance->sceneObject().activeSelf());
  EXPECT_TRUE(lobby->IsLoginCompensation());

  // Back from an episode: no shop while the attendance board is on the stack, the shop again
  // once it is gone.
  lobby->Hide();
  lobby->Show();
  EXPECT_FALSE(ShopOpen());
  GameManager::Instance().Pop<UIAttendance>();
  lobby->Hide();
  lobby->Show();
  EXPECT_TRUE(ShopOpen());
}

TEST_F(Lobby, TheDaysAttendanceWaitsWhileTheProfileIsOpenOverTheShop) {
  recorder->finishedTutorials = {kTUTORIAL::Lobby};
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "LOGIN_DATA": {"LOGIN_COMPENSATION_DT": 1}})");
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(ShopOpen());
  PutResource("Prefabs/Test/UIProfilePopup.json",
              std::string_view(R"({"name": "UIProfilePopup", "components": [{"type": "Panel", "m_Depth": 90},
                                                                           {"type": "LobbyTestProfilePopup"}]})"));
  GameManager::Instance().Push<standin::UIProfilePopup>("Prefabs/Test/UIProfilePopup");
  ASSERT_TRUE(GameManager::Instance().HasKey<standin::UIProfilePopup>());
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckLoginCompensation);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIAttendance>()) << "the profile is open over the shop";
  EXPECT_FALSE(lobby->IsLoginCompensation());
  // The profile closes over the lobby alone: the board comes with the day's reward.
  GameManager::Instance().Pop<UIShop>();
  GameManager::Instance().Pop<standin::UIProfilePopup>();
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckLoginCompensation);
  EXPECT_TRUE(GameManager::Instance().HasKey<UIAttendance>());
  EXPECT_TRUE(lobby->IsLoginCompensation());
}

TEST_F(Lobby, TheAttendanceEntryShowsTheBoardAndTheNoticeEntryShowsNoBoardWithoutNotices) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  lobby->OnClickAttendance();
  EXPECT_EQ(recorder->clicks.back(), "open_daily");
  UIAttendance* attendance = GameManager::Instance().GetObject<UIAttendance>();
  ASSERT_NE(attendance, nullptr);
  EXPECT_TRUE(attendance->sceneObject().activeSelf());
  attendance->OnEscapeEvent();
  EXPECT_FALSE(attendance->sceneObject().activeSelf());
  lobby->OnClickAttendance();
  EXPECT_TRUE(attendance->sceneObject().activeSelf()) << "the same board shows again";

  lobby->OnClickNotice();
  EXPECT_EQ(recorder->clicks.back(), "open_notice");
  EXPECT_FALSE(GameManager::Instance().HasKey<Farlane::UINotice>());
}

TEST_F(Lobby, WithoutAnAttendanceRewardClosingTheShopLeavesTheLobby) {
  recorder->finishedTutorials = {kTUTORIAL::Lobby};
  Open(kMID_CHAPTER);
  ASSERT_TRUE(ShopOpen());
  GameManager::Instance().Pop<UIShop>();
  EXPECT_EQ(OpenPopUp(), nullptr);
}

TEST_F(Lobby, WhileATutorialRunsTheEpisodeExploreAndRouletteButtonsAnswerTheTutorial) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DirectionTutorial);
  EXPECT_FALSE(lobby->m_BoxColliderDrag->activeSelf()) << "no dragging away from the tutorial";
  lobby->OnClickEpisode();
  lobby->OnClickExplore();
  lobby->OnClickRoulette();
  EXPECT_EQ(recorder->tutorialTouches, 3);
  EXPECT_TRUE(recorder->played.empty());
  EXPECT_FALSE(GameManager::Instance().HasKey<UIExplore>());
  EXPECT_FALSE(GameManager::Instance().HasKey<UIRoulette>());
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DirectionTutorial);
  EXPECT_TRUE(lobby->m_BoxColliderDrag->activeSelf());
  lobby->OnClickEpisode();
  EXPECT_EQ(recorder->played, std::vector<int>{1003});
}

// --- The three panels ---

TEST_F(Lobby, HalfADragSnapsBackWithTheArrowShownOnlyWhileDragging) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  const float d = lobby->m_DistanceToMove;
  // A drag to the right pulls the closet in from the left, hence the left arrow. Half the distance
  // is not enough to change the panel on release.
  lobby->OnDrag(d / 2, 12);
  EXPECT_FLOAT_EQ(MoveX(*lobby), d / 2) << "the panel follows the finger; the vertical part is ignored";
  EXPECT_TRUE(lobby->IsMove());
  EXPECT_EQ(Arrows()->Shown(), UILobbyDirection::kNOTIFY::LobbyLeftDirection);
  EXPECT_TRUE(Arrows()->m_ObjectLobbyLeftDirection->activeSelf());
  lobby->OnDragEnd();
  EXPECT_EQ(Arrows()->Shown(), UILobbyDirection::kNOTIFY::NoneDirection);
  EXPECT_FALSE(Arrows()->m_ObjectLobbyLeftDirection->activeSelf());
  // The release starts a slide back rather than a jump, so frames have to pass. The end is
  // compared with a small tolerance, as the slide may stop just short of 0.
  RunFrames(90);
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Lobby);
  EXPECT_NEAR(MoveX(*lobby), 0, 0.3f);
}

TEST_F(Lobby, ADragPastTheDistanceIsHeldThereAndOpensTheClosetOnRelease) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  const float d = lobby->m_DistanceToMove;
  ASSERT_TRUE(lobby->m_ObjectQuest->activeSelf());
  // Twice the distance is cut to the distance itself, so a fast or long drag cannot pull the row
  // past the neighbouring panel.
  lobby->OnDrag(d * 2, 0);
  EXPECT_FLOAT_EQ(MoveX(*lobby), d) << "held at the distance";
  EXPECT_EQ(lobby->Direction(), UILobby::kDIRECTION::DirectionCloset);
  lobby->OnDragEnd();
  // The mode changes on release, before the slide has ended; the bars and the quest follow the
  // mode at once, while the place is checked only after 120 frames.
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Closet);
  EXPECT_FALSE(lobby->m_ObjectQuest->activeSelf());
  EXPECT_FALSE(Progress()->sceneObject().activeSelf()) << "the progress bar hides over the closet";
  EXPECT_FALSE(Bottom()->m_ObjectLeftButton->activeSelf()) << "nothing lies left of the closet";
  EXPECT_TRUE(Bottom()->m_ObejctRightButton->activeSelf());
  EXPECT_EQ(Bottom()->m_ArraySpriteCenter[0]->spriteName(), "nv_on");
  RunFrames(120);
  EXPECT_FLOAT_EQ(MoveX(*lobby), lobby->m_ClosetPosX) << "the closet lands exactly on its place";

  // In the closet a drag to the right goes nowhere and shows no arrow.
  lobby->OnDrag(50, 0);
  EXPECT_FLOAT_EQ(MoveX(*lobby), lobby->m_ClosetPosX);
  EXPECT_EQ(Arrows()->Shown(), UILobbyDirection::kNOTIFY::NoneDirection);
  lobby->OnDragEnd();
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Closet);

  // Back to the lobby: the progress bar and the quest come back.
  lobby->OnDrag(-d * 2, 0);
  // The drag to the left is again held at the distance, and the release leads back one panel, to
  // the lobby and not on to the hotel.
  lobby->OnDragEnd();
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Lobby);
  EXPECT_TRUE(Progress()->sceneObject().activeSelf());
  EXPECT_TRUE(lobby->m_ObjectQuest->activeSelf());
}

TEST_F(Lobby, TheBottomBarLeadsToTheHotelAndBackWithoutShowingTheProgressBarAgain) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(Bottom(), nullptr);
  EXPECT_EQ(Bottom()->m_LabelLeftButton->text(), TextManager::Instance().GetBundleText(208));
  EXPECT_EQ(Bottom()->m_LabelRightButton->text(), TextManager::Instance().GetBundleText(210));
  recorder->playedTutorials.clear();
  Bottom()->OnClickRight();
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Hotel);
  EXPECT_EQ(recorder->playedTutorials, std::vector<kTUTORIAL>{kTUTORIAL::Hotel});
  EXPECT_FALSE(Bottom()->m_ObejctRightButton->activeSelf()) << "nothing lies right of the hotel";
  EXPECT_EQ(Bottom()->m_LabelLeftButton->text(), TextManager::Instance().GetBundleText(209));
  RunFrames(120);
  EXPECT_FLOAT_EQ(MoveX(*lobby), lobby->m_HottelPosX);
  UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>();
  ASSERT_NE(hotel, nullptr);
  EXPECT_EQ(hotel->Slots().size(), 4u) << "the hotel shows a room per character";

  Progress()->Hide();  // to see whether the way back shows it
  Bottom()->OnClickLeft();
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Lobby);
  EXPECT_FALSE(Progress()->sceneObject().activeSelf()) << "coming from the hotel the bar is not shown again";
}

TEST_F(Lobby, APointerDragOverTheLobbyMovesThePanels) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  RunFrames(1);
  // A blank spot left of the quest: the drag surface under the buttons takes it.
  const host::Vec2 from{40, 1000};
  // The press gets a frame of its own before the pointer moves, so that the surface under it owns
  // the drag by then.
  world.input().PressPointer(from);
  RunFrames(1);
  // Five steps of 60 move the pointer 300 to the left, with a frame after each so that the moves
  // arrive one by one. The row ends held at its distance on the hotel's side.
  for (int step = 1; step <= 5; ++step) {
    world.input().MovePointer({from.x - 60.f * static_cast<float>(step), from.y});
    RunFrames(1);
  }
  EXPECT_TRUE(lobby->IsMove());
  EXPECT_FLOAT_EQ(MoveX(*lobby), -lobby->m_DistanceToMove);
  EXPECT_EQ(Arrows()->Shown(), UILobbyDirection::kNOTIFY::LobbyRightDirection);
  world.input().ReleasePointer({from.x - 300, from.y});
  RunFrames(1);
  EXPECT_FALSE(lobby->IsMove());
  EXPECT_EQ(lobby->Mode(), UILobby::kMODE::Hotel);
}

TEST_F(Lobby, TheSpecialViewTakesAwayTheDragAndTheBottomBarAndGivesThemBack) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  // The hotel keeps the special view; the lobby follows it, so a repeated notice changes nothing.
  UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>();
  ASSERT_NE(hotel, nullptr);
  hotel->SetSpecialMode(true);
  EXPECT_FALSE(lobby->m_BoxColliderDrag->activeSelf());
  EXPECT_FALSE(Bottom()->sceneObject().activeSelf());
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::SpeicalMode);
  EXPECT_FALSE(lobby->m_BoxColliderDrag->activeSelf());
  EXPECT_FALSE(Bottom()->sceneObject().activeSelf());
  hotel->SetSpecialMode(false);
  EXPECT_TRUE(lobby->m_BoxColliderDrag->activeSelf());
  EXPECT_TRUE(Bottom()->sceneObject().activeSelf());
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::SpeicalMode);
  EXPECT_TRUE(lobby->m_BoxColliderDrag->activeSelf());
}

TEST_F(Lobby, ClosingTheScreensInTheTitlesOrderLeavesNothingBehind) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  RunFrames(1);
  GameManager& game = GameManager::Instance();
  // The lobby goes before the closet, the arrows and the bar that scroll under it.
  game.Pop<UIBottom>();
  // The order matters: closet, arrows and progress bar are attached under the lobby's moving
  // object, so popping the lobby first must not destroy layers the manager still holds.
  game.Pop<UIHotel>();
  game.Pop<UILobby>();
  RunFrames(1);
  ASSERT_TRUE(game.HasKey<UICloset>()) << "the closet outlives the lobby's objects";
  game.Pop<UICloset>();
  game.Pop<UILobbyDirection>();
  game.Pop<UIGameProgrssBar>();
  RunFrames(1);
  EXPECT_EQ(CountLive<UICloset>(), 0u);
  EXPECT_EQ(CountLive<UIGameProgrssBar>(), 0u);
  EXPECT_EQ(CountLive<UILobbyDirection>(), 0u);
}

// --- The drop-down menu, the offerwall and the notices ---

TEST_F(Lobby, TheMenuOpensClosesAndShutsWhenThePanelsMove) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(lobby->m_ObjectAchieve->activeSelf());
  EXPECT_FLOAT_EQ(lobby->m_SpriteDropdownBG->m_Height, 310);
  EXPECT_FALSE(lobby->m_Popup->activeSelf());
  lobby->OnClickDropdown();
  EXPECT_TRUE(lobby->IsDropdownOpen());
  EXPECT_TRUE(lobby->m_Popup->activeSelf());
  EXPECT_TRUE(lobby->m_ObjectOn->activeSelf());
  EXPECT_FALSE(lobby->m_ObjectOff->activeSelf());
  // Even a drag of 10, far too short to change the panel, is enough to shut the menu.
  lobby->OnDrag(10, 0);
  EXPECT_FALSE(lobby->IsDropdownOpen()) << "a drag shuts the menu";
  EXPECT_FALSE(lobby->m_Popup->activeSelf());
  EXPECT_TRUE(lobby->m_ObjectOff->activeSelf());
  lobby->OnDragEnd();
  lobby->OnClickDropdown();
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DropDownClose);
  EXPECT_FALSE(lobby->IsDropdownOpen());
}

TEST_F(Lobby, TheOfferwallsRubiesAreReportedOnlyWhenThereAreSome) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  lobby->OnClickFree();
  EXPECT_EQ(recorder->events, std::vector<std::string>{"DROPDOWN_FREE_CHARGE"});
  EXPECT_EQ(recorder->clicks.back(), "open_free");
  ASSERT_TRUE(recorder->offerwallReward);
  recorder->offerwallReward(0);
  EXPECT_TRUE(recorder->freeRubies.empty());
  recorder->offerwallReward(25);
  EXPECT_EQ(recorder->freeRubies, std::vector<int>{25});

  recorder->offerwallReward = nullptr;
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::OnClickTapjoy);  // from the shop or a banner
  EXPECT_TRUE(recorder->offerwallReward);

  lobby->OnClickNotice();
  EXPECT_EQ(recorder->events.back(), "CLICK_NOTICE");
}

TEST_F(Lobby, TheNoticeMarksShowWhileAValidNoticeHasNotBeenSeen) {
  const std::int64_t now = DataManager::Instance().GetCurrentUTCTime();
  // The notice began a second before the server's time and ends an hour after it, so it is valid
  // for the whole test.
  ASSERT_TRUE(DataManager::Instance().SetServerData(fmt::format(
      R"({{"DT": {}, "NOTICE": {{"English": [{{"IMAGE_PATH": "https://cdn.example/notice/spring_event.png", "STDT": {}, "EDDT": {}}}]}}}})",
      now, now - 1000, now + 3'600'000)));
  ASSERT_EQ(DataManager::Instance().GetServerData()->NOTICE.size(), 1u);
  ASSERT_TRUE(notice::IsValid(DataManager::Instance().GetServerData()->NOTICE[0], DataManager::Instance().GetCurrentUTCTime()));
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->m_ObjectDropNewMark->activeSelf());
  EXPECT_TRUE(lobby->m_ObjectNoticeNewMark->activeSelf());

  // The board kept the picture once shown: the notice is no longer new.
  const std::optional<std::filesystem::path> kept = notice::GetNoticeLocalPath("https://cdn.example/notice/spring_event.png");
  // The local path is worked out from the picture's address. A file at that path is what marks the
  // notice as seen, so writing one by hand stands for having shown it.
  ASSERT_TRUE(kept);
  std::string error;
  ASSERT_TRUE(host::Files::WriteFileAtomic(*kept, R"({"WIDTH": 1, "HEIGHT": 1, "IMAGE_PATH": ""})", &error)) << error;
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckNotice);
  EXPECT_FALSE(lobby->m_ObjectDropNewMark->activeSelf());
  EXPECT_FALSE(lobby->m_ObjectNoticeNewMark->activeSelf());
  // Removed so that a later run does not find the notice already seen.
  std::filesystem::remove(*kept);
}

// --- The quest and the clicker's rubies ---

TEST_F(Lobby, TheQuestIsClaimedOnceDoneAndHidesWhenTheServerAnswers) {
  // This replaces the fixture's table, and the data manager is initialized again to read it. Entry
  // 4207 holds the episode the quest waits for, 1003, and 4205 the item it pays, 304.
  PutResource("Scripts/VALUE.json", std::string_view(R"([{"INDEX": 7007, "VALUE": 20}, {"INDEX": 4205, "VALUE": 304},
                                                         {"INDEX": 4207, "VALUE": 1003}])"));
  DataManager::Instance().Initialization();
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}})");
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(lobby->m_ObjectQuest->activeSelf());
  EXPECT_FALSE(lobby->m_ObjectQuestSuccess->activeSelf());
  EXPECT_EQ(lobby->m_LabelQuestDesc->text(), TextManager::Instance().GetBundleText(8002));
  lobby->OnClickQuest();
  EXPECT_EQ(recorder->clicks.back(), "quest");
  EXPECT_EQ(recorder->questRequests, 0) << "a quest not done asks nothing";

  // The quest is done only when the player has moved past episode 1003: at 1003 it was still open,
  // at 1004 it can be claimed.
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1004}})"));
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckQuest);
  EXPECT_TRUE(lobby->m_ObjectQuestSuccess->activeSelf());
  EXPECT_EQ(lobby->m_LabelQuestDesc->text(), TextManager::Instance().GetBundleText(8003));
  lobby->OnClickQuest();
  lobby->OnClickQuest();
  // Two touches send one request, since the first has not been answered. The quest stays visible
  // meanwhile and hides only in the callback.
  EXPECT_EQ(recorder->questRequests, 1) << "one claim while the first is in flight";
  EXPECT_TRUE(lobby->m_ObjectQuest->activeSelf()) << "shown until the server answers";
  recorder->questAnswer();
  EXPECT_FALSE(lobby->m_ObjectQuest->activeSelf());
  std::vector<UIItemPopUp*> shown;
  for (UIItemPopUp* p : LiveComponents<UIItemPopUp>())
    if (p->CacheSceneObject().activeSelf()) shown.push_back(p);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->m_Sprite->spriteName(), "304");
}

TEST_F(Lobby, TheClickersRubiesAreReportedOnceAndForgottenWhenTheServerCountedThemAlready) {
  PreferenceManager& stored = PreferenceManager::Instance();
  // Stored before the lobby opens, because arrival is when it looks for rubies left over from the
  // clicker.
  stored.SaveInt(kITEM::RUBY, 7);
  Open(kMID_CHAPTER);
  ASSERT_EQ(recorder->miniGameRequests, (std::vector<std::pair<int, int>>{{304, 7}}));
  // The stored count must survive until the answer, so that a request that fails does not lose the
  // 7 rubies; the callback then sets it to 0.
  EXPECT_EQ(stored.LoadInt(kITEM::RUBY), 7) << "kept until the server answers";
  recorder->miniGameAnswer();
  EXPECT_EQ(stored.LoadInt(kITEM::RUBY), 0);

  GameManager::Instance().Pop<UILobby>();
  RunFrames(1);
  recorder->miniGameRequests.clear();
  stored.SaveInt(kITEM::RUBY, 5);
  // A nonzero MINIGAME_COMPENSATION_COUNT says that the server has counted them before. The 5
  // stored rubies are then dropped without a request, so they cannot be credited twice.
  Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "MINIGAME_COMPENSATION_COUNT": 2})");
  EXPECT_TRUE(recorder->miniGameRequests.empty());
  EXPECT_EQ(stored.LoadInt(kITEM::RUBY), 0);
}

TEST_F(Lobby, TheVibrationSettingGoesToTheStory) {
  // Changed and saved before the lobby opens, since the setting is handed on during arrival.
  DataManager::Instance().GetConfigData().VIBRATION = false;
  DataManager::Instance().SaveConfigData();
  Open(kMID_CHAPTER);
  EXPECT_EQ(recorder->vibration, std::vector<bool>{false});
}

// --- The shop's event banners lead back through the lobby ---

TEST_F(Lobby, AnEventBannerLeadsToTheOfferwallOrTheProfileAndClosesTheShop) {
  Open(kMID_CHAPTER);
  PoolManager::Instance().Create<UIEventSlot>(UIEventSlot::kPREFAB_PATH, 1);
  struct Case {
    int type;
    bool offerwall;
    bool puzzle;  // the profile opens on its puzzle page
  };
  const Case cases[] = {
      {1, true, false}, {2, true, false}, {3, false, true}, {9, false, false},  // unknown: the shop still closes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    UIShop::Open(UIShop::kNOTIFY::ShowPackageTab);
    recorder->offerwallReward = nullptr;
    UIEventSlot* slot = PoolManager::Instance().Pop<UIEventSlot>();
    ASSERT_NE(slot, nullptr);
    EventTableData data;
    data.IMAGE_NAME = "banner_free";
    data.ACTION.TYPE = c.type;
    slot->UpdateUI(data);
    EXPECT_EQ(slot->m_SpriteBanner->m_Atlas, "Atlas/Shop_English") << "the banners of the player's language";
    EXPECT_EQ(slot->m_SpriteBanner->spriteName(), "banner_free");
    slot->OnTouchBanner();
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(static_cast<bool>(recorder->offerwallReward), c.offerwall);
    const UIProfilePopup* profile = GameManager::Instance().GetObject<UIProfilePopup>();
    EXPECT_EQ(profile != nullptr, c.puzzle);
    if (profile) {
      EXPECT_TRUE(profile->IsPuzzlePage());
    }
    GameManager::Instance().Pop<UIProfilePopup>();
    slot->DisposeObject();
  }
}

}  // namespace
