// The lobby on the real layer stack and its template: what it shows for a document, which
// activity each button opens, the episode it starts, the reward it claims, the reminders it
// schedules and the question before quitting. The managers behind it are stood in for by a
// recorder of what the lobby asked.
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
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UILobby.h"
#include "screens/placeholder/UIPlaceholder.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"

namespace {

using namespace Farlane;

struct Recorder final : LobbyLinks {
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

  void PlayEpisode(int index) override { played.push_back(index); }
  const DirectionSEQData* GetEpisodeData(int index) override {
    auto it = episodes.find(index);
    return it == episodes.end() ? nullptr : &it->second;
  }
  void ReqMainEpisodeReward(int count, const ItemData& reward, std::function<void()> cb) override {
    rewardRequests.emplace_back(count, reward);
    rewardAnswer = std::move(cb);
  }
  void ScheduleNotification(const std::string& title, const std::string& text, int id, int seconds) override {
    scheduled.push_back({title, text, id, seconds});
  }
  void CancelNotification(int id) override { cancelled.push_back(id); }
  void ClickButton(std::string_view b) override { clicks.emplace_back(b); }
  void UserLoginStep(std::string_view s) override { steps.emplace_back(s); }
  void SavePlayTime(bool f) override { playTimeSaves.push_back(f); }
  void Quit() override { ++quits; }
};

DirectionSEQData Episode(int index, kEPISODE type, int chapter) {
  DirectionSEQData e;
  e.INDEX = index;
  e.TYPE = static_cast<int>(type);
  e.SCENE_NUMBER.CURRENT = chapter;
  return e;
}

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
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER")) TextManager::Instance().LoadBundleTextFile(*server);
    PoolManager::Instance().Create<UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
    auto links = std::make_unique<Recorder>();
    recorder = links.get();
    recorder->episodes = {{1000, Episode(1000, kEPISODE::PROLOG, 0)}, {1003, Episode(1003, kEPISODE::MAIN, 2)},
                          {1004, Episode(1004, kEPISODE::CRITICAL, 2)}};
    LobbyLinks::Install(std::move(links));
  }
  ~Lobby() override { LobbyLinks::Install(nullptr); }

  UILobby* Open(const char* document) {
    EXPECT_TRUE(DataManager::Instance().SetUserData(document, kLOGIN_TYPE::Guest));
    GameManager::Instance().Push<UILobby>(UILobby::kPREFAB_PATH);
    return GameManager::Instance().GetObject<UILobby>();
  }
  UIPlaceholder* Placeholder() const {
    UIPlaceholder* p = GameManager::Instance().GetObject<UIPlaceholder>();
    return p && p->CacheSceneObject().activeInHierarchy() ? p : nullptr;
  }
  UIPopUp* OpenPopUp() const {
    for (UIPopUp* p : LiveComponents<UIPopUp>())
      if (p->CacheSceneObject().activeSelf()) return p;
    return nullptr;
  }
  void PressBack() {
    world.input().backDown = true;
    RunFrames(1);
  }

  Recorder* recorder = nullptr;
};

TEST_F(Lobby, ANewPlayerGoesStraightIntoThePrologue) {
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1000, "LAST_INDEX": 0}})");
  ASSERT_NE(lobby, nullptr);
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
  EXPECT_EQ(recorder->steps, std::vector<std::string>{"lobby"});

  EXPECT_TRUE(lobby->m_ObjectNomalLabel->activeSelf());
  EXPECT_EQ(lobby->m_LabelEpsiodeLevel->text(), "Chapter 2");
  EXPECT_EQ(lobby->m_SpriteEpisodeBG->spriteName(), "bt_main");
  ASSERT_TRUE(lobby->m_ObjectEpisodeReward->activeSelf());
  EXPECT_EQ(lobby->m_SpriteEpisodeReward->spriteName(), "305") << "the second reward of the cycle is gold";
  EXPECT_EQ(lobby->m_LabelEpisodeReward->text(), "500");
  EXPECT_LE(lobby->m_SpriteEpisodeReward->m_Width, lobby->m_EpisodeRewardMaxSize);

  const std::vector<std::string> portraits{"portrait_2_on", "portrait_3_off", "portrait_4_on", "portrait_5_off"};
  for (std::size_t i = 0; i < portraits.size(); ++i) EXPECT_EQ(lobby->m_ArrayPortrait[i]->spriteName(), portraits[i]);
  EXPECT_FLOAT_EQ(lobby->m_ArrayFavorFill[0]->m_FillAmount, 0.3f);
  EXPECT_FLOAT_EQ(lobby->m_ArrayFavorFill[1]->m_FillAmount, 0.f);

  EXPECT_EQ(lobby->m_LabelProgress->text(), "Story 4 / 20");
  EXPECT_FLOAT_EQ(lobby->m_CurrentProgressBar->m_Width, static_cast<float>(static_cast<int>(lobby->m_ProgressBaseWidth * 4 / 20)));
  EXPECT_EQ(lobby->m_ArrayCriticalBG[0]->spriteName(), "box_progress_white");
  EXPECT_TRUE(lobby->m_ArrayCriticalMark[0]->sceneObject().activeSelf());
  EXPECT_FALSE(lobby->m_ArrayCriticalMark[1]->sceneObject().activeSelf());
}

