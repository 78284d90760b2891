// The roulette's arithmetic: the prize a roll lands on, the table the wheel accepts, where the
// wheel comes to rest for each slot, the ad countdown and which prizes are currencies.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "screens/roulette/RouletteRules.h"

namespace {

using namespace roulette;

std::vector<RewardData> Weights(std::initializer_list<float> weights) {
  std::vector<RewardData> table;
  int code = 301;
  for (const float w : weights) table.push_back({++code, 1, w});
  return table;
}

TEST(RoulettePrize, TheFirstSlotWhoseRunningSumReachesTheRollWins) {
  const std::vector<RewardData> table = Weights({5, 5, 90});
  struct Case {
    float roll;
    std::optional<std::size_t> slot;
  };
  const Case cases[] = {{0, 0}, {5, 0}, {5.01f, 1}, {10, 1}, {10.01f, 2}, {100, 2}, {100.5f, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(PrizeAt(table, c.roll), c.slot) << "roll " << c.roll;
}

TEST(RoulettePrize, ATableWithNoWeightGivesNoPrizeToSpinFor) {
  std::mt19937 random(1);
  EXPECT_EQ(DrawPrize({}, random), std::nullopt);
  EXPECT_EQ(DrawPrize(Weights({0, 0}), random), std::nullopt);
}

TEST(RoulettePrize, EveryDrawnSlotIsAnEntryOfTheTable) {
  const std::vector<RewardData> table = Weights({20, 12, 15, 8, 10, 6, 8, 6, 3, 6, 4, 2});
  std::mt19937 random(7);
  for (int i = 0; i < 500; ++i) {
    const std::optional<std::size_t> slot = DrawPrize(table, random);
    ASSERT_TRUE(slot.has_value());
    EXPECT_LT(*slot, table.size());
  }
}

TEST(RouletteTable, OnlyTwelveEntriesWithWeightsFitTheWheel) {
  struct Case {
    std::vector<RewardData> table;
    bool accepted;
  };
  const Case cases[] = {{Weights({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), false},
                        {Weights({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), true},
                        {Weights({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), false},
                        {Weights({1, 1, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1}), false},
                        {{}, false}};
  for (const Case& c : cases) {
    const std::string fault = CheckPrizeTable(c.table);
    EXPECT_EQ(fault.empty(), c.accepted) << c.table.size() << " entries: " << fault;
  }
}

TEST(RouletteWheel, TheStopTargetLiesInsideTheDrawnSlotsSegment) {
  std::mt19937 random(3);
  EXPECT_EQ(Segment(kSLOT_COUNT), 30);
  for (std::size_t slot = 0; slot < kSLOT_COUNT; ++slot) {
    EXPECT_FLOAT_EQ(StopTarget(slot, kSLOT_COUNT, 0), 10790.f + 30.f * slot);
    EXPECT_FLOAT_EQ(StopTarget(slot, kSLOT_COUNT, 27), 10817.f + 30.f * slot);
    for (int draw = 0; draw < 50; ++draw) {
      const float target = DrawStopTarget(slot, kSLOT_COUNT, random);
      EXPECT_GE(target, 10790.f + 30.f * slot);
      EXPECT_LE(target, 10817.f + 30.f * slot);
      EXPECT_EQ(SlotUnderPointer(target - kREST_SHORT, kSLOT_COUNT), slot) << "target " << target;
    }
  }
}

TEST(RouletteWheel, TheEasedStopArrivesAndRestsOnTheSlot) {
  // From wherever the free spin left the wheel, frame by frame, as the layer turns it.
  for (const float start : {0.f, 123.f, 359.f}) {
    for (std::size_t slot : {std::size_t{0}, std::size_t{5}, std::size_t{11}}) {
      const float target = StopTarget(slot, kSLOT_COUNT, 13);
      float current = start;
      int frames = 0;
      while (!StopArrived(current = StopStep(current, target), target)) {
        ASSERT_LT(++frames, 2000) << "the stop never arrives";
        ASSERT_LT(current, target);
      }
      EXPECT_EQ(SlotUnderPointer(target - kREST_SHORT, kSLOT_COUNT), slot);
    }
  }
}

TEST(RouletteAd, TheCountdownShowsWholeMinutesUnwrapped) {
  struct Case {
    std::int64_t ms;
    const char* shown;
  };
  const Case cases[] = {{65 * 60'000, "65:00"}, {3'599'000, "59:59"}, {61'500, "01:01"},
                        {999, "00:00"},         {0, "00:00"},         {-5'000, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(AdCountdown(c.ms), c.shown) << c.ms << " ms";
}

TEST(RoulettePrize, CurrenciesGoToTheTopBarAndItemsToTheItemPopUp) {
  for (const int code : {0, 302, 303, 304, 305, 341, 342}) EXPECT_TRUE(IsCurrencyPrize(code)) << code;
  for (const int code : {301, 430, 601, 17001}) EXPECT_FALSE(IsCurrencyPrize(code)) << code;
}

}  // namespace
