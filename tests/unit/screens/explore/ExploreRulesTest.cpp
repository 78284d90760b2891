// The errand's rules: the mode of a record, the place and reward draws (every place reachable,
// no endless redraw, each reward as often as its weight), the finish-now price by blocks, the
// clock texts, the pictures and the achievements.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "screens/explore/ExploreRules.h"

namespace {

using namespace explore;

std::vector<ExploreData> Places(int first, int count) {
  std::vector<ExploreData> table;
  for (int i = 0; i < count; ++i) table.push_back({first + i, i % kPLATE_COUNT, {{305, 10, 1}}});
  return table;
}

TEST(ExploreMode, TheRecordAndTheClockGiveTheMode) {
  struct Case {
    bool started;
    std::int64_t endsIn;
    kMODE mode;
  };
  const Case cases[] = {{false, -1000, kMODE::ExploreStart},
                        {false, 1000, kMODE::ExploreStart},
                        {true, 1000, kMODE::ExplorePlaying},
                        {true, -1, kMODE::ExploreClear}};
  const std::int64_t now = 1'800'000'000'000;
  for (const Case& c : cases) {
    PlayerExploreData record;
    record.IS_EXPLORE = c.started;
    record.EXPLORE_REDT = now + c.endsIn;
    EXPECT_EQ(ModeOf(record, now), c.mode) << c.started << " " << c.endsIn;
  }
}

TEST(ExplorePlace, EveryOtherPlaceIsDrawnTheLastOneIncluded) {
  const std::vector<ExploreData> table = Places(3101, 7);
  std::mt19937 random(11);
  std::set<int> drawn;
  for (int i = 0; i < 400; ++i) {
    const int place = DrawPlace(table, 3104, random);
    EXPECT_NE(place, 3104) << "a change gives another place";
    drawn.insert(place);
  }
  EXPECT_EQ(drawn, (std::set<int>{3101, 3102, 3103, 3105, 3106, 3107}));
}

TEST(ExplorePlace, SmallTablesNeverDrawForEver) {
  std::mt19937 random(5);
  struct Case {
    int count;
    int current;
    std::set<int> possible;
  };
  const Case cases[] = {{0, 0, {0}}, {1, 3101, {3101}}, {1, 0, {3101}}, {2, 3101, {3102}}, {2, 0, {3101, 3102}}};
  for (const Case& c : cases)
    for (int i = 0; i < 20; ++i)
      EXPECT_TRUE(c.possible.contains(DrawPlace(Places(3101, c.count), c.current, random)))
          << c.count << " places, now " << c.current;
}

TEST(ExploreReward, EachRewardWinsAsManyRollsAsItsWeight) {
  const std::vector<RewardData> rewards{{305, 100, 10}, {302, 1, 20}, {304, 5, 30.9f}};
  ASSERT_EQ(TotalRewardWeight(rewards), 60) << "weights are cut to whole numbers";
  std::map<std::size_t, int> wins;
  for (int roll = 1; roll <= 60; ++roll) ++wins[RewardAt(rewards, roll)];
  EXPECT_EQ(wins, (std::map<std::size_t, int>{{0, 10}, {1, 20}, {2, 30}}));
  EXPECT_EQ(RewardAt(rewards, 10), 0u);
  EXPECT_EQ(RewardAt(rewards, 11), 1u);
  EXPECT_EQ(RewardAt(rewards, 30), 1u);
  EXPECT_EQ(RewardAt(rewards, 31), 2u);
}

TEST(ExploreReward, DrawsStayInsideTheList) {
  std::mt19937 random(9);
  EXPECT_EQ(DrawReward({}, random), 0u);
  EXPECT_EQ(DrawReward({{305, 1, 0}, {302, 1, 0}}, random), 0u) << "no weight counts: the first";
  const std::vector<RewardData> rewards{{305, 100, 40}, {302, 1, 25}, {304, 5, 15}};
  for (int i = 0; i < 200; ++i) EXPECT_LT(DrawReward(rewards, random), rewards.size());
}

TEST(ExploreFinishNow, EveryStartedBlockCosts) {
  struct Case {
    std::int64_t msLeft;
    int block, perBlock, price;
  };
  const Case cases[] = {{1, 600, 10, 10}, {600'000, 600, 10, 10}, {600'001, 600, 10, 20}, {7'200'000, 600, 2, 24},
                        {0, 600, 10, 0},  {-1, 600, 10, 0},       {5'000, 0, 10, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FinishNowPrice(c.msLeft, c.block, c.perBlock), c.price) << c.msLeft << " ms, " << c.block << " s blocks";
}

TEST(ExploreClock, TheErrandShowsHoursAndTheAdShowsAllItsMinutes) {
  EXPECT_EQ(ErrandCountdown(7200), "02:00:00");
  EXPECT_EQ(ErrandCountdown(3661), "01:01:01");
  EXPECT_EQ(ErrandCountdown(59), "00:00:59");
  EXPECT_EQ(ErrandCountdown(-3), "00:00:00");
  EXPECT_EQ(ErrandCountdown(100 * 3600), "100:00:00");
  EXPECT_EQ(AdCountdown(3599), "59:59");
  EXPECT_EQ(AdCountdown(1), "00:01");
  EXPECT_EQ(AdCountdown(3601), "60:01") << "an hour and a second is not one second";
}

TEST(ExploreClock, TheCookieFillsWithTheTimeGoneAndStaysInItsBounds) {
  EXPECT_FLOAT_EQ(CookieFill(7200, 7200), 0);
  EXPECT_FLOAT_EQ(CookieFill(3600, 7200), 0.5f);
  EXPECT_FLOAT_EQ(CookieFill(0, 7200), 1);
  EXPECT_FLOAT_EQ(CookieFill(7300, 7200), 0) << "a clock behind the end time";
  EXPECT_FLOAT_EQ(CookieFill(-50, 7200), 1);
  EXPECT_FLOAT_EQ(CookieFill(10, 0), 1) << "an errand of no length";
}

TEST(ExplorePlate, APictureNumberPastThePicturesShowsTheFirst) {
  std::vector<ExploreData> table{{3101, 3, {}}, {3102, 9, {}}, {3103, -1, {}}};
  EXPECT_EQ(PlateOf(table, 3101), 3);
  EXPECT_EQ(PlateOf(table, 3102), 0);
  EXPECT_EQ(PlateOf(table, 3103), 0);
  EXPECT_EQ(PlateOf(table, 4000), 0) << "a place not in the table";
}

TEST(ExploreTable, AFaultNamesThePlace) {
  EXPECT_EQ(CheckPlaceTable(Places(3101, 6)), "");
  EXPECT_NE(CheckPlaceTable({}), "");
  EXPECT_NE(CheckPlaceTable({{3101, 2, {}}}).find("3101"), std::string::npos) << "no rewards";
  EXPECT_NE(CheckPlaceTable({{3101, 2, {{305, 1, 1}}}, {3102, 7, {{305, 1, 1}}}}).find("3102"), std::string::npos);
}

TEST(ExploreAchievements, TheCountReachesEachStep) {
  using A = kACHIEVE;
  struct Case {
    int count;
    std::vector<A> reached;
  };
  const Case cases[] = {{-1, {}},
                        {0, {}},
                        {1, {A::Explore1}},
                        {4, {A::Explore1}},
                        {5, {A::Explore1, A::Explore5}},
                        {10, {A::Explore1, A::Explore5, A::Explore10}},
                        {49, {A::Explore1, A::Explore5, A::Explore10}},
                        {50, {A::Explore1, A::Explore5, A::Explore10, A::Explore50}}};
  for (const Case& c : cases) EXPECT_EQ(Achievements(c.count), c.reached) << c.count;
}

TEST(ExploreItemList, ThePlaceAscendingAndEveryPlaceWithTheGoodsLast) {
  const std::vector<ExploreData> table{{3101, 0, {{305, 100, 40}, {603, 1, 10}, {302, 1, 25}, {601, 1, 10}}},
                                       {3102, 1, {{304, 5, 15}, {602, 1, 10}, {305, 120, 40}, {601, 1, 10}}}};
  EXPECT_EQ(PlaceItemCodes(table, 3101), (std::vector<int>{302, 305, 601, 603}));
  EXPECT_EQ(PlaceItemCodes(table, 9999), std::vector<int>{});
  const auto isGoods = [](int code) { return code >= 302 && code <= 305; };
  EXPECT_EQ(AllItemCodes(table, isGoods), (std::vector<int>{601, 602, 603, 305, 302, 304}));
}

}  // namespace
