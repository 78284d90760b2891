// The lookups the screens and requests make.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unit/data/DataFixture.h"

namespace {

using datatest::DataFixture;

// Fills small resource tables, signs in with hand-written documents and checks what the data
// manager's lookups answer. Some answers come from the tables alone, some from the player's
// document alone, and several need both, such as the favor ratio, the puzzle grants and the
// episode reward. Each test starts with the tables loaded but without a document, so it must call
// SignIn before it expects player data. A later SignIn replaces the document, while Update adds to
// it.
class Lookup : public DataFixture {
 protected:
  // The tables must be put in place before Initialization, which loads them.
  Lookup() {
    PutTable("ITEM", R"([{"INDEX": 302, "TYPE": 1}, {"INDEX": 304, "TYPE": 1}, {"INDEX": 342, "TYPE": 5},
                         {"INDEX": 401, "TYPE": 7}, {"INDEX": 402, "TYPE": 7}, {"INDEX": 403, "TYPE": 7}, {"INDEX": 601, "TYPE": 2}])");
    // The second row for 7011 is there to show that a repeated INDEX does not override the earlier
    // row.
    PutTable("VALUE", R"([{"INDEX": 7011, "VALUE": 10}, {"INDEX": 7012, "VALUE": 200}, {"INDEX": 7013, "VALUE": 15},
                          {"INDEX": 7014, "VALUE": 300}, {"INDEX": 7015, "VALUE": 30}, {"INDEX": 8000, "VALUE": 3},
                          {"INDEX": 7011, "VALUE": 999}])");
    // Row 401 has no piece range and may be granted once, 430 may be granted repeatedly, and 431
    // has equal ends and therefore an empty range.
    PutTable("PUZZLE", R"([{"INDEX": 401, "IF_CLEAR_EPISODE_INDEX": 1002},
                           {"INDEX": 430, "IF_CLEAR_EPISODE_INDEX": 1004, "MIN": 1, "MAX": 25, "IS_DUPLICATE": true},
                           {"INDEX": 431, "IF_CLEAR_EPISODE_INDEX": 1006, "MIN": 5, "MAX": 5}])");
    PutTable("GIFT", R"([{"TARGET": [{"CHAR_CODE": 2}], "FAVOR": 5, "ITEM_CODE": 601, "QTY": 1}])");
    PutTable("SHOP", R"([{"INDEX": 314, "TAB": 2}, {"INDEX": 314, "TAB": 1}])");
    PutTable("REPLAY", R"([{"CHAR_CODE": 2, "ILLUST_TYPE": 3, "DERECTION_INDEX": 3002}])");
    PutTable("SELECTITEM", R"([{"INDEX": 801, "SELECT_QTY": 2, "REWARD_LIST": [{"TYPE": 1, "ITEM_CODE": 302, "QTY": 3}]}])");
    PutTable("FAVOR", R"([{"CHAR_CODE": 2, "MAX": 200}, {"CHAR_CODE": 3, "MAX": 50}, {"CHAR_CODE": 4, "MAX": 0}])");
    data().Initialization();
  }
};

TEST_F(Lookup, WithoutADocumentTheAnswersAreEmpty) {
  EXPECT_EQ(data().GetItemCount(304), 0);
  EXPECT_TRUE(data().GetItemByType(kITEM_TYPE::Goods).empty());
  EXPECT_FALSE(data().IsEndingClear(3001));
  EXPECT_FALSE(data().IsObtainIllust(10201));
  EXPECT_EQ(data().GetPuzzleDuplicateCount(), 0);
  EXPECT_TRUE(data().GetMailDatas().empty());
  // With no document the reward count is taken as 0, which gives the first step of the cycle, the
  // 10 from VALUE 7011.
  EXPECT_EQ(data().GetMainEpisodeReward(), ItemData(304, 10));
  // Without a document the name still has to be kept somewhere, so that it can be read back before
  // sign-in.
  data().SetPlayerName("Before");
  EXPECT_EQ(data().PlayerName(), "Before");
}

