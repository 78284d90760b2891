// The end of an episode by its kind: the request it reports with, whether an advertisement
// closes it, the reports, and what follows on the way back to the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/TextManager.h"
#include "unit/story/StoryFixture.h"

namespace {

using namespace storytest;

struct CompletionCase {
  const char* name;
  int episode;
  std::string document;  // extra top-level fields of the player's document
  std::function<void(EpisodeManager&)> duringPlay;
  std::string request;
  bool interstitial;
  std::vector<std::string> events;     // the completion's reports, in order
  std::vector<std::string> followUps;  // screens asked after the way back, in order
};

// Characters 2 and 4 hold the same favor, yet the pop-up case below expects a single pop-up, for
// character 4.
const std::string kNearFavor = R"("FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 92}, "4": {"CHAR_CODE": 4, "MIN": 92}})";

// The three values come back in the request, as in "Illust(10201,2,01,4001)".
void SeeIllust(EpisodeManager& m) { m.SaveIllustData("10201", "2", "01"); }
// The request repeats 201 and 3, followed by the episode: "CharacterGift(201,3,5001)". The 5 does
// not show up in it.
void GiveGift(EpisodeManager& m) { m.SaveGiftData(201, 3, 5); }

class StoryCompletion : public StoryFixture, public testing::WithParamInterface<CompletionCase> {};

