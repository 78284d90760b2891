// The story requests' packets, built from a small local document with the clock held still:
// episode completion with saved choices and puzzle grants, endings with their one reward mail,
// choices free and paid, hints, names, episode entries, the reset and the tutorial marks.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unit/net/RequestFixture.h"
#include "vn/StageInterfaces.h"

namespace {

using nettest::RequestOutcome;
using Callback = NetworkManager::Callback;

// Episode 1003 is being played with choices [2, 1]; piece 402 (episode 1004) was granted before.
constexpr std::string_view kDocument = R"({
  "DT": 100,
  "ITEM_DATA": {"302": 4, "304": 15, "305": 10, "350": 1},
  "FAVOR_DATA": {"3": {"CHAR_CODE": 3, "MIN": 20}},
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "CHOICE_SELECT": {"0": 2, "1": 1}, "CLEAR_EPISODE_COUNT": 4,
                          "ENDING_COUNT": 1, "PURCHASE_SELECT": {"0": 50001}, "PURCHASE_EPIOSDE": {"0": 2001, "1": 2002},
                          "REWARD_COUNT": 2, "IS_EPISODE_REWARD": true},
  "HINT_COUNT": 3,
  "TUTORIAL_DATA": {"1": 1},
  "PUZZLE_REWARD": {"402": 1}
})";
constexpr std::string_view kEveryTutorialDone =
    R"({"DT": 100, "TUTORIAL_DATA": {"1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "6": 6}})";

// The puzzle mail as sent, its texts left out.
std::string PuzzleGrant(int piece) {
  // The held clock, 1752000000000, appears as the mail's key, its MAIL_ID, its STDT and the mark
  // under the piece in PUZZLE_REWARD. The text has no outer braces, so a case can join it to other
  // members with a comma.
  return R"("MAIL":{"1752000000000":{"TYPE":1,"MAIL_ID":"1752000000000","STDT":"1752000000000","REWARD":[{"ITEM_CODE":)" +
         std::to_string(piece) + R"(,"QTY":1}]}},"PUZZLE_REWARD":{")" + std::to_string(piece) + R"(":1752000000000})";
}
// The choices go under 1003, the DIRECTION_INDEX of kDocument, even in the cases that pass 1004 as
// the finished episode.
const std::string kSavedChoices = R"("SELECT_DATA":{"1003":{"0":2,"1":1}})";

// Endings take their rewards as Reward, while choices take VN_REWARD_DATA, which holds the type as
// an int. That is why an item has two builders, Item and ItemReward.
Reward Item(int code, int qty) { return Reward{kREWARD_TYPE::Item, code, qty}; }
VN_REWARD_DATA Favor(int charCode, int qty) { return {static_cast<int>(kREWARD_TYPE::Favor), charCode, qty}; }
// The reward is for every character, so the code stays 0.
VN_REWARD_DATA AllFavor(int qty) { return {static_cast<int>(kREWARD_TYPE::AllFavor), 0, qty}; }
VN_REWARD_DATA ItemReward(int code, int qty) { return {static_cast<int>(kREWARD_TYPE::Item), code, qty}; }

// A script player that sits at a choice outside a replay. Only the resource path differs between
// instances, since that is what the test of built-in scripts varies.
class FakeScriptPlayer : public Farlane::VNScriptPlayer {
 public:
  explicit FakeScriptPlayer(Farlane::kRESOURCE_PATH path) : m_Path(path) {}
  Farlane::kAUTO Auto() const override { return Farlane::kAUTO::None; }
  Farlane::kVN_STATE State() const override { return Farlane::kVN_STATE::Select; }
  Farlane::kRESOURCE_PATH ResourcePath() const override { return m_Path; }
  bool IsReplay() const override { return false; }
  int GetCurrentIndex() const override { return 0; }
  std::string GetScript(int) const override { return {}; }
  bool MoveToSelect(int, int) override { return false; }
  void SetReplayIndex(int, int) override {}
  bool MoveToNext() override { return false; }

