// Reading and writing the records by field name, and their emptiness tests.
#include <gtest/gtest.h>

#include "data/ConfigData.h"
#include "data/ServerData.h"
#include "data/TableData.h"
#include "data/UserData.h"
#include "host/json/Json.h"

namespace {

// None of the values checked is zero, so plain zero-initialization, in the record itself or in one
// nested in it, would fail here.
TEST(Records, NewUserDataHasItsInitialValues) {
  const UserData user;
  EXPECT_EQ(user.PLAYER_CLOTHES, 17000);
  EXPECT_EQ(user.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1000);
  EXPECT_EQ(user.PLAYER_EXPLORE_DATA.EXPLORE_REDT, 1);
  EXPECT_EQ(user.LOGIN_DATA.ATTENDANCE_INDEX, 1000);
  EXPECT_EQ(user.LOGIN_DATA.ATTENDANCE_COMPLETE_COUNT, -1);
  EXPECT_EQ(user.LOGIN_DATA.LOGIN_COMPENSATION_DT, 1);
}

TEST(Records, ReadingKeepsWhatTheObjectLacksAndIgnoresUnknownKeys) {
  UserData user;
  host::json::Errors errors;
  ASSERT_TRUE(
      host::json::ReadText(R"({"CONNECT_COUNT": 4, "NOT_A_FIELD": [1, 2], "SHOP_AD_DT": "1703318400123"})", user, &errors))
      << errors.ToString();
  EXPECT_EQ(user.CONNECT_COUNT, 4);
  EXPECT_EQ(user.SHOP_AD_DT, 1703318400123);
  EXPECT_EQ(user.PLAYER_CLOTHES, 17000);
  EXPECT_EQ(user.LOGIN_DATA.ATTENDANCE_COMPLETE_COUNT, -1);
}

// Both values exceed 2147483647, the 32-bit signed limit. One arrives quoted and the other as a
// plain number, and both forms must give the exact integer.
TEST(Records, LongFieldsTakeDecimalTextBeyondThirtyTwoBits) {
  PlayerExploreData explore;
  ASSERT_TRUE(host::json::ReadText(R"({"EXPLORE_REDT": "1703318400000", "EXPLORE_AD_REDT": 1703318400001})", explore));
  EXPECT_EQ(explore.EXPLORE_REDT, 1703318400000);
  EXPECT_EQ(explore.EXPLORE_AD_REDT, 1703318400001);
}

// 3000000000 is above the limit of a 32-bit int, so the read returns false, reports one error
// under the field's path and leaves QTY at the constructor's 7 instead of a wrapped number.
TEST(Records, AnIntFieldRefusesAValueOutOfItsRangeAndKeepsItsValue) {
  ItemData item(304, 7);
  host::json::Errors errors;
  EXPECT_FALSE(host::json::ReadText(R"({"QTY": 3000000000})", item, &errors));
  EXPECT_EQ(item.QTY, 7);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "QTY");
}

TEST(Records, ConfigDataRoundTripsWithTheSignInTypeByName) {
  ConfigData config;
  config.LOGIN_TYPE = kLOGIN_TYPE::Google;
  config.BGM_VOLUMN = 0.25f;
  config.PUSH = false;
  const std::string text = host::json::ToText(config);
  EXPECT_NE(text.find(R"("LOGIN_TYPE":"Google")"), std::string::npos) << text;
  const ConfigData back = host::json::FromText<ConfigData>(text);
  EXPECT_EQ(back.LOGIN_TYPE, kLOGIN_TYPE::Google);
  EXPECT_FLOAT_EQ(back.BGM_VOLUMN, 0.25f);
  EXPECT_FALSE(back.PUSH);
  // Not set above, so this is the initial value after the round trip.
  EXPECT_TRUE(back.IS_FIRST_CONNECT);
}

TEST(Records, EmptinessTests) {
  struct Case {
    Reward reward;
    bool isNull;
  };
  // Each row after the first sets just one of the three values, so IsNULL has to look at all of
  // them.
  const Case cases[] = {
      {{}, true},
      {{kREWARD_TYPE{}, 0, 1}, false},
      {{kREWARD_TYPE::Item, 0, 0}, false},
      {{kREWARD_TYPE{}, 304, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.reward.IsNULL(), c.isNull) << c.reward.ITEM_CODE << "/" << c.reward.QTY;

  EXPECT_TRUE((Payment{0, 0}).IsNull());
  // A zero quantity alone does not make a payment null, whereas a Deco with a zero second value is
  // empty even when it has a name.
  EXPECT_FALSE((Payment{304, 0}).IsNull());
  EXPECT_TRUE((Deco{"", 5}).IsEmpty());
  EXPECT_TRUE((Deco{"deco_1", 0}).IsEmpty());
  EXPECT_FALSE((Deco{"deco_1", 5}).IsEmpty());
}

TEST(Records, EpisodeResetStartsANewPlaythroughAndKeepsEndingsAndPurchases) {
  PlayerEpisodeData episode;
  // Every field gets a value that differs from the one expected after Reset, or that must survive
  // it, so a skipped or an extra reset shows up.
  episode.CHOICE_SELECT = {1, 2};
  episode.CLEAR_CRITICAL.insert_or_assign(1005, true);
  episode.CLEAR_EPISODE_COUNT = 9;
  episode.LAST_INDEX = 40;
  episode.DIRECTION_INDEX = 1009;
  episode.CLEAR_ENDINGS = {3001};
  episode.PURCHASE_SELECT = {7};
  episode.Reset();
  EXPECT_TRUE(episode.CHOICE_SELECT.empty());
  EXPECT_TRUE(episode.CLEAR_CRITICAL.empty());
  EXPECT_EQ(episode.CLEAR_EPISODE_COUNT, 0);
  EXPECT_EQ(episode.LAST_INDEX, 0);
  EXPECT_EQ(episode.DIRECTION_INDEX, PlayerEpisodeData::kPROLOGUE);
  EXPECT_EQ(episode.CLEAR_ENDINGS, std::vector<int>{3001});
  EXPECT_EQ(episode.PURCHASE_SELECT, std::vector<int>{7});
}

// The number 2 in TAB becomes kTAB::Item, and the nested REWARD array and PAYMENT object are
// filled by the same read.
TEST(Records, TableRowsReadTheirEnumerationsFromNumbers) {
  std::vector<ShopData> rows;
  ASSERT_TRUE(host::json::ReadText(
      R"([{"INDEX": 314, "TAB": 2, "ACTIVE": true, "REWARD": [{"ITEM_CODE": 303, "QTY": 1}], "PAYMENT": {"ITEM_CODE": 304, "QTY": 30}}])",
      rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].TAB, kTAB::Item);
  EXPECT_EQ(rows[0].REWARD, std::vector<ItemData>{ItemData(303, 1)});
  EXPECT_EQ(rows[0].PAYMENT.QTY, 30);
}

}  // namespace