TEST_P(StoryCompletion, ReportsByKindAndGoesOnToTheLobby) {
  const CompletionCase& c = GetParam();
  SignInAt(c.episode, 0, c.document);
  EpisodeManager& manager = Manager();
  // Passing the table row goes straight to the title card. By number, some kinds would first open
  // a screen of their own, such as the endings map for 3001.
  manager.PlayEpisode(*manager.GetEpisodeData(c.episode));
  PassTitleCard();
  // Has to come after PlayEpisode, because starting an episode drops an illustration that is still
  // pending.
  if (c.duringPlay) c.duringPlay(manager);
  // Drops what the sign-in and the start recorded, so the comparisons below see the completion
  // alone.
  events.clear();
  calls.clear();

  manager.FinishEpisode(false);
  // The request leaves at once, before the fade. Comparing the whole list also rules out a second
  // request.
  ASSERT_EQ(requests->sent, std::vector<std::string>{c.request});
  EXPECT_FALSE(Called("lobby on")) << "the lobby came back before the end fade";
  PassEndFade();
  // Gives the screens that follow the lobby two frames to be asked for before the record is read.
  RunFrames(2);

  EXPECT_EQ(Called("interstitial"), c.interstitial);
  EXPECT_EQ(events, c.events);
  std::vector<std::string> after;
  // Everything recorded after the lobby's return counts as a follow-up. With "lobby on", "review
  // pop-up", "check quest" the list is the last two, and a screen that came too early would be
  // missing from it.
  const auto lobby = std::find(calls.begin(), calls.end(), "lobby on");
  // Must stop the test here, since stepping past the end of the list below would be undefined.
  ASSERT_NE(lobby, calls.end()) << "the lobby never came back";
  for (auto it = std::next(lobby); it != calls.end(); ++it) after.push_back(*it);
  EXPECT_EQ(after, c.followUps);
  EXPECT_FALSE(manager.IsPlay());
  EXPECT_TRUE(manager.EpisodeStartEventCheck());
  EXPECT_TRUE(manager.PendingIllustName().empty()) << "an illustration stayed pending after the episode";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ByKind, StoryCompletion,
    testing::Values(
        CompletionCase{"Prologue", 1000, "", {}, "Episode(1001,false,1000)", false,
                       {"end ST_SHORT clear all", "STORY_ST_SHORT_END", "IS_AD_IMPRESSION=0.01", "step prologue_2_end",
                        "PROLOGUE_END_USER"},
                       {"check quest"}},
        // Episode 1002 is the favor pop-up's episode and its chapter the review chapter.
        CompletionCase{"MainWithFavorAndReviewPopUps", 1002, kNearFavor, {}, "Episode(1003,true,1002)", false,
                       {"end ST_SHORT clear all", "STORY_ST_SHORT_END", "IS_AD_IMPRESSION=0.01"},
                       {"favor pop-up 4", "review pop-up", "check quest"}},
        CompletionCase{"MainFromTheAdvertisedChapters", 1004, "", {}, "Episode(1005,true,1004)", true,
                       {"end ST_SHORT clear all", "STORY_ST_SHORT_END", "IS_AD_IMPRESSION=0.01"},
                       {"check quest"}},
        CompletionCase{"SpecialWithIllustration", 2001, "", SeeIllust, "EpisodeWithIllust(1002,10201,2,01,2001)", true,
                       {"end ST_CHOICE clear all", "STORY_ST_CHOICE_END"}, {}},
        CompletionCase{"SpecialWithout", 2001, "", {}, "Episode(1002,false,2001)", true,
                       {"end ST_CHOICE clear all", "STORY_ST_CHOICE_END"}, {}},
        CompletionCase{"Critical", 1005, "", {}, "CriticalEpisode(true,1005,1002,1005)", true,
                       {"end ST_SHORT clear all", "IS_AD_IMPRESSION=0.01", "STORY_ST_SHORT_END"}, {}},
        CompletionCase{"MemoryWithIllustration", 4001, "", SeeIllust, "Illust(10201,2,01,4001)", true,
                       {"end ST_SHORT clear all", "STORY_ST_SHORT_END"}, {}},
        CompletionCase{"MemoryWithout", 4001, "", {}, "EpisodePuzzle(4001)", true,
                       {"end ST_SHORT clear all", "STORY_ST_SHORT_END"}, {}},
        CompletionCase{"FirstEnding", 3001, kNearFavor, {}, "FirstEnding(3001,1 rewards,1000,-,,,3001)", true,
                       {"end ST_SHORT clear all", "IS_AD_IMPRESSION=0.01", "ENDING", "STORY_ST_SHORT_END"},
                       {"ending clear"}},
        CompletionCase{"EndingAgain", 3001,
                       R"("PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 3001, "CLEAR_ENDINGS": {"1": 3001}, "ENDING_COUNT": 1})",
                       {}, "EndingAgain(1000,1 rewards,3001)", true,
                       {"end ST_SHORT clear all", "IS_AD_IMPRESSION=0.01", "ENDING", "STORY_ST_SHORT_END"},
                       {"ending clear"}},
        CompletionCase{"Gift", 5001, "", GiveGift, "CharacterGift(201,3,5001)", true,
                       {"end ST_SHORT clear all", "IS_AD_IMPRESSION=0.01", "USE_ITEM_GIFT", "STORY_ST_SHORT_END"},
                       {}}),
    [](const testing::TestParamInfo<CompletionCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(StoryFixture, AnIllustrationFromTheEpisodeIsToldInAToast) {
  SignInAt(2001);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(2001));
  PassTitleCard();
  manager.SaveIllustData("10201", "2", "01");
  manager.FinishEpisode(false);
  PassEndFade();
  RunFrames(2);
  const std::vector<std::string> toasts = ToastTexts();
  // Stops here unless there is exactly one toast, because the lines below read the first.
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_NE(toasts[0].find(Farlane::TextManager::Instance().GetBundleText(2)), std::string::npos) << toasts[0];
  // The placeholder must have been replaced, so the text names something in its place.
  EXPECT_EQ(toasts[0].find("{0}"), std::string::npos) << toasts[0];
}

// An illustration seen in one episode is never granted by the next one.
TEST_F(StoryFixture, APendingIllustrationIsForgottenWhenTheNextEpisodeStarts) {
  SignInAt(2001);
  EpisodeManager& manager = Manager();
  // Saved before PlayEpisode on purpose: the start has to forget it.
  manager.SaveIllustData("10201", "2", "01");
  manager.PlayEpisode(*manager.GetEpisodeData(2001));
  PassTitleCard();
  manager.FinishEpisode(false);
  // The plain request is expected; had the illustration survived, it would be EpisodeWithIllust,
  // as in the table above.
  EXPECT_EQ(requests->sent, std::vector<std::string>{"Episode(1002,false,2001)"});
}

