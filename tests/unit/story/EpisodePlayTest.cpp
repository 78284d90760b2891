// How episodes start by kind, resume (with the log of the lines read) and replay, the first
// line's text, the exit and the back key, the banner shift, the auto button, the music
// fade, which taps reach the story, and the tables the play reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "host/Device.h"
#include "host/SceneObject.h"
#include "story/StoryRules.h"
#include "story/UIEnding.h"
#include "ui/Canvas.h"
#include "ui/Panel.h"
#include "ui/TouchArea.h"
#include "unit/story/StoryFixture.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UIEpisodeLogText.h"
#include "vn/stage/UIEpisodeLogo.h"
#include "vn/stage/UIEpisodeTopBar.h"
#include "vn/stage/UIInputPlayerName.h"
#include "vn/stage/UISelect.h"
#include "vn/stage/UISelectText.h"
#include "vn/stage/UITalkBox.h"

namespace {

using namespace storytest;
using Farlane::GameManager;
using Farlane::kAUTO;
using Farlane::UIEpisodeLogo;

// Tells whether the game manager currently holds a screen of type L.
template <class L>
bool Registered() {
  return GameManager::Instance().HasKey<L>();
}

TEST_F(StoryFixture, StartsEachKindOfEpisodeFromItsOwnScreen) {
  struct Case {
    int episode;
    std::string document;
    bool logo;
    bool nameInput;
    bool endingMap;
    std::vector<std::string> calls;
    std::vector<std::string> requests;
  };
  const std::vector<Case> cases = {
      {1000, "", false, true, false, {"lobby off"}, {}},
      {1001, "", true, false, false, {"lobby off", "banner on"}, {}},
      {2001, "", false, false, false, {"special mode"}, {}},
      {3001, "", false, false, true, {}, {}},
      {4001, "", true, false, false, {"lobby off", "banner on"}, {}},
      {5001, "", true, false, false, {"lobby off", "banner on"}, {}},
      // Before any ending the first critical episode is the tutorial's.
      {1005, "", false, false, false, {"critical tutorial"}, {}},
      // Wearing the outfit the critical episode asks for: the server is told, then it plays.
      {1005,
       R"("ITEM_DATA": {"17001": 1}, "PLAYER_CLOTHES": 17001, "PLAYER_EPISODE_DATA": {"ENDING_COUNT": 1})",
       true,
       false,
       false,
       {"lobby off", "banner on"},
       {"ContinueEpisode(1005)"}},
      // Owning it without wearing it, or not owning it: the character pop-up offers it.
      {1005,
       R"("ITEM_DATA": {"17001": 1}, "PLAYER_EPISODE_DATA": {"ENDING_COUNT": 1})",
       false,
       false,
       false,
       {"critical pop-up true 17001 1006"},
       {}},
      {1005, R"("PLAYER_EPISODE_DATA": {"ENDING_COUNT": 1})", false, false, false, {"critical pop-up false 17001 1006"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "episode " << c.episode << " " << c.document);
    SignInAt(c.episode, 0, c.document);
    EpisodeManager& manager = Manager();
    calls.clear();
    manager.PlayEpisode(c.episode);
    EXPECT_EQ(Registered<UIEpisodeLogo>(), c.logo);
    EXPECT_EQ(Registered<Farlane::UIInputPlayerName>(), c.nameInput);
    EXPECT_EQ(Registered<UIEnding>(), c.endingMap);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(requests->sent, c.requests);
    GameManager::Instance().Pop<UIEpisodeLogo>();
    GameManager::Instance().Pop<Farlane::UIInputPlayerName>();
    GameManager::Instance().Pop<UIEnding>();
  }
}

TEST_F(StoryFixture, AnEpisodeNoScreenOffersYetTellsThePlayerTheStoryContinuesSoon) {
  struct Case {
    int episode;
    std::string document;
    void (*unset)(Farlane::StoryScreens&);
  };
  const std::vector<Case> cases = {
      {2001, "", [](Farlane::StoryScreens& s) { s.startSpecialMode = nullptr; }},
      {1005, "", [](Farlane::StoryScreens& s) { s.playCriticalTutorial = nullptr; }},
      {1005, R"("PLAYER_EPISODE_DATA": {"ENDING_COUNT": 1})", [](Farlane::StoryScreens& s) { s.showCriticalPopUp = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "episode " << c.episode << " " << c.document);
    SignInAt(c.episode, 0, c.document);
    EpisodeManager& manager = Manager();
    c.unset(manager.Screens());
    const std::size_t before = OpenPopUpTexts().size();
    manager.PlayEpisode(c.episode);
    RunFrames(2);
    EXPECT_EQ(OpenPopUpTexts().size(), before + 1) << "the player is told, not left with nothing happening";
  }
}

TEST_F(StoryFixture, TheFirstPlayReportsTheStartOnceAndTheLogoStartsThePlay) {
  SignInAt(1001);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(1001));
  EXPECT_EQ(events, (std::vector<std::string>{"STORY_ST_CHOICE_ENTER", "start ST_CHOICE"}));
  EXPECT_FALSE(manager.IsPlay());
  PassTitleCard();
  EXPECT_TRUE(manager.IsPlay());
  EXPECT_EQ(manager.GetCurrentIndex(), 1);
  EXPECT_TRUE(Called("topbar in episode"));
  events.clear();
  // No episode was completed in between, so this second start must stay unreported.
  manager.PlayEpisode(*manager.GetEpisodeData(1002));
  EXPECT_TRUE(events.empty()) << "the start was reported again before an episode was cleared";
}

TEST_F(StoryFixture, TheNameInputAndThePrologueCardReportTheNewPlayersSteps) {
  SignInAt(1000);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(1000);
  EXPECT_EQ(events, std::vector<std::string>{"step make_name"});
  GameManager::Instance().Pop<Farlane::UIInputPlayerName>();
  events.clear();
  manager.PlayEpisode(*manager.GetEpisodeData(1000));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "PROLOGUE_START_USER") << "the prologue's title card";
  events.clear();
  manager.PlayEpisode(*manager.GetEpisodeData(1001));
  EXPECT_EQ(std::count(events.begin(), events.end(), "PROLOGUE_START_USER"), 0) << "only the prologue's card";
}

TEST_F(StoryFixture, AnEndingReportsWhoseEndingStarts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {3001, "normal"}, {3002, "proy"}, {3003, "gon"}, {3004, "jang"}, {3005, "aaron"}};
  for (const auto& [ending, type] : cases) {
    SignInAt(ending);
    EpisodeManager& manager = Manager();
    events.clear();
    manager.PlayEpisode(*manager.GetEpisodeData(ending));
    // Compares the last report alone, because other start reports come before it.
    EXPECT_EQ(events.back(), "ending start " + type);
    // Drops the running ending before the next sign-in.
    manager.DisposeObject();
  }
}