TEST_F(Lobby, TheEpisodeButtonTakesTheLookOfACriticalEpisodeAndDropsTheBadge) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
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

TEST_F(Lobby, EveryActivityButtonOpensItsPlaceholderWhichClosesWithItsButtonOrTheBackKey) {
  using A = UIPlaceholder::kACTIVITY;
  struct Case {
    void (UILobby::*touch)();
    A activity;
    const char* click;
  };
  const Case cases[] = {
      {&UILobby::OnClickShop, A::Shop, "store"},           {&UILobby::OnClickRoulette, A::Roulette, "roulette"},
      {&UILobby::OnClickExplore, A::Explore, "cookie"},    {&UILobby::OnClickCharacters, A::Characters, "characters"},
      {&UILobby::OnClickHotel, A::Hotel, "hotel"},         {&UILobby::OnClickMail, A::Mail, "mail"},
      {&UILobby::OnClickAttendance, A::Attendance, "open_daily"}, {&UILobby::OnClickNotice, A::Notice, "open_notice"},
      {&UILobby::OnClickCloset, A::DressUp, "closet"},     {&UILobby::OnClickClicker, A::Clicker, "clicker"},
      {&UILobby::OnClickConfig, A::Settings, "config"},    {&UILobby::OnClickProfile, A::Profile, "profile"},
      {&UILobby::OnClickMemories, A::Memories, "memories"}, {&UILobby::OnClickPuzzle, A::Puzzle, "puzzle"},
  };
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  bool closeWithBack = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(host::json::EnumName(c.activity));
    (lobby->*c.touch)();
    UIPlaceholder* placeholder = Placeholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Activity(), c.activity);
    EXPECT_EQ(placeholder->m_LabelTitle->text(), TextManager::Instance().GetLocalText(UIPlaceholder::NameText(c.activity)));
    EXPECT_FALSE(placeholder->m_LabelTitle->text().empty());
    EXPECT_EQ(recorder->clicks.back(), c.click);
    closeWithBack = !closeWithBack;
    if (closeWithBack)
      PressBack();
    else
      placeholder->OnClickClose();
    EXPECT_EQ(Placeholder(), nullptr);
    EXPECT_TRUE(GameManager::Instance().HasKey<UILobby>()) << "closing the activity leaves the lobby";
  }
  EXPECT_EQ(OpenPopUp(), nullptr) << "the back key closed the placeholder, not the lobby";
}

TEST_F(Lobby, NoticesStayClosedInAReviewBuild) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(DataManager::Instance().SetServerData(
      fmt::format(R"({{"PLATFORM_DATA": {{"REVIEW_VERSION": {}}}}})", Constants::kVERSION_CODE)));
  ASSERT_TRUE(DataManager::Instance().IsReviewVersion());
  lobby->OnClickNotice();
  EXPECT_EQ(Placeholder(), nullptr);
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
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"PLAYER_EPISODE_DATA": {"IS_EPISODE_REWARD": false, "REWARD_COUNT": 3}})"));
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
  RunFrames(1);
  recorder->rewardAnswer();
  EXPECT_EQ(CountLive<UIItemPopUp>(), 0u);
}