TEST_F(Lookup, TablesAnswerTheirFirstMatchingRow) {
  EXPECT_EQ(data().GetValueData(7011), 10);
  EXPECT_EQ(data().GetValueData(1), 0);
  EXPECT_EQ(data().GetItemType(601), 2);
  // The table gives 342 the type 5, but the lookup answers 1 for this item regardless.
  EXPECT_EQ(data().GetItemType(342), 1);
  EXPECT_EQ(data().GetItemType(999), 0);
  ASSERT_NE(data().GetShopData(314), nullptr);
  EXPECT_EQ(data().GetShopData(314)->TAB, kTAB::Item);
  EXPECT_EQ(data().GetShopData(315), nullptr);
  ASSERT_NE(data().GetGiftData(601), nullptr);
  EXPECT_EQ(data().GetGiftData(601)->FAVOR, 5);
  ASSERT_NE(data().GetReaplyData(2, 3), nullptr);
  EXPECT_EQ(data().GetReaplyData(2, 3)->DERECTION_INDEX, 3002);
  EXPECT_EQ(data().GetReaplyData(2, 1), nullptr);
  ASSERT_NE(data().GetSelectItemData(801), nullptr);
  EXPECT_EQ(data().GetSelectItemData(801)->REWARD_LIST.size(), 1u);
  // Piece numbers map to item codes by adding 400.
  EXPECT_EQ(DataManager::GetPuzzleIndex(24), 424);
}

TEST_F(Lookup, ItemsOfTheDocument) {
  SignIn(R"({"ITEM_DATA": {"304": 50, "401": 3, "342": 0, "402": 1, "403": 5}, "PUZZLE_REWARD_COUNT": 1})");
  EXPECT_EQ(data().GetItemCount(304), 50);
  EXPECT_EQ(data().GetItemCount(0), 0);
  // An entry with quantity 0 still counts as taken; only a missing entry, like 302, does not.
  EXPECT_TRUE(data().GetItemIsTake(342));
  EXPECT_FALSE(data().GetItemIsTake(302));
  const std::vector<ItemData> goods = data().GetItemByType(kITEM_TYPE::Goods);
  // 342 is listed although its quantity is 0 and its table type is 5, while the type 7 pieces are
  // left out.
  EXPECT_EQ(goods, (std::vector<ItemData>{ItemData(304, 50), ItemData(342, 0)}));
  // Duplicates (3 - 1) + (5 - 1) = 6, minus one exchange of VALUE 8000 = 3 pieces.
  EXPECT_EQ(data().GetPuzzleDuplicateCount(), 3);
}

TEST_F(Lookup, MainEpisodeRewardCycle) {
  struct Case {
    int rewardCount;
    ItemData reward;
  };
  const Case cases[] = {{0, {304, 10}}, {1, {305, 200}}, {2, {304, 15}}, {3, {305, 300}},
                        {4, {304, 30}}, {5, {304, 10}},  {7, {304, 15}}, {-3, {304, 10}}};
  for (const Case& c : cases) {
    SignIn(fmt::format(R"({{"PLAYER_EPISODE_DATA": {{"REWARD_COUNT": {}}}}})", c.rewardCount));
    EXPECT_EQ(data().GetMainEpisodeReward(), c.reward) << "REWARD_COUNT " << c.rewardCount;
  }
}

TEST_F(Lookup, IllustrationsByIndexAndByType) {
  SignIn(R"({"ILLUST_DATA": {"02": {"01": "10201", "03": "10203"}, "1": {"11": "11111"}}})");
  Update(R"({"ILLUST_DATA": {"2": {"04": "10204"}}})");
  struct Case {
    int index;
    bool owned;
  };
  const Case cases[] = {{10201, true},  {10203, true}, {10204, true},   {10202, false}, {11111, true},
                        {10301, false}, {0, false},    {-10201, false}, {1020, false}};
  for (const Case& c : cases) EXPECT_EQ(data().IsObtainIllust(c.index), c.owned) << c.index;
  EXPECT_TRUE(data().IsObtainIllust(2, kILLUST::Vip));
  EXPECT_FALSE(data().IsObtainIllust(2, kILLUST::Deviance));
  EXPECT_TRUE(data().IsObtainIllust(2, kILLUST::Ending));
  EXPECT_TRUE(data().IsObtainIllust(2, kILLUST::Memory));
  EXPECT_FALSE(data().IsObtainIllust(3, kILLUST::Vip));
}