TEST_F(StoryFixture, AHalfPlayedEpisodeResumesAtItsLineWithItsChoicesAndNoTitleCard) {
  SignInAt(1001, 7, R"("PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001, "LAST_INDEX": 7, "CHOICE_SELECT": [910102]})");
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(1001);
  EXPECT_FALSE(Registered<UIEpisodeLogo>());
  EXPECT_EQ(manager.GetCurrentIndex(), 7);
  EXPECT_TRUE(manager.IsPlay());
  EXPECT_TRUE(Called("topbar in episode"));
  EXPECT_TRUE(events.empty()) << "a resume is not a new start";
}

TEST_F(StoryFixture, ResumingAtTheFirstLineAndMemoriesStartAtTheTitleCard) {
  for (const auto& [episode, lastIndex] : std::vector<std::pair<int, int>>{{1001, 1}, {4001, 5}}) {
    SCOPED_TRACE(episode);
    SignInAt(episode, lastIndex);
    EpisodeManager& manager = Manager();
    manager.PlayEpisode(*manager.GetEpisodeData(episode));
    EXPECT_TRUE(Registered<UIEpisodeLogo>());
    PassTitleCard();
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    manager.DisposeObject();
  }
}

TEST_F(StoryFixture, AReplayReadsTheScriptAndStartsAtTheTitleCardWithoutBannerOrReports) {
  SignInAt(1004);
  EpisodeManager& manager = Manager();
  manager.Replay(1001);
  EXPECT_TRUE(manager.IsReplay());
  // The episode played is 1001, while the player's own place remains 1004.
  EXPECT_EQ(manager.PlayDirection().INDEX, 1001);
  // A replay hides the profile where an ordinary start of 1001 turns the banner on.
  EXPECT_EQ(calls, (std::vector<std::string>{"lobby off", "profile off"}));
  EXPECT_TRUE(events.empty());
  PassTitleCard();
  // The script of the replayed episode, read from the Scripts bundle: thirteen lines.
  EXPECT_FALSE(manager.GetScript(13).empty());
  EXPECT_TRUE(manager.GetScript(14).empty());
}