 private:
  Farlane::kRESOURCE_PATH m_Path;
};

// Every case is worked out from kDocument, so a change to a number there moves the expected
// packets: 15 of item 304 become 12 after a payment of 3, and CLEAR_EPISODE_COUNT 4 becomes 5
// after a finished episode.
class StoryRequests : public nettest::RequestFixture {
 protected:
  void SetUp() override {
    // The two types behave differently in paid choices: 304, of type 1, is counted down, while
    // 350, of type 5, only has to be owned. 351 is in the table but not in kDocument, which makes
    // it the item that is missing.
    PutTable("ITEM", R"([{"INDEX": 302, "TYPE": 1}, {"INDEX": 304, "TYPE": 1}, {"INDEX": 305, "TYPE": 1},
                         {"INDEX": 350, "TYPE": 5}, {"INDEX": 351, "TYPE": 5}])");
    // A piece is due when its episode is finished and PUZZLE_REWARD does not list it yet. So 1003
    // grants 401, 1004 grants nothing because 402 is already listed, and 3001 grants 403. Episode
    // 3002 has no row, which gives an ending without a piece.
    PutTable("PUZZLE", R"([{"INDEX": 401, "IF_CLEAR_EPISODE_INDEX": 1003}, {"INDEX": 402, "IF_CLEAR_EPISODE_INDEX": 1004},
                           {"INDEX": 403, "IF_CLEAR_EPISODE_INDEX": 3001}])");
    Start(kDocument);
  }
};

TEST_F(StoryRequests, FinishingAnEpisodeSavesItsChoicesMovesOnAndGrantsItsPuzzlePiece) {
  Check({
      {"a main episode with a piece due", [](NetworkManager& n, Callback cb) { n.ReqEpisodeUpdate(1004, true, 1003, cb); },
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1004,"CHOICE_SELECT":null,"LAST_INDEX":0,"CLEAR_EPISODE_COUNT":5,)"
       R"("IS_EPISODE_REWARD":true,)" +
           kSavedChoices + "}," + PuzzleGrant(401) + "}"},
      {"a special episode whose piece was granted before",
       [](NetworkManager& n, Callback cb) { n.ReqEpisodeUpdate(1005, false, 1004, cb); },
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1005,"CHOICE_SELECT":null,"LAST_INDEX":0,"CLEAR_EPISODE_COUNT":5,)"
       R"("IS_EPISODE_REWARD":false,)" +
           kSavedChoices + "}}"},
      {"a special episode with a new illustration",
       [](NetworkManager& n, Callback cb) { n.ReqEpisodeUpdate(1004, "IL_03_02", "03", "02", 1004, cb); },
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1004,"CHOICE_SELECT":null,)" + kSavedChoices +
           R"(,"LAST_INDEX":0,"CLEAR_EPISODE_COUNT":5},"ILLUST_DATA":{"03":{"02":"IL_03_02"}}})"},
      {"a critical episode", [](NetworkManager& n, Callback cb) { n.ReqCriticalEpisodeUpdate(true, 1003, 1004, 1003, cb); },
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":null,"CLEAR_CRITICAL":{"1003":true},"DIRECTION_INDEX":1004,)"
       R"("LAST_INDEX":0,"CLEAR_EPISODE_COUNT":5,)" +
           kSavedChoices + "}," + PuzzleGrant(401) + "}"},
      {"an illustration outside the main line",
       [](NetworkManager& n, Callback cb) { n.ReqIllustUpdate("IL_02_01", "02", "01", 1003, cb); },
       R"({"ILLUST_DATA":{"02":{"01":"IL_02_01"}},)" + PuzzleGrant(401) + "}"},
      {"a puzzle piece alone", [](NetworkManager& n, Callback cb) { n.ReqEpisodePuzzleUpdate(1003, cb); },
       "{" + PuzzleGrant(401) + "}"},
      {"no puzzle piece due calls back at once", [](NetworkManager& n, Callback cb) { n.ReqEpisodePuzzleUpdate(1004, cb); },
       "nothing"},
  });
}

