// The shop's rules on their own: which rows a tab lists and in what order, when a row is sold
// out, the wait before the next ad and how it reads, when an ad may be watched, and the share of
// a puzzle piece.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "screens/shop/ShopRules.h"

namespace {

ShopData Row(int index, kTAB tab, int order, int cap) {
  ShopData row;
  row.INDEX = index;
  row.TAB = tab;
  row.SORT_ORDER = order;
  row.MAX_PURCHASE = cap;
  return row;
}

TEST(ShopRules, ACapOfZeroOrLessNeverSellsOutAndOnlyZeroHidesTheCount) {
  struct Case {
    int cap, bought;
    bool soldOut, countShown;
  };
  const Case cases[] = {
      {0, 0, false, false}, {0, 7, false, false},                      // unlimited, no count label
      {-1, 5, false, true},                                            // a negative cap is unlimited but shows its count
      {3, 2, false, true},  {3, 3, true, true},   {3, 4, true, true},  // a count past the cap stays sold out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", bought " << c.bought);
    const ShopData row = Row(911, kTAB::Package, 1, c.cap);
    EXPECT_EQ(shop::IsSoldOut(row, c.bought), c.soldOut);
    EXPECT_EQ(shop::ShowsPurchaseCount(row), c.countShown);
  }
}

TEST(ShopRules, ATabListsItsRowsBySortOrderWithTheSoldOutLastAndTakenFollowRowsLeftOut) {
  const std::vector<ShopData> rows = {
      Row(913, kTAB::Package, 5, 0),
      Row(911, kTAB::Package, 3, 1),
      Row(314, kTAB::Item, 1, 0),
      Row(391, kTAB::Package, 1, 0),
      Row(912, kTAB::Package, 4, 1),
      Row(shop::kTWITTER, kTAB::Package, 7, 1),
      Row(shop::kFACEBOOK, kTAB::Package, 8, 1),
      Row(392, kTAB::Package, 2, 3),
  };
  const std::map<int, int> bought = {{911, 1}, {392, 3}, {shop::kTWITTER, 1}};
  const auto count = [&](int index) {
    const auto it = bought.find(index);
    return it == bought.end() ? 0 : it->second;
  };
  std::vector<int> order;
  std::vector<bool> soldOut;
  for (const shop::ListedRow& listed : shop::RowsOfTab(rows, kTAB::Package, count)) {
    order.push_back(listed.row->INDEX);
    soldOut.push_back(listed.soldOut);
  }
  EXPECT_EQ(order, (std::vector<int>{391, 912, 913, shop::kFACEBOOK, 392, 911}));
  EXPECT_EQ(soldOut, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_TRUE(shop::RowsOfTab(rows, kTAB::Event, count).empty()) << "no row is on the Event tab";
}

TEST(ShopRules, TheAdWaitIsTheLastAdPlusTheWaitInMillisecondsOfEpochTime) {
  constexpr std::int64_t kMinute = 60'000;
  // 2026-12-31 23:50 UTC: the next ad is due after midnight, on the next day.
  constexpr std::int64_t kLastAd = 1798761000000;
  struct Case {
    const char* what;
    std::int64_t now, last;
    int waitMinutes;
    double seconds;
  };
  const Case cases[] = {
      {"no ad watched yet", kLastAd, 0, 30, 0},
      {"just watched", kLastAd, kLastAd, 30, 1800},
      {"across midnight", kLastAd + 15 * kMinute, kLastAd, 30, 900},
      {"half a second left", kLastAd + 30 * kMinute - 500, kLastAd, 30, 0.5},
      {"due exactly now", kLastAd + 30 * kMinute, kLastAd, 30, 0},
      {"long past", kLastAd + 90 * kMinute, kLastAd, 30, -3600},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(shop::AdWaitSeconds(c.now, c.last, c.waitMinutes), c.seconds) << c.what;
}

TEST(ShopRules, TheWaitReadsAsMinutesAndSecondsWithUnboundedMinutes) {
  const std::pair<double, const char*> cases[] = {
      {425, "07:05"}, {6000, "100:00"}, {59.9, "00:59"}, {1800, "30:00"}, {0.4, "00:00"}};
  for (const auto& [seconds, label] : cases) EXPECT_EQ(shop::WaitLabel(seconds), label) << seconds;
}

TEST(ShopRules, AnAdWaitsForTheWaitThenStopsAtTheDailyCapAndAboveIt) {
  struct Case {
    double wait;
    int watched, cap;
    shop::kAD_GATE gate;
  };
  const Case cases[] = {
      {12, 0, 5, shop::kAD_GATE::Waiting},
      {12, 5, 5, shop::kAD_GATE::Waiting},  // the wait is told first
      {0, 4, 5, shop::kAD_GATE::Open},
      {-3, 0, 5, shop::kAD_GATE::Open},
      {0, 5, 5, shop::kAD_GATE::DailyCapReached},
      {0, 7, 5, shop::kAD_GATE::DailyCapReached},  // the cap lowered
  };
  for (const Case& c : cases)
    EXPECT_EQ(shop::AdGate(c.wait, c.watched, c.cap), c.gate) << "wait " << c.wait << ", watched " << c.watched;
}

TEST(ShopRules, APieceShareIsTruncatedToTwoDecimalsAndWrittenShortest) {
  const std::pair<std::size_t, const char*> cases[] = {{24, "4.16"}, {3, "33.33"}, {1, "100"}, {8, "12.5"}, {0, "0"}};
  for (const auto& [pieces, text] : cases) EXPECT_EQ(shop::ShareText(shop::PieceShare(pieces)), text) << pieces;
}

}  // namespace