TEST_F(StoryFixture, TheTalkBoxMakesRoomForTheBannerOnWideScreensUnlessAdsAreWaived) {
  struct Case {
    int width, height;
    std::string items;
    float shift;
  };
  const std::vector<Case> cases = {
      {720, 1280, R"({"304": 1})", 100}, {720, 1560, R"({"304": 1})", 0}, {720, 1280, R"({"342": 1})", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.items);
    host::Device::SetScreen(c.width, c.height);
    SignIn(R"({"DT": 5, "ITEM_DATA": )" + c.items + R"(, "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001}})");
    EpisodeManager& manager = Manager();
    const float before = GameManager::Instance().GetObject<Farlane::UITalkBox>()->sceneObject().transform().localPosition().y;
    manager.CheckRatio();
    manager.CheckRatio();  // once shifted, stays shifted
    EXPECT_EQ(manager.ResultY(), c.shift);
    const float after = GameManager::Instance().GetObject<Farlane::UITalkBox>()->sceneObject().transform().localPosition().y;
    EXPECT_EQ(after - before, c.shift);
    manager.DisposeObject();
  }
}

TEST_F(StoryFixture, BuyingTheAdWaiverUndoesTheShift) {
  SignInAt(1001);
  EpisodeManager& manager = Manager();
  manager.CheckRatio();
  ASSERT_EQ(manager.ResultY(), 100);
  // The purchase is merged into the player's data and moves nothing by itself in this test; the
  // next CheckRatio takes the shift back.
  Update(R"({"ITEM_DATA": {"342": 1}})");
  manager.CheckRatio();
  EXPECT_EQ(manager.ResultY(), 0);
  EXPECT_EQ(GameManager::Instance().GetObject<Farlane::UITalkBox>()->sceneObject().transform().localPosition().y, 0);
}

TEST(StoryRules, TheAutoButtonCyclesAndFastAutoNeedsAnEnding) {
  using Farlane::StoryRules::NextAuto;
  // The second argument tells whether an ending was reached. Without one the button goes between
  // None and Auto; with one, Auto leads on to FastAuto, and that leads back to None.
  EXPECT_EQ(NextAuto(kAUTO::None, false), kAUTO::Auto);
  EXPECT_EQ(NextAuto(kAUTO::Auto, false), kAUTO::None);
  EXPECT_EQ(NextAuto(kAUTO::Auto, true), kAUTO::FastAuto);
  EXPECT_EQ(NextAuto(kAUTO::FastAuto, true), kAUTO::None);
}