TEST_F(StoryFixture, AFirstEndingEmptiesTheFavorAndReportsTheEndingAchievements) {
  SignInAt(3001, 0, kNearFavor);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(3001));
  PassTitleCard();
  // The server's answer, as the real request would merge it.
  requests->hold = true;
  // With hold set the answer waits in requests->held, so the test decides when it arrives.
  manager.FinishEpisode(false);
  ASSERT_EQ(requests->held.size(), 1u);
  // The player's data must change before the answer runs, because the achievements are judged by
  // the merged record: one ending cleared, and it is the normal one, 3001.
  Update(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1000, "CLEAR_ENDINGS": {"7": 3001}, "ENDING_COUNT": 1}})");
  // Forgets earlier achievements, so that those listed at the end come from the answer onward.
  achievements.clear();
  // Delivers the answer. The favor is still there afterwards and goes when the fade has passed.
  requests->held.front()();
  EXPECT_FALSE(data().GetUserData()->FAVOR_DATA.empty()) << "the favor went before the end fade";
  PassEndFade();
  RunFrames(2);
  EXPECT_TRUE(data().GetUserData()->FAVOR_DATA.empty());
  EXPECT_TRUE(Called("ending clear"));
  EXPECT_EQ(achievements, (std::vector<kACHIEVE>{kACHIEVE::EndingClear1, kACHIEVE::NormalEndingClear}));
}

TEST_F(StoryFixture, EveryEndingClearedIsReportedAsTheWholeStory) {
  SignInAt(3001, 0,
           R"("PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 3001, "ENDING_COUNT": 5,
               "CLEAR_ENDINGS": {"1": 3001, "2": 3002, "3": 3003, "4": 3004, "5": 3005}})");
  EpisodeManager& manager = Manager();
  // Asks for the report directly, without playing. With all five endings from 3001 to 3005
  // cleared, STORY_END_ALL follows the usual ENDING; the table's cases with a single ending report
  // ENDING alone.
  manager.CheckEndingEvent();
  EXPECT_EQ(events, (std::vector<std::string>{"ENDING", "STORY_END_ALL"}));
}

// Leaving early saves where the player was; nothing is saved for episodes that never resume.
struct LeaveCase {
  const char* name;
  int episode;
  int advances;  // lines advanced past the first
  // Empty when leaving must send nothing.
  std::vector<std::string> requests;
};

class StoryLeavingEarly : public StoryFixture, public testing::WithParamInterface<LeaveCase> {};

TEST_P(StoryLeavingEarly, SavesTheLineWhereThePlayerLeft) {
  const LeaveCase& c = GetParam();
  SignInAt(c.episode);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(c.episode));
  PassTitleCard();
  for (int i = 0; i < c.advances; ++i) manager.MoveToNext();
  events.clear();
  // True means that the player gives up: the place is saved with Following instead of a completion
  // being reported.
  manager.FinishEpisode(true);
  EXPECT_EQ(requests->sent, c.requests);
  // The lobby is back without an end fade, unlike after a completed episode.
  EXPECT_TRUE(Called("lobby on"));
  ASSERT_FALSE(events.empty());
  // A find that starts at position 0 tests the beginning of the text; what follows "stop " is left
  // open.
  EXPECT_EQ(events.front().rfind("end ST_SHORT stop ", 0), 0u) << events.front();
}

INSTANTIATE_TEST_SUITE_P(ByPlace, StoryLeavingEarly,
                         testing::Values(LeaveCase{"MainAtItsSecondLine", 1002, 1, {"Following(2)"}},
                                         // Play ran past the last of the three lines.
                                         LeaveCase{"MainPastItsEnd", 1002, 3, {"Following(3)"}}, LeaveCase{"Memory", 4001, 1, {}},
                                         LeaveCase{"Gift", 5001, 1, {}}),
                         [](const testing::TestParamInfo<LeaveCase>& param) { return std::string(param.param.name); });

TEST_F(StoryFixture, AReplaySendsNothingEvenWhenLeftEarly) {
  // The player stands at 1004 and replays 1001, so a stray report would touch progress that
  // belongs to another episode.
  SignInAt(1004);
  EpisodeManager& manager = Manager();
  // Ends one replay as completed and one by leaving early, on the same manager, so the replay mark
  // has to be cleared in between.
  for (bool giveUp : {false, true}) {
    manager.Replay(1001);
    EXPECT_TRUE(manager.IsReplay());
    PassTitleCard();
    manager.FinishEpisode(giveUp);
    PassEndFade();
    RunFrames(2);
    EXPECT_FALSE(manager.IsReplay());
  }
  EXPECT_TRUE(requests->sent.empty());
  // One return for each round. The record is not cleared between them, so a doubled or missing
  // return would show.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "lobby on"), 2);
}