TEST_F(Lookup, ListsOfTheDocument) {
  SignIn(
      R"({"SHARED_INSTAGRAM": [10201], "PLAYER_EPISODE_DATA": {"PURCHASE_SELECT": [55], "PURCHASE_EPIOSDE": [2001], "CLEAR_ENDINGS": [3001]}})");
  EXPECT_TRUE(data().IsSharedIllust(10201));
  EXPECT_FALSE(data().IsSharedIllust(10202));
  EXPECT_TRUE(data().IsPurchaseSelectText(55));
  EXPECT_FALSE(data().IsPurchaseSelectText(56));
  EXPECT_TRUE(data().IsPurchaseEpisode(2001));
  EXPECT_TRUE(data().IsEndingClear(3001));
  EXPECT_FALSE(data().IsEndingClear(3002));
}

TEST_F(Lookup, PuzzleGrantsByEpisode) {
  SignIn(R"({"PUZZLE_REWARD": {"401": 1, "430": 2}})");
  struct Case {
    int episode;
    int reward;
  };
  // 401 was already granted and cannot repeat, so episode 1002 gives 0. 430 was granted too but
  // allows duplicates. 431 has not been granted, and episode 1999 has no row.
  const Case cases[] = {{1002, 0}, {1004, 430}, {1006, 431}, {1999, 0}};
  for (const Case& c : cases) EXPECT_EQ(data().GetPuzzleRewradIndex(c.episode), c.reward) << c.episode;
  // An empty document clears the grants, so 401 becomes available again.
  SignIn("{}");
  EXPECT_EQ(data().GetPuzzleRewradIndex(1002), 401);
}

TEST_F(Lookup, RandomPiecesComeFromTheWholeRangeAndOnlyFromIt) {
  // A fixed seed makes the draws repeatable from run to run.
  data().SeedRandom(7);
  std::set<int> drawn;
  // MAX is exclusive: 1 to 25 gives pieces 1 to 24, items 401 to 424. With 3000 draws over 24
  // values, the chance of missing one is negligible.
  for (int i = 0; i < 3000; ++i) drawn.insert(data().GetPuzzleRewrad(430));
  EXPECT_EQ(drawn.size(), 24u);
  EXPECT_EQ(*drawn.begin(), 401);
  EXPECT_EQ(*drawn.rbegin(), 424);
  EXPECT_EQ(data().GetPuzzleRewrad(431), 0) << "an empty range";
  EXPECT_EQ(data().GetPuzzleRewrad(999), 0);
}

TEST_F(Lookup, PuzzleIsClearOnlyWithEveryPiece) {
  std::string items;
  for (int piece = 401; piece <= 424; ++piece) items += fmt::format(R"({}"{}": 1)", items.empty() ? "" : ", ", piece);
  SignIn(R"({"ITEM_DATA": {)" + items + "}}");
  EXPECT_TRUE(data().IsPuzzleClear());
  // The entry for 424 stays with quantity 0, so the check has to look at quantities and not just
  // at the presence of entries.
  Update(R"({"ITEM_DATA": {"424": 0}})");
  EXPECT_FALSE(data().IsPuzzleClear());
}

TEST_F(Lookup, FavorRatio) {
  SignIn(
      R"({"FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 50}, "3": {"CHAR_CODE": 3, "MIN": 80}, "4": {"CHAR_CODE": 4, "MIN": 0}}})");
  EXPECT_FLOAT_EQ(data().GetFavorRatioData(2), 0.25f);
  EXPECT_FLOAT_EQ(data().GetFavorRatioData(3), 1.0f);
  EXPECT_FLOAT_EQ(data().GetFavorRatioData(4), 0.0f) << "a cap of 0 must not divide";
  EXPECT_FLOAT_EQ(data().GetFavorRatioData(5), 0.0f);
  ASSERT_NE(data().GetFavorData(2), nullptr);
  EXPECT_EQ(data().GetFavorData(2)->MIN, 50);
}

struct Choice {
  int GROUP_CODE = 0;
  int SELECT_INDEX = 0;
};