// An ending raises ENDING_COUNT from 1 to 2, sets CLEAR_EPISODE_COUNT to 0 and sends null for the
// favor and the critical marks. Rewards and a due piece share one mail, since mails are keyed by
// the time and a second one at the same moment would have the same key. An empty reward list still
// sends a mail, with an empty REWARD. In the last case piece 403 is already among the rewards, so
// it is mailed once but still marked in PUZZLE_REWARD.
TEST_F(StoryRequests, AnEndingRestartsFavorAndOutfitAndMailsEveryRewardOnce) {
  Check({
      {"with its ending, an illustration and a piece due",
       [](NetworkManager& n, Callback cb) {
         // Ending 3 is recorded in CLEAR_ENDINGS, 1000 is the episode the player goes on to, and
         // 3001 is the finished episode that decides the piece.
         n.ReqEndingEpisodeUpdate(3, {Item(304, 30)}, 1000, "IL_03_03", "03", "03", 3001, cb);
       },
       R"({"ILLUST_DATA":{"03":{"03":"IL_03_03"}},"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1000,"CHOICE_SELECT":null,)"
       R"("LAST_INDEX":0,"CLEAR_ENDINGS":{"1752000000000":3},"CLEAR_CRITICAL":null,"ENDING_COUNT":2,"CLEAR_EPISODE_COUNT":0},)"
       R"("FAVOR_DATA":null,"PLAYER_CLOTHES":17000,"PUZZLE_REWARD":{"403":1752000000000},)"
       R"("MAIL":{"1752000000000":{"TYPE":1,"MAIL_ID":"1752000000000","STDT":"1752000000000",)"
       R"("REWARD":[{"ITEM_CODE":304,"QTY":30},{"ITEM_CODE":403,"QTY":1}]}}})"},
      {"without an illustration",
       [](NetworkManager& n, Callback cb) { n.ReqEndingEpisodeUpdate(3, {}, 1000, std::nullopt, "", "", 3002, cb); },
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1000,"CHOICE_SELECT":null,"LAST_INDEX":0,)"
       R"("CLEAR_ENDINGS":{"1752000000000":3},"CLEAR_CRITICAL":null,"ENDING_COUNT":2,"CLEAR_EPISODE_COUNT":0},)"
       R"("FAVOR_DATA":null,"PLAYER_CLOTHES":17000,)"
       R"("MAIL":{"1752000000000":{"TYPE":1,"MAIL_ID":"1752000000000","STDT":"1752000000000","REWARD":[]}}})"},
      {"without recording an ending, the piece already listed",
       [](NetworkManager& n, Callback cb) { n.ReqEndingEpisodeUpdate(1000, {Item(403, 1)}, 3001, cb); },
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1000,"CHOICE_SELECT":null,"LAST_INDEX":0,"ENDING_COUNT":2,)"
       R"("CLEAR_CRITICAL":null,"CLEAR_EPISODE_COUNT":0},"FAVOR_DATA":null,"PLAYER_CLOTHES":17000,)"
       R"("PUZZLE_REWARD":{"403":1752000000000},"MAIL":{"1752000000000":{"TYPE":1,"MAIL_ID":"1752000000000",)"
       R"("STDT":"1752000000000","REWARD":[{"ITEM_CODE":403,"QTY":1}]}}})"},
  });
}

// The finished episode must be one with a piece due. With 3001 the mail needs a second entry, for
// 403, so a request that added it in place would show here as a size of 2.
TEST_F(StoryRequests, TheEndingLeavesTheCallersRewardListAsItWas) {
  // The list is the episode table's row: a piece added to it would be mailed again by a later ending.
  const std::vector<Reward> rewards = {Item(304, 30)};
  Run(kDocument, [&](NetworkManager& n, Callback cb) { n.ReqEndingEpisodeUpdate(1000, rewards, 3001, cb); });
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].ITEM_CODE, 304);
}

