// The offerwall manager over the offerwall stand-in: what the player earned on the wall is
// spent and handed over once, only after the spend is confirmed, and starting twice changes
// nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "unit/platform/AdsFixture.h"

namespace {

using platformtest::AdsFixture;
using platformtest::ConnectRecorder;
using standin::OfferwallStandIn;

class TapjoyTest : public AdsFixture {
 protected:
  TapjoyManager& StartedWall() {
    TapjoyManager& wall = TapjoyManager::Instance();
    wall.initialization("FreeCharge");
    Frames(2);
    return wall;
  }
  // Opens the wall, completes the offers of `offers` (indexes), closes it, and lets the
  // balance and spend answers come.
  std::vector<int> Visit(TapjoyManager& wall, const std::vector<std::size_t>& offers) {
    // The callback holds a reference to this local, so the frames run after the wall closes must
    // cover the balance and spend answers before the vector is returned.
    std::vector<int> credits;
    wall.ShowOfferwall([&credits](int amount) { credits.push_back(amount); });
    Frames(3);
    EXPECT_TRUE(OfferwallStandIn::Main().IsShowing());
    for (std::size_t offer : offers) OfferwallStandIn::Main().CompleteOffer(offer);
    OfferwallStandIn::Main().CloseWall();
    Frames(5);
    return credits;
  }
};

TEST_F(TapjoyTest, WhatWasEarnedIsSpentAndHandedOverOnce) {
  TapjoyManager& wall = StartedWall();
  EXPECT_EQ(Visit(wall, {0}), std::vector<int>{30});
  EXPECT_EQ(OfferwallStandIn::Main().StoredBalance(), 0);
  EXPECT_TRUE(Visit(wall, {}).empty()) << "nothing new earned, nothing more credited";
  // Offer 0 pays 30 and offer 1 pays 5. Both are earned before one close, so they arrive as a
  // single credit of 35, not as two.
  EXPECT_EQ(Visit(wall, {0, 1}), std::vector<int>{35});
}

TEST_F(TapjoyTest, AFailedSpendCreditsNothingAndKeepsTheBalance) {
  TapjoyManager& wall = StartedWall();
  OfferwallStandIn::Main().Settings().spend_fails = true;
  EXPECT_TRUE(Visit(wall, {0}).empty());
  EXPECT_EQ(OfferwallStandIn::Main().StoredBalance(), 30);
  OfferwallStandIn::Main().Settings().spend_fails = false;
  EXPECT_EQ(Visit(wall, {}), std::vector<int>{30}) << "the next close credits what was kept";
}

TEST_F(TapjoyTest, StartingTwiceSubscribesOnce) {
  TapjoyManager& wall = StartedWall();
  wall.initialization("FreeCharge");
  Frames(2);
  // Made after both starts, so it holds only what the visit reports.
  ConnectRecorder connect(TapjoyManager::OnConnect);
  EXPECT_EQ(Visit(wall, {0}), std::vector<int>{30});
  EXPECT_EQ(connect.reports, (std::vector<bool>{true, false})) << "busy while fetched, idle once shown";
}

TEST_F(TapjoyTest, TheBackKeyClosesTheWallAndNotTheGameBehindIt) {
  TapjoyManager& wall = StartedWall();
  Farlane::GameManager::Instance().Initialization(std::string_view("UIRoot"), 720, 1280);
  std::vector<int> credits;
  wall.ShowOfferwall([&credits](int amount) { credits.push_back(amount); });
  Frames(3);
  ASSERT_TRUE(OfferwallStandIn::Main().IsShowing());
  OfferwallStandIn::Main().CompleteOffer(0);
  world.input().backDown = true;
  Frames(5);
  EXPECT_FALSE(OfferwallStandIn::Main().IsShowing());
  EXPECT_EQ(credits, std::vector<int>{30});
}

TEST_F(TapjoyTest, TheBalanceIsKeptByTheVendorAcrossRuns) {
  TapjoyManager& wall = StartedWall();
  // Visit is not used here because it closes the wall, which would have the 5 rubies of offer 1
  // spent before the reset.
  wall.ShowOfferwall([](int) {});
  Frames(3);
  OfferwallStandIn::Main().CompleteOffer(1);
  OfferwallStandIn::Main().Reset();  // the game ends with the wall open
  EXPECT_EQ(OfferwallStandIn::Main().StoredBalance(), 5);
}

struct WallFailure {
  const char* name;
  const char* setting;
  const char* logged;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its bytes.
void PrintTo(const WallFailure& c, std::ostream* os) { *os << c.name; }

class TapjoyFailureTest : public TapjoyTest, public testing::WithParamInterface<WallFailure> {};

TEST_P(TapjoyFailureTest, EndsIdleWithNothingCredited) {
  TapjoyManager& wall = StartedWall();
  frametest::LogCapture log;
  ConnectRecorder connect(TapjoyManager::OnConnect);
  std::vector<int> credits;
  const std::string which = GetParam().setting;
  OfferwallStandIn& sdk = OfferwallStandIn::Main();
  if (which == "request_fails") sdk.Settings().request_fails = true;
  if (which == "balance_fails") sdk.Settings().balance_fails = true;
  wall.ShowOfferwall([&credits](int amount) { credits.push_back(amount); });
  Frames(3);
  sdk.CloseWall();
  Frames(5);
  EXPECT_TRUE(credits.empty());
  EXPECT_EQ(connect.reports, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Has(spdlog::level::warn, {GetParam().logged})) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, TapjoyFailureTest,
                         testing::Values(WallFailure{"NoContent", "request_fails", "cannot be had"},
                                         WallFailure{"NoBalance", "balance_fails", "balance cannot be had"}),
                         [](const testing::TestParamInfo<WallFailure>& testCase) { return std::string(testCase.param.name); });

TEST_F(TapjoyTest, ADamagedBalanceFileIsReportedWithItsPlace) {
  TapjoyManager& wall = StartedWall();
  std::string error;
  // Written after the start and before the close that reads it: text where a number belongs must
  // give no credit and a warning that names both the file and the field.
  ASSERT_TRUE(host::Files::WriteFileAtomic(dataDir() / "offerwall_balance.json", R"({"balance": "lots"})", &error)) << error;
  frametest::LogCapture log;
  EXPECT_TRUE(Visit(wall, {}).empty());
  EXPECT_TRUE(log.Has(spdlog::level::warn, {"offerwall_balance.json", "balance"})) << log.Dump();
}

}  // namespace