TEST_F(Lookup, ReplayChoiceTakesTheSavedChoiceOfTheEpisode) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"SELECT_DATA": {"1001": [11, 12], "1002": [21]}}})");
  const std::vector<Choice> options = {{1, 11}, {1, 12}, {2, 21}, {2, 12}};
  struct Case {
    int position;
    int episode;
    const Choice* expected;
  };
  const Case cases[] = {{0, 1001, &options[0]}, {1, 1001, &options[1]}, {0, 1002, &options[2]},
                        {2, 1001, nullptr},     {0, 1003, nullptr},     {-1, 1001, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(data().GetReplaySelectData(c.position, options, c.episode), c.expected) << c.episode << "#" << c.position;
}

TEST_F(Lookup, MailsAndTheirTexts) {
  const std::string language = Language();
  SignIn(
      R"({"MAIL": {"7": {"MAIL_ID": 7, "OPEN_DT": 1, "LOCALIZATION": [{"LANGUAGE": "Nowhere", "TITLE": "first"}, {"LANGUAGE": ")" +
      language + R"(", "TITLE": "mine"}]},
                       "8": {"MAIL_ID": 8, "OPEN_DT": 2, "LOCALIZATION": [{"LANGUAGE": "Nowhere", "TITLE": "only"}]},
                       "9": {"MAIL_ID": 9, "OPEN_DT": 3}}})");
  EXPECT_FALSE(data().IsNewMail());
  ASSERT_NE(data().GetMailData(7), nullptr);
  EXPECT_EQ(data().GetLocalizationMailData(*data().GetMailData(7))->TITLE, "mine");
  EXPECT_EQ(data().GetLocalizationMailData(*data().GetMailData(8))->TITLE, "only");
  EXPECT_EQ(data().GetLocalizationMailData(*data().GetMailData(9)), nullptr);
  EXPECT_EQ(data().GetMailData(10), nullptr);
  Update(R"({"MAIL": {"10": {"MAIL_ID": 10}}})");
  EXPECT_TRUE(data().IsNewMail());
}

TEST_F(Lookup, PlayerNameLivesInTheDocumentOnceThereIsOne) {
  data().SetPlayerName("Before");
  SignIn(R"({"PLAYER_EPISODE_DATA": {"PLAYER_NAME": "Mina"}})");
  EXPECT_EQ(data().PlayerName(), "Mina");
  // After sign-in the setter writes into the document itself, so the change shows in GetUserData.
  data().SetPlayerName("Yuna");
  EXPECT_EQ(data().GetUserData()->PLAYER_EPISODE_DATA.PLAYER_NAME, "Yuna");
}

TEST_F(Lookup, ADamagedTableIsLoggedWithItsNameAndKeepsItsGoodRows) {
  // Capturing starts before the second Initialization, so the log holds the errors of that load.
  frametest::LogCapture log;
  // Three kinds of damage: one bad field costs only its own row, a document that is not an array
  // gives an empty table, and cut-off JSON cannot be parsed at all.
  PutTable("VALUE", R"([{"INDEX": 1, "VALUE": 5}, {"INDEX": "x", "VALUE": 6}, {"INDEX": 3, "VALUE": 7}])");
  PutTable("GIFT", R"({"not": "rows"})");
  PutTable("ITEM", R"([{"INDEX": 1,)");
  data().Initialization();
  EXPECT_EQ(data().GetValueData(1), 5);
  EXPECT_EQ(data().GetValueData(3), 7);
  EXPECT_TRUE(data().GetGiftDataList().empty());
  // The path in the message counts rows from 0, so [1] is the row whose INDEX is "x".
  EXPECT_TRUE(log.Has(spdlog::level::err, {"Scripts/VALUE", "[1].INDEX"})) << log.Dump();
  EXPECT_TRUE(log.Has(spdlog::level::err, {"Scripts/GIFT", "array"})) << log.Dump();
  EXPECT_TRUE(log.Has(spdlog::level::err, {"Scripts/ITEM"})) << log.Dump();
  // EVENT is never put in place by this fixture, so its absence must be reported as well.
  EXPECT_TRUE(log.Has(spdlog::level::err, {"Scripts/EVENT", "missing"})) << log.Dump();
}

}  // namespace