TEST_F(StoryRequests, ChoicesAppendTheOptionAndCarryItsRewardsAndPayment) {
  Check({
      {"a free choice", [](NetworkManager& n, Callback cb) { n.ReqSelectUpdate(40, 50012, cb); },
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"2":50012},"LAST_INDEX":40}})"},
      {"two favor rewards: the last one counts",
       [](NetworkManager& n, Callback cb) {
         n.ReqSelectRewardUpdate(40, 50012, {Favor(2, 3), Favor(3, 5)}, cb);
       },
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"2":50012},"LAST_INDEX":40},"FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":25}}})"},
      {"favor for everyone ends the walk",
       [](NetworkManager& n, Callback cb) {
         n.ReqSelectRewardUpdate(40, 50012, {Favor(2, 3), AllFavor(1), Favor(3, 5)}, cb);
       },
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"2":50012},"LAST_INDEX":40},"FAVOR_DATA":{)"
       R"("2":{"CHAR_CODE":2,"MIN":1},"3":{"CHAR_CODE":3,"MIN":21},"4":{"CHAR_CODE":4,"MIN":1},"5":{"CHAR_CODE":5,"MIN":1}}})"},
      {"an item reward is granted with the choice",
       [](NetworkManager& n, Callback cb) { n.ReqSelectRewardUpdate(40, 50012, {ItemReward(302, 2)}, cb); },
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"2":50012},"LAST_INDEX":40},"ITEM_DATA":{"302":6},)"
       R"("LOG":{"MAIL":null,"USED":"SELECT","302":{"QTY":2,"QTY_BEFORE":4,"QTY_AFTER":6}}})"},
      {"a choice paid with rubies",
       [](NetworkManager& n, Callback cb) { n.ReqPurchaseSelectUpdate(40, 50012, 304, -3, {Favor(3, 5)}, cb); },
       R"({"PLAYER_EPISODE_DATA":{"PURCHASE_SELECT":{"1":50012},"CHOICE_SELECT":{"2":50012},"LAST_INDEX":40},)"
       R"("FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":25}},"ITEM_DATA":{"304":12},)"
       R"("LOG":{"MAIL":null,"USED":"SELECT","304":{"QTY":-3,"QTY_BEFORE":15,"QTY_AFTER":12}}})"},
      {"a paid choice with an item reward of the paid item",
       [](NetworkManager& n, Callback cb) { n.ReqPurchaseSelectUpdate(40, 50012, 304, -3, {ItemReward(304, 1)}, cb); },
       R"({"PLAYER_EPISODE_DATA":{"PURCHASE_SELECT":{"1":50012},"CHOICE_SELECT":{"2":50012},"LAST_INDEX":40},)"
       R"("ITEM_DATA":{"304":13},"LOG":{"MAIL":null,"USED":"SELECT","304":{"QTY":-2,"QTY_BEFORE":15,"QTY_AFTER":13}}})"},
      {"a choice opened by an owned object item uses nothing up",
       [](NetworkManager& n, Callback cb) { n.ReqPurchaseSelectUpdate(40, 50013, 350, -1, {}, cb); },
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"2":50013},"LAST_INDEX":40}})"},
      {"too few rubies", [](NetworkManager& n, Callback cb) { n.ReqPurchaseSelectUpdate(40, 50012, 304, -16, {}, cb); },
       "nothing", false, 10010},
      {"an object item not owned", [](NetworkManager& n, Callback cb) { n.ReqPurchaseSelectUpdate(40, 50013, 351, -1, {}, cb); },
       "nothing", false, 10041},
  });
}