TEST_F(StoryFixture, TheMusicFadesOutOverTwoSecondsAndANewTrackRestoresTheVolume) {
  SignInAt(1001);
  EpisodeManager& manager = Manager();
  Farlane::SoundManager& sound = Farlane::SoundManager::Instance();
  // The track "1" fades the music out instead of starting a new one: after 60 of its 120 frames
  // the volume is near one half.
  manager.PlayBGM("1");
  RunFrames(60);  // one second
  EXPECT_NEAR(sound.GetBGMVolume(), 0.5f, 0.05f);
  // A new track has to stop the running fade as well as restore the volume, or the old fade would
  // pull it down again.
  manager.PlayBGM("Harbor");
  EXPECT_FLOAT_EQ(sound.GetBGMVolume(), 1.0f);
  // Longer than a whole fade, so a fade that was not stopped would have shown by now.
  RunFrames(200);
  EXPECT_FLOAT_EQ(sound.GetBGMVolume(), 1.0f) << "the stopped fade went on";
  manager.PlayBGM("1");
  // Ten frames more than the fade takes, so the music has stopped and the volume is back at 1.
  RunFrames(130);
  EXPECT_FLOAT_EQ(sound.GetBGMVolume(), 1.0f) << "the volume is restored when the music stops";
}

TEST_F(StoryFixture, TapsOnlyReachTheStoryOnItsTouchArea) {
  SignInAt(1001);
  EpisodeManager& manager = Manager();
  // Places the pointer in interface units and converts them to pixels; no touch area exists yet.
  world.input().pointerPosition = ui::Canvas::Main()->UiToPixel({0, -300});
  EXPECT_TRUE(manager.OnTouchIgnore()) << "a tap on nothing advanced the story";
  // The story's area under the whole screen, and a button over part of it.
  host::SceneObject* story = world.CreateObject("story", uiRoot());
  // The tag is what marks this area as the story's; the button's area gets none.
  story->SetTag(std::string(host::json::EnumName(kTAG::TouchWidget)));
  story->AddComponent<ui::TouchArea>()->SetSize(720, 1280);
  host::SceneObject* button = world.CreateObject("button", uiRoot());
  // A high depth puts the button above the story's area, so a tap where both lie belongs to the
  // button.
  button->AddComponent<ui::Panel>()->SetDepth(500);
  host::SceneObject* buttonArea = world.CreateObject("area", button);
  // Centred at height 300 and 200 high, the button covers 200 to 400. The pointer at -300
  // therefore meets the story alone, and at 300 it meets both.
  buttonArea->transform().SetLocalPosition({0, 300, 0});
  buttonArea->AddComponent<ui::TouchArea>()->SetSize(200, 200);
  EXPECT_FALSE(manager.OnTouchIgnore()) << "a tap on the story's area was ignored";
  world.input().pointerPosition = ui::Canvas::Main()->UiToPixel({0, 300});
  EXPECT_TRUE(manager.OnTouchIgnore()) << "a tap on a button advanced the story";
  // With the auto mode on, even the tap on the button is no longer ignored.
  manager.SetAuto(kAUTO::Auto);
  EXPECT_FALSE(manager.OnTouchIgnore());
  manager.SetAuto(kAUTO::None);
  GameManager::Instance().Show<Farlane::UIEpisodeLog>();
  EXPECT_TRUE(manager.OnTouchIgnore());
}

TEST_F(StoryFixture, EachTitleVisitReadsTheReviewChaptersAgainWithoutDuplicates) {
  SignInAt(1001);
  EpisodeManager& manager = Manager();
  // Two further initializations stand for later visits to the title; reading the table again must
  // replace the list and not add to it.
  manager.Initialization();
  manager.Initialization();
  EXPECT_EQ(manager.ListReviewIndex(), (std::vector<int>{2, 30}));
  manager.CheckReviewPopUp(*manager.GetEpisodeData(1002));
  // A chapter listed twice could ask for the pop-up twice, so the number of calls is checked.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "review pop-up"), 1);
}