TEST_F(Lobby, AFailedClaimIsAskedForAgainOnTheNextReturn) {
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "IS_EPISODE_REWARD": true}})");
  ASSERT_NE(lobby, nullptr);
  lobby->Show();
  lobby->Hide();  // the request failed: no answer came; the player plays on
  lobby->Show();
  EXPECT_EQ(recorder->rewardRequests.size(), 2u);
}

TEST_F(Lobby, LosingFocusSchedulesTheRemindersAndRegainingItCancelsThem) {
  const std::int64_t now = DataManager::Instance().GetCurrentUTCTime();
  const std::string document = fmt::format(
      R"({{"PLAYER_EPISODE_DATA": {{"DIRECTION_INDEX": 1003}}, "PLAYER_EXPLORE_DATA": {{"IS_EXPLORE": true, "EXPLORE_REDT": {}}}}})",
      now + 90'500);
  UILobby* lobby = Open(document.c_str());
  ASSERT_NE(lobby, nullptr);
  recorder->cancelled.clear();
  world.input().focusChanges = {false};
  RunFrames(1);
  ASSERT_EQ(recorder->scheduled.size(), 2u);
  EXPECT_EQ(recorder->scheduled[0].id, 0);
  EXPECT_NEAR(recorder->scheduled[0].seconds, 90, 1);
  EXPECT_EQ(recorder->scheduled[0].title, TextManager::Instance().GetBundleText(19999));
  EXPECT_EQ(recorder->scheduled[0].text, TextManager::Instance().GetBundleText(20000));
  EXPECT_FALSE(recorder->scheduled[0].text.empty());
  EXPECT_EQ(recorder->scheduled[1].id, 1);
  EXPECT_EQ(recorder->scheduled[1].seconds, 259200);
  EXPECT_EQ(recorder->scheduled[1].text, TextManager::Instance().GetBundleText(20001));
  world.input().focusChanges = {true};
  RunFrames(1);
  EXPECT_EQ(recorder->cancelled, (std::vector<int>{0, 1}));

  // Once the lobby is gone its reminders are no longer its business.
  GameManager::Instance().Pop<UILobby>();
  RunFrames(1);
  recorder->scheduled.clear();
  world.input().focusChanges = {false};
  RunFrames(1);
  EXPECT_TRUE(recorder->scheduled.empty());
}

TEST_F(Lobby, TheBackKeyAsksBeforeQuittingAndQuittingSchedulesTheReminders) {
  UILobby* lobby = Open(kMID_CHAPTER);
  ASSERT_NE(lobby, nullptr);
  PressBack();
  UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  ASSERT_EQ(popUp->Buttons().size(), 2u);
  popUp->Buttons()[0]->OnTouchButton();  // stay
  EXPECT_EQ(recorder->quits, 0);
  EXPECT_EQ(OpenPopUp(), nullptr);

  PressBack();
  popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  popUp->Buttons()[1]->OnTouchButton();  // quit
  EXPECT_EQ(recorder->quits, 1);
  EXPECT_EQ(recorder->playTimeSaves, std::vector<bool>{false});
  ASSERT_EQ(recorder->scheduled.size(), 1u) << "no errand runs: only the three-day reminder";
  EXPECT_EQ(recorder->scheduled[0].id, 1);
}

TEST_F(Lobby, MarksFollowTheMailboxTheAttendanceRewardAndTheProfileNotifications) {
  UILobby* lobby = Open(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "LOGIN_DATA": {"LOGIN_COMPENSATION_DT": 1},
                           "MAIL": {"5": {"TYPE": 0, "MAIL_ID": 5, "REWARD": [{"ITEM_CODE": 304, "QTY": 5}]}}})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->m_ObjectMailNewMark->activeSelf()) << "an unopened mail waits";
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
  RunFrames(30);
  EXPECT_FALSE(lobby->m_GambleNew->activeSelf()) << "checked once a second, not every frame";
  RunFrames(40);
  EXPECT_TRUE(lobby->m_GambleNew->activeSelf());
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"PLAYER_EXPLORE_DATA": {"IS_EXPLORE": false}})"));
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
  for (ui::Sprite* portrait : lobby->m_ArrayPortrait) EXPECT_TRUE(portrait->spriteName().ends_with("_off")) << portrait->spriteName();
  for (ui::Sprite* fill : lobby->m_ArrayFavorFill) EXPECT_FLOAT_EQ(fill->m_FillAmount, 0.f);
}

}  // namespace