// The end of what is published: the clear is reported with the progress kept on the episode,
// and the player is told that the story continues soon, never that something failed.
TEST_F(StoryFixture, WithoutAFollowingEpisodeTheProgressStaysAndTheStoryContinuesSoon) {
  SignInAt(1003);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(1003));
  PassTitleCard();
  manager.FinishEpisode(false);
  EXPECT_EQ(requests->sent, std::vector<std::string>{"LastEpisode(true,1003)"});
  PassEndFade();
  EXPECT_EQ(data().GetUserData()->PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1003);
  EXPECT_EQ(OpenPopUpTexts(), std::vector<std::string>{LocalText(EpisodeManager::kTEXT_STORY_CONTINUES_SOON)});
  EXPECT_TRUE(Called("lobby on"));
  EXPECT_TRUE(Called("check quest"));
}

// An episode read to its end waits for the next one: until it is published the button only
// tells so; then the story moves on to it.
TEST_F(StoryFixture, AnEpisodeReadToItsEndLeadsToTheNextOnceOneIsPublished) {
  SignInAt(1003, PlayerEpisodeData::kREAD_TO_END);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(1003);
  EXPECT_TRUE(requests->sent.empty());
  EXPECT_FALSE(Farlane::GameManager::Instance().HasKey<Farlane::UIEpisodeLogo>());
  EXPECT_EQ(OpenPopUpTexts(), std::vector<std::string>{LocalText(EpisodeManager::kTEXT_STORY_CONTINUES_SOON)});

  SignInAt(1002, PlayerEpisodeData::kREAD_TO_END);
  requests->hold = true;
  manager.PlayEpisode(1002);
  ASSERT_EQ(requests->sent, std::vector<std::string>{"ContinueEpisode(1003)"});
  // The server's answer moves the progress to the next episode's first line.
  PlayerEpisodeData& progress = data().GetUserData()->PLAYER_EPISODE_DATA;
  progress.DIRECTION_INDEX = 1003;
  progress.LAST_INDEX = 1;
  requests->held.front()();
  EXPECT_TRUE(Farlane::GameManager::Instance().HasKey<Farlane::UIEpisodeLogo>());
  EXPECT_EQ(manager.PlayDirection().INDEX, 1003);
}

// A second end while the first one's fade runs changes nothing.
TEST_F(StoryFixture, ASecondEndDuringTheFadeIsIgnored) {
  SignInAt(1002);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(1002));
  PassTitleCard();
  manager.FinishEpisode(false);
  // Both kinds of end are tried during the fade, completing again and giving up; the first one's
  // request must stay the only one.
  manager.FinishEpisode(false);
  manager.FinishEpisode(true);
  EXPECT_EQ(requests->sent.size(), 1u);
}

// The fade starts on the frame after the server's answer; a touch on the last line in between
// must not report the clear again (the second report's fade would take the first one's place).
TEST_F(StoryFixture, ASecondEndBetweenTheAnswerAndTheFadeSendsNothing) {
  SignInAt(1004, 0, "");
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(1004));
  PassTitleCard();
  requests->hold = true;
  manager.FinishEpisode(false);
  ASSERT_EQ(requests->held.size(), 1u);
  requests->held.front()();
  requests->held.clear();
  manager.FinishEpisode(false);
  EXPECT_EQ(requests->sent.size(), 1u) << "the clear was reported twice";
  PassEndFade();
  RunFrames(2);
  EXPECT_TRUE(Called("lobby on"));
}

}  // namespace

namespace {

using namespace storytest;

// The restart path disposes the player while its report is on the way: the late answer finds
// nothing to continue. A second end meanwhile sends nothing.
TEST_F(StoryFixture, AnAnswerAfterTheRestartFindsNothingToContinue) {
  SignInAt(1002);
  EpisodeManager& manager = Manager();
  manager.PlayEpisode(*manager.GetEpisodeData(1002));
  PassTitleCard();
  requests->hold = true;
  manager.FinishEpisode(true);
  manager.FinishEpisode(false);  // a second end while the first report travels
  // Keeps a copy of the waiting answers, so that they can still be called after the player is
  // disposed.
  std::vector<std::function<void()>> late = requests->held;
  // One answer from two ends: the second sent nothing although the first had not been answered.
  ASSERT_EQ(late.size(), 1u);
  manager.DisposeObject();
  RunFrames(2);
  // Cleared after the disposal, so anything recorded from here on was caused by the late answer.
  calls.clear();
  for (const auto& answer : late) answer();
  RunFrames(2);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
