// The roulette on the real layer stack with its template: the twelve slots from the table, a
// table of another size refused, the spin price, the ad button's count and its countdown on
// the server's clock, the ad cap, the tutorial lock and leaving.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/SceneObject.h"
#include "screens/roulette/UIRoulette.h"
#include "ui/Label.h"
#include "ui/TouchArea.h"
#include "unit/vn/StageFixture.h"

namespace {

using namespace Farlane;

constexpr std::int64_t kNOW = 1'798'876'780'000;

std::string Table(int entries, int weight = 1) {
  std::string rows;
  for (int i = 0; i < entries; ++i)
    rows += fmt::format(R"({}{{"ITEM_CODE": {}, "QTY": {}, "PROB": {}}})", i ? "," : "", i % 2 ? 305 : 304, 10 + i, weight);
  return "[" + rows + "]";
}

class Roulette : public stagetest::StageFixture {
 protected:
  Roulette() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PutResource("Scripts/VALUE.json", std::string_view(R"([{"INDEX": 4201, "VALUE": 50}, {"INDEX": 4202, "VALUE": 5},
        {"INDEX": 4203, "VALUE": 10}, {"INDEX": 4204, "VALUE": 50}])"));
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
    PoolManager::Instance().Create<UIToast>("Prefabs/UI/Common/UIToast", 1);
  }

  UIRoulette* Open(int entries, int adCount, std::int64_t adEndsIn, int weight = 1) {
    PutResource("Scripts/GAMBLE_ROULETTE.json", Table(entries, weight));
    EXPECT_TRUE(DataManager::Instance().SetServerData(fmt::format(R"({{"DT": {}}})", kNOW)));
    EXPECT_TRUE(DataManager::Instance().SetUserData(
        fmt::format(R"({{"PLAYER_ROULETTE_DATA": {{"ADVERTISE_COUNT": {}, "ADVERTISE_LAST_ENDTIME": {}}}}})", adCount,
                    kNOW + adEndsIn),
        kLOGIN_TYPE::Guest));
    GameManager::Instance().Push<UIRoulette>(UIRoulette::kPREFAB_PATH);
    return GameManager::Instance().GetObject<UIRoulette>();
  }
  static bool Shows(const host::SceneObject* object) { return object && object->activeSelf(); }
  std::string ToastText() const {
    for (UIToast* toast : LiveComponents<UIToast>())
      if (toast->CacheSceneObject().activeSelf() && toast->m_Label) return toast->m_Label->text();
    return {};
  }
};

TEST_F(Roulette, TheWheelShowsTheTwelvePrizesAndThePrice) {
  UIRoulette* layer = Open(12, 0, -1000);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->m_LabelItemCount.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(layer->m_LabelItemCount[i]->text(), std::to_string(10 + i));
  EXPECT_EQ(layer->m_LabelChipButton->text(), "50");
  EXPECT_TRUE(Shows(layer->m_ButtonChip));
  EXPECT_TRUE(Shows(layer->m_ObjectAds));
  EXPECT_FALSE(Shows(layer->m_ObjectAdsTime));
  EXPECT_EQ(layer->m_LabelAdvertiseButton->text(), "Watch ad for gold (0/5)");
  EXPECT_FALSE(layer->IsRoulletPlaying());
}

TEST_F(Roulette, ATableThatDoesNotFitTheWheelIsRefusedAndNothingSpins) {
  for (const int entries : {11, 13}) {
    frametest::LogCapture log;
    UIRoulette* layer = Open(entries, 0, -1000);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::err, {"GAMBLE_ROULETTE", std::to_string(entries)})) << log.Dump();
    EXPECT_FALSE(Shows(layer->m_ButtonChip)) << entries << " entries";
    layer->OnClickGold();
    EXPECT_FALSE(layer->IsRoulletPlaying());
    EXPECT_FALSE(layer->CompensationIndex().has_value()) << "no prize is drawn from a refused table";
    GameManager::Instance().Pop<UIRoulette>();
    RunFrames(2);
  }
}

TEST_F(Roulette, AFirstSpinThatDrawsNoPrizeSendsNothing) {
  frametest::LogCapture log;
  UIRoulette* layer = Open(12, 0, -1000, 0);
  ASSERT_NE(layer, nullptr);
  layer->OnClickGold();
  RunFrames(2);
  EXPECT_FALSE(layer->IsRoulletPlaying());
  EXPECT_FALSE(layer->CompensationIndex().has_value());
  EXPECT_TRUE(log.Has(spdlog::level::err, {"roulette", "no prize"})) << log.Dump();
  EXPECT_TRUE(Shows(layer->m_ButtonChip)) << "the screen stays usable";
}

TEST_F(Roulette, TheAdWaitCountsDownOnTheServersClockThenTheAdComesBack) {
  UIRoulette* layer = Open(12, 2, 65 * 60'000);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_LabelAdvertiseButton->text(), "Watch ad for gold (2/5)");
  EXPECT_TRUE(Shows(layer->m_ObjectAdsTime));
  EXPECT_FALSE(Shows(layer->m_ObjectAds));
  EXPECT_EQ(layer->m_LabelAdvertiseTime->text(), "65:00");
  layer->OnClickAdvertise();
  EXPECT_EQ(ToastText(), TextManager::Instance().GetBundleText(206)) << "an ad before its time";
  GameManager::Instance().Pop<UIRoulette>();
  RunFrames(2);

  // Ending at this very millisecond: still waiting, and the countdown does not spin on itself.
  layer = Open(12, 2, 0);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(Shows(layer->m_ObjectAdsTime));
  RunFrames(70);
  EXPECT_TRUE(Shows(layer->m_ObjectAds));
  GameManager::Instance().Pop<UIRoulette>();
  RunFrames(2);

  layer = Open(12, 2, 3'000);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_LabelAdvertiseTime->text(), "00:03");
  RunFrames(75);
  EXPECT_EQ(layer->m_LabelAdvertiseTime->text(), "00:02") << "the countdown moves once a second";
  RunFrames(200);
  EXPECT_TRUE(Shows(layer->m_ObjectAds)) << "the wait is over";
  EXPECT_FALSE(Shows(layer->m_ObjectAdsTime));
}

TEST_F(Roulette, NoAdCountsPastTheCap) {
  UIRoulette* layer = Open(12, 5, -1000);
  ASSERT_NE(layer, nullptr);
  layer->OnClickAdvertise();
  EXPECT_EQ(ToastText(), TextManager::Instance().GetBundleText(21004));
}

TEST_F(Roulette, TheTutorialLocksTheTouchesAndTheBackKeyLeavesWhenIdle) {
  UIRoulette* layer = Open(12, 0, -1000);
  ASSERT_NE(layer, nullptr);
  ui::TouchArea* areas[] = {layer->m_ColliderFixed, layer->m_ColliderExit, layer->m_ColliderGoldButton,
                            layer->m_ColliderADButton};
  for (const bool locked : {true, false}) {
    GameManager::Instance().Notify<UIRoulette>(UIRoulette::kNOTIFY::DirectionTutorial);
    for (ui::TouchArea* area : areas) {
      ASSERT_NE(area, nullptr);
      EXPECT_EQ(area->enabled(), !locked);
    }
  }
  world.input().backDown = true;
  RunFrames(1);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIRoulette>());
}

}  // namespace