TEST_F(StoryRequests, HintsNamesAndPositions) {
  Check({
      {"a hint used", [](NetworkManager& n, Callback cb) { n.ReqHintUpdate(302, -1, cb); },
       R"({"ITEM_DATA":{"302":3},"HINT_COUNT":4,"LOG":{"MAIL":null,"USED":"HINT","302":{"QTY":-1,"QTY_BEFORE":4,"QTY_AFTER":3}}})"},
      {"a hint without hints", [](NetworkManager& n, Callback cb) { n.ReqHintUpdate(302, -5, cb); }, "nothing", false, 10011},
      {"the name, trimmed", [](NetworkManager& n, Callback cb) { n.ReqPlayerName("  Mina ", cb); },
       R"({"PLAYER_EPISODE_DATA":{"PLAYER_NAME":"Mina","LAST_INDEX":1}})"},
      {"leaving an episode early", [](NetworkManager& n, Callback cb) { n.ReqFollowingUpdate(37, cb); },
       R"({"PLAYER_EPISODE_DATA":{"LAST_INDEX":37}})"},
      {"the main episode reward", [](NetworkManager& n, Callback cb) { n.ReqMainEpisodeReward(2, ItemData(305, 200), cb); },
       R"({"PLAYER_EPISODE_DATA":{"IS_EPISODE_REWARD":false,"REWARD_COUNT":3},"ITEM_DATA":{"305":210},)"
       R"("LOG":{"MAIL":null,"USED":"MAIN_EPISODE_REWARD","305":{"QTY":200,"QTY_BEFORE":10,"QTY_AFTER":210}}})"},
  });
}

TEST_F(StoryRequests, EnteringEpisodes) {
  Check({
      {"from its start", [](NetworkManager& n, Callback cb) { n.ReqContinueEpisodeUpdate(1004, cb); },
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1004,"CHOICE_SELECT":null,"LAST_INDEX":1}})"},
      {"a special episode unlocked", [](NetworkManager& n, Callback cb) { n.ReqSpecialEpisodeUpdate(2003, 304, -10, cb); },
       R"({"ITEM_DATA":{"304":5},"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"2":2003},"DIRECTION_INDEX":2003,"LAST_INDEX":1},)"
       R"("LOG":{"MAIL":null,"USED":"SPECIAL_EPISODE","304":{"QTY":-10,"QTY_BEFORE":15,"QTY_AFTER":5}}})"},
      {"a special episode too dear", [](NetworkManager& n, Callback cb) { n.ReqSpecialEpisodeUpdate(2003, 304, -20, cb); },
       "nothing", false, 10010},
      {"a memory episode unlocked", [](NetworkManager& n, Callback cb) { n.ReqMemoryEpisodeUpdate(4001, 304, -5, cb); },
       R"({"ITEM_DATA":{"304":10},"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"2":4001}},)"
       R"("LOG":{"MAIL":null,"USED":"MEMORY_EPISODE","304":{"QTY":-5,"QTY_BEFORE":15,"QTY_AFTER":10}}})"},
      {"set directly, without a callback", [](NetworkManager& n, Callback) { n.ReqEpisodeUpdate(1005); },
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1005,"LAST_INDEX":1,"CHOICE_SELECT":null}})", false},
  });
}