TEST_F(StoryFixture, LooksUpEpisodesByNumberKindAndChapter) {
  SignInAt(1005);
  EpisodeManager& manager = Manager();
  // An unknown number gives null, so callers have to test the result before they dereference it.
  EXPECT_EQ(manager.GetEpisodeData(9999), nullptr);
  ASSERT_NE(manager.GetEpisodeData(2001), nullptr);
  std::vector<int> endings;
  for (const DirectionSEQData& d : manager.GetEpisodeDataByType(kEPISODE::ENDING)) endings.push_back(d.INDEX);
  EXPECT_EQ(endings, (std::vector<int>{3001, 3002, 3003, 3004, 3005}));
  std::vector<int> sameChapter;
  for (const DirectionSEQData& d : manager.GetEpisodeDataByCurrent()) sameChapter.push_back(d.INDEX);
  EXPECT_EQ(sameChapter, std::vector<int>{1005});
  ASSERT_NE(manager.CheckNextEpisode(), nullptr);
  // The following episode comes from the table and not from counting up: after 1005 comes 1002.
  EXPECT_EQ(manager.CheckNextEpisode()->INDEX, 1002);
}

TEST_F(StoryFixture, ADamagedEpisodeTableIsReportedWithItsPlaceAndStartsNothing) {
  frametest::TempFolder broken;
  fs::create_directories(broken.path() / "Scripts");
  // Text stands where SCENE_NUMBER should be a number. The temporary stream closes with the
  // statement, so the file is complete before it is read.
  std::ofstream(broken.path() / "Scripts" / "DIRECTION_SEQ.json") << R"([{"INDEX": 1001, "SCENE_NUMBER": "one"}])";
  // Added before the manager is made, because that is when the table is read.
  host::Resources::Main().AddSource("scripts", std::make_shared<FolderBundle>(broken.path(), "assets/bundle/"));
  SignInAt(1001);
  // The capture has to exist before the manager, or the error from reading the table would be
  // missed.
  frametest::LogCapture log;
  EpisodeManager& manager = Manager();
  EXPECT_TRUE(log.Has(spdlog::level::err, {"DIRECTION_SEQ", "SCENE_NUMBER"})) << log.Dump();
  calls.clear();
  manager.PlayEpisode(1001);
  // The damaged table leaves no episode 1001 to find, so the start is refused with a message and
  // no screen or sound is asked for.
  EXPECT_TRUE(log.Has(spdlog::level::err, {"1001", "not in the episode table"})) << log.Dump();
  EXPECT_TRUE(calls.empty());
}

TEST_F(StoryFixture, AMissingScriptGivesAnEmptyEpisodeThatTheFirstTapEnds) {
  SignInAt(1001);
  EpisodeManager& manager = Manager();
  // Works on a copy of the row, so the table keeps its proper script name.
  DirectionSEQData missing = *manager.GetEpisodeData(1001);
  missing.DIRECTION_FILE = "ST_NOT_THERE";
  frametest::LogCapture log;
  manager.PlayEpisode(missing);
  PassTitleCard();
  EXPECT_TRUE(log.Has(spdlog::level::err, {"ST_NOT_THERE"})) << log.Dump();
  // False means there is no line to go on to, so the episode is over at the first tap.
  EXPECT_FALSE(manager.MoveToNext());
}

}  // namespace

namespace {

using namespace storytest;
using Farlane::GameManager;

std::string TalkText() {
  const Farlane::UITalkBox* box = GameManager::Instance().GetObject<Farlane::UITalkBox>();
  return box && box->m_LabelTalk ? box->m_LabelTalk->text() : std::string();
}

// A first line without a background transition reaches the talk box while the play starts;
// so does the line a resume lands on. Either must still read in the box.
TEST_F(StoryFixture, ALineWithoutATransitionKeepsItsTextWhenThePlayStarts) {
  SignInAt(1002);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(1002));
  PassTitleCard();
  EXPECT_NE(TalkText().find(manager.GetScript(1)), std::string::npos) << TalkText();

  SignInAt(1001, 7, R"("PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001, "LAST_INDEX": 7, "CHOICE_SELECT": [910102]})");
  manager.PlayEpisode(1001);
  EXPECT_NE(TalkText().find(manager.GetScript(7)), std::string::npos) << TalkText();
}

