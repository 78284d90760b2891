// A report the server does not take: the local copy stays as it was, the update-failure pop-up
// is shown, the episode stays on screen, and ending it again once the server answers works.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/UIPopUp.h"
#include "unit/story/StoryFixture.h"

namespace {

using namespace storytest;

// One way of leaving an episode paired with one refusal. The same giveUp value goes to both
// FinishEpisode calls, so the second try repeats the first and only the server's answer differs.
struct FailureCase {
  const char* name;
  bool giveUp;
  standin::CloudResponse failure;
  std::string goodAnswer;
};

class StoryRefusedReport : public StoryFixture, public testing::WithParamInterface<FailureCase> {
 protected:
  // The pop-up from the refusal must be gone before the second try, because the test ends by
  // expecting no open pop-up at all.
  void CloseOpenPopUps() {
    for (Farlane::UIPopUp* p : LiveComponents<Farlane::UIPopUp>())
      if (p->sceneObject().activeSelf()) p->DisposeObject();
  }
};

TEST_P(StoryRefusedReport, KeepsTheLocalCopyAndTheEpisodeUntilTheServerTakesIt) {
  const FailureCase& c = GetParam();
  SignInGuest();
  SignInAt(1002);
  // Real requests are needed here: the recorder calls back at once, so no failure would ever reach
  // the manager.
  EpisodeManager& manager = Manager(/*realRequests=*/true);
  manager.PlayEpisode(*manager.GetEpisodeData(1002));
  PassTitleCard();
  manager.MoveToNext();
  // Taken after the step forward, so the comparison covers only what the refused FinishEpisode
  // does.
  const boost::json::object before = Document();

  transport().answers["/functions/onUpdateUserData"] = c.failure;
  manager.FinishEpisode(c.giveUp);
  RunFrames(5);
  // Returns at once when no fade is running, so one sequence serves every case.
  PassEndFade();
  EXPECT_EQ(OpenPopUpTexts(), std::vector<std::string>{LocalText(70004)});
  EXPECT_EQ(Document(), before) << "the refused report changed the local copy";
  EXPECT_FALSE(Called("lobby on")) << "the episode was left although the server did not take it";

  CloseOpenPopUps();
  transport().answers["/functions/onUpdateUserData"] = nettest::Result(c.goodAnswer);
  manager.FinishEpisode(c.giveUp);
  RunFrames(5);
  PassEndFade();
  RunFrames(2);
  EXPECT_TRUE(OpenPopUpTexts().empty());
  EXPECT_TRUE(Called("lobby on"));
}

INSTANTIATE_TEST_SUITE_P(ByFailure, StoryRefusedReport,
                         testing::Values(FailureCase{"LeftEarlyServerDown",
                                                     true,
                                                     {0, "", "connection refused"},
                                                     R"({"PLAYER_EPISODE_DATA": {"LAST_INDEX": 2}})"},
                                         FailureCase{"LeftEarlyErrorAnswer", true, nettest::Result(R"({"ERROR": 7})"),
                                                     R"({"PLAYER_EPISODE_DATA": {"LAST_INDEX": 2}})"},
                                         FailureCase{"ClearedServerDown",
                                                     false,
                                                     {503, "{}", ""},
                                                     R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "LAST_INDEX": 0}})"},
                                         FailureCase{"ClearedErrorAnswer", false, nettest::Result(R"({"ERROR": 7})"),
                                                     R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "LAST_INDEX": 0}})"}),
                         [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

}  // namespace