// A single tutorial is keyed by the time alone. The skip writes several at one moment, so each key
// has a further digit: tutorial 2 gets 17520000000001 and 6 gets 17520000000005. The digit is the
// tutorial's number less one, not a running count, so leaving out 4 leaves a gap at 3. Tutorial 4
// also moves the player to episode 1005, and there DIRECTION_INDEX is sent as a string, unlike in
// the other packets.
TEST_F(StoryRequests, TheResetTutorialsAndReview) {
  Check({
      {"the story reset", [](NetworkManager& n, Callback cb) { n.ReqResetProgress(cb); },
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":null,"CLEAR_CRITICAL":null,"CLEAR_EPISODE_COUNT":0,"LAST_INDEX":0,)"
       R"("DIRECTION_INDEX":1000},"FAVOR_DATA":null,"PLAYER_CLOTHES":17000})"},
      {"a tutorial finished", [](NetworkManager& n, Callback cb) { n.ReqTutorialUpdate(2, cb); },
       R"({"TUTORIAL_DATA":{"1752000000000":2}})"},
      {"the critical tutorial moves into its episode", [](NetworkManager& n, Callback cb) { n.ReqTutorialUpdate(4, cb); },
       R"({"TUTORIAL_DATA":{"1752000000000":4},"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":"1005","CHOICE_SELECT":null,"LAST_INDEX":1}})"},
      {"the skip marks what is left but the critical one", [](NetworkManager& n, Callback cb) { n.ReqTutorialSkip(cb); },
       R"({"TUTORIAL_DATA":{"17520000000001":2,"17520000000002":3,"17520000000004":5,"17520000000005":6}})"},
      {"the skip with nothing left still sends", [](NetworkManager& n, Callback cb) { n.ReqTutorialSkip(cb); },
       R"({"TUTORIAL_DATA":{}})", true, std::nullopt, kEveryTutorialDone},
      {"the review answered", [](NetworkManager& n, Callback cb) { n.ReqReviewUpdate(cb); }, R"({"REVIEW_COUNT":1})"},
  });
}

// With the Resource path neither request sends a packet, yet both callbacks must run, or the story
// would wait for an answer that never comes. With Bundle both are sent.
TEST_F(StoryRequests, WithBuiltInScriptsChoicesAndTheNameStayOnTheDevice) {
  struct Case {
    Farlane::kRESOURCE_PATH path;
    bool sent;
  };
  // The player is passed to no call: the requests have to find it by themselves, so it must stay
  // alive through both runs of a case.
  for (const Case& c : {Case{Farlane::kRESOURCE_PATH::Resource, false}, Case{Farlane::kRESOURCE_PATH::Bundle, true}}) {
    SCOPED_TRACE(host::json::EnumName(c.path));
    FakeScriptPlayer player(c.path);
    const RequestOutcome choice = Run(kDocument, [](NetworkManager& n, Callback cb) { n.ReqSelectUpdate(40, 50012, cb); });
    EXPECT_EQ(choice.packet != "nothing", c.sent);
    EXPECT_TRUE(choice.calledBack);
    const RequestOutcome name = Run(kDocument, [](NetworkManager& n, Callback cb) { n.ReqPlayerName("Mina", cb); });
    EXPECT_EQ(name.packet != "nothing", c.sent);
    EXPECT_TRUE(name.calledBack);
    // No answer comes back to fill in the name here, so the request itself must have written it to
    // the local data.
    if (!c.sent) {
      EXPECT_EQ(data().PlayerName(), "Mina");
    }
  }
}

// The requests cover three kinds of change: progress, a spent item, and a paid choice with a
// reward. None of them may show in the document once the server answers with an error.
TEST_F(StoryRequests, AFailedCallLeavesTheDocumentAndSkipsTheCallback) {
  // The answer has a HINT_COUNT of 9 beside its ERROR. The document holds 3, so a client that
  // merged the answer in spite of the error would be noticed.
  transport().answers["/functions/onUpdateUserData"] = nettest::Result(R"({"ERROR":4,"HINT_COUNT":9})");
  const std::vector<Request> requests = {
      [](NetworkManager& n, Callback cb) { n.ReqEpisodeUpdate(1004, true, 1003, cb); },
      [](NetworkManager& n, Callback cb) { n.ReqHintUpdate(302, -1, cb); },
      [](NetworkManager& n, Callback cb) { n.ReqPurchaseSelectUpdate(40, 50012, 304, -3, {Favor(3, 5)}, cb); },
  };
  CheckRefused(kDocument, requests);
}

}  // namespace