// A resume fills the log with the lines read before, of the taken branch only, then the line
// it lands on.
TEST_F(StoryFixture, AResumedEpisodeLogsTheLinesOfTheTakenBranches) {
  SignInAt(1001, 7, R"("PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001, "LAST_INDEX": 7, "CHOICE_SELECT": [910102]})");
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(1001);
  const Farlane::UIEpisodeLog* log = GameManager::Instance().GetObject<Farlane::UIEpisodeLog>();
  ASSERT_NE(log, nullptr);
  std::vector<std::string> logged;
  for (const Farlane::UIEpisodeLogText* entry : log->Entries()) logged.push_back(entry->ScriptData().TEXT);
  const std::vector<std::string> expected = {manager.GetScript(1), manager.GetScript(2), manager.GetScript(6),
                                             manager.GetScript(7)};
  EXPECT_EQ(logged, expected);
}

// A memory or gift episode is never resumed: a choice in it leaves the story's resume point
// where it was (none, or the line of a main episode left half-read), so that the episode button
// still opens the story's own episode from its start (the ending map for an ending) or its line.
TEST_F(StoryFixture, AChoiceInAMemoryOrGiftEpisodeKeepsTheStorysResumePoint) {
  struct Case {
    int aside, storyEpisode, storyLine;
  };
  for (const Case& c : {Case{4001, 1002, 0}, Case{5001, 3001, 0}, Case{5001, 1001, 7}}) {
    SCOPED_TRACE(fmt::format("episode {} with the story at {} line {}", c.aside, c.storyEpisode, c.storyLine));
    SignInAt(c.storyEpisode, c.storyLine);
    EpisodeManager& manager = Manager();
    DirectionSEQData aside = *manager.GetEpisodeData(c.aside);
    aside.DIRECTION_FILE = "ST_CHOICE";
    manager.PlayEpisode(aside);
    PassTitleCard();
    ASSERT_TRUE(RunUntil([&] {  // read on, as taps would, to the choice
      if (manager.State() == Farlane::kVN_STATE::Select) return true;
      if (manager.IsEnableDirection())
        manager.FinishDirection();
      else
        manager.MoveToNext();
      return false;
    }));
    Farlane::UISelect* select = GameManager::Instance().GetObject<Farlane::UISelect>();
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(RunUntil([&] { return select->Buttons().size() == 2 && !select->IsSelect(); }));
    select->Buttons()[1]->OnClickSelectText();
    ASSERT_FALSE(requests->sent.empty());
    EXPECT_EQ(requests->sent.back(), fmt::format("Select({},910102)", c.storyLine));
    manager.DisposeObject();
  }
}

// While a choice's reward is presented the episode cannot be left, by the bar's exit or the back
// key; once it has closed, the back key asks to leave.
TEST_F(StoryFixture, TheExitWaitsForTheRewardPresentationAndTheBackKeyIsTheExit) {
  SignInAt(1001, 2, R"("PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001, "LAST_INDEX": 2})");
  EpisodeManager& manager = Manager();
  std::function<void()> closePresentation;
  manager.Screens().presentReward = [&](const VN_REWARD_DATA&, bool, std::function<void()> closed) {
    closePresentation = std::move(closed);
  };
  manager.PlayEpisode(1001);
  Farlane::UISelect* select = GameManager::Instance().GetObject<Farlane::UISelect>();
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(RunUntil([&] { return select->Buttons().size() == 2 && !select->IsSelect(); }));
  select->Buttons()[0]->OnClickSelectText();  // bought with rubies, favor for character 2
  ASSERT_TRUE(closePresentation) << "the reward was not presented";
  GameManager::Instance().GetObject<Farlane::UIEpisodeTopBar>()->OnClickExit();
  world.input().backDown = true;
  RunFrames(1);
  EXPECT_TRUE(OpenPopUpTexts().empty()) << "the episode could be left during the presentation";
  closePresentation();
  world.input().backDown = true;
  RunFrames(1);
  EXPECT_EQ(OpenPopUpTexts().size(), 1u) << "the back key did not ask to leave the episode";
}

}  // namespace
