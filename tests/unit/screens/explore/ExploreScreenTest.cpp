// The errand screen on the real layer stack with its template: the mode it opens in, its
// timers counted on the server's clock frame by frame (across local midnight in a time zone
// that is not UTC, and after the game was started again), the ad timer with its hours, the
// finish-now price, the pictures and the tutorial lock.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/TextManager.h"
#include "host/SceneObject.h"
#include "screens/common/UIItemSlot.h"
#include "screens/explore/UIExplore.h"
#include "screens/explore/UIExploreItemList.h"
#include "support/ScopedEnv.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"
#include "unit/vn/StageFixture.h"

namespace {

using namespace Farlane;
using kMODE = UIExplore::kMODE;

// 2027-01-02 07:59:40 UTC: 23:59:40 of January 1 in Los Angeles.
constexpr std::int64_t kNOW = 1'798'876'780'000;

class Explore : public stagetest::StageFixture {
 protected:
  Explore() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PutResource("Scripts/VALUE.json", std::string_view(R"([{"INDEX": 4101, "VALUE": 7200}, {"INDEX": 4102, "VALUE": 30},
        {"INDEX": 4103, "VALUE": 30}, {"INDEX": 4106, "VALUE": 10}, {"INDEX": 4108, "VALUE": 600}, {"INDEX": 4109, "VALUE": 10}])"));
    PutResource("Scripts/GAMBLE_EXPLORE.json", std::string_view(R"([
        {"INDEX": 3101, "PLATE_NUM": 1, "REWARD": [{"ITEM_CODE": 305, "QTY": 100, "PROB": 40}]},
        {"INDEX": 3102, "PLATE_NUM": 4, "REWARD": [{"ITEM_CODE": 302, "QTY": 1, "PROB": 40}]},
        {"INDEX": 3103, "PLATE_NUM": 12, "REWARD": [{"ITEM_CODE": 304, "QTY": 5, "PROB": 40}]}])"));
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
  }

  // The server's clock reads `now` from this frame on; the player's errand record as given.
  UIExplore* Open(std::int64_t now, const std::string& explore) {
    EXPECT_TRUE(DataManager::Instance().SetServerData(fmt::format(R"({{"DT": {}}})", now)));
    EXPECT_TRUE(
        DataManager::Instance().SetUserData(fmt::format(R"({{"PLAYER_EXPLORE_DATA": {}}})", explore), kLOGIN_TYPE::Guest));
    GameManager::Instance().Push<UIExplore>(UIExplore::kPREFAB_PATH);
    return GameManager::Instance().GetObject<UIExplore>();
  }
  static bool Shows(const host::SceneObject* object) { return object && object->activeSelf(); }
  static std::string Bundle(int code) { return TextManager::Instance().GetBundleText(code); }
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60)); }
};

TEST_F(Explore, TheErrandCountsDownOnTheServersClockAcrossLocalMidnight) {
  testsupport::ScopedEnv zone("TZ", "America/Los_Angeles");
  tzset();
  UIExplore* layer =
      Open(kNOW, fmt::format(R"({{"IS_EXPLORE": true, "EXPLORE_PLACE": 3102, "EXPLORE_REDT": {}}})", kNOW + 30'000));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Mode(), kMODE::ExplorePlaying);
  EXPECT_TRUE(Shows(layer->m_Timer));
  EXPECT_TRUE(Shows(layer->m_ButtonRubby));
  EXPECT_FALSE(Shows(layer->m_BtnReplace));
  EXPECT_EQ(layer->m_LableTimer->text(), "00:00:30");
  EXPECT_EQ(layer->m_LabelDesc->text(), Bundle(13004));
  RunSeconds(20.5);  // midnight in Los Angeles passes 20 s in
  EXPECT_EQ(layer->m_LableTimer->text(), "00:00:10");
  EXPECT_EQ(layer->Mode(), kMODE::ExplorePlaying);
  RunSeconds(11);
  EXPECT_EQ(layer->Mode(), kMODE::ExploreClear) << "the time has run out";
  EXPECT_TRUE(Shows(layer->m_BtnCheck));
  EXPECT_TRUE(Shows(layer->m_SpriteComplete));
  EXPECT_FALSE(Shows(layer->m_Timer));
  EXPECT_FALSE(Shows(layer->m_BtnAd));
  EXPECT_FLOAT_EQ(layer->CookieFill(), 1);
  EXPECT_EQ(layer->m_LabelDesc->text(), Bundle(13005));
  tzset();
}

TEST_F(Explore, TheErrandOutlivesTheGameAndReopensWhereTheClockIs) {
  const std::string record =
      fmt::format(R"({{"IS_EXPLORE": true, "EXPLORE_PLACE": 3101, "EXPLORE_REDT": {}}})", kNOW + 3'600'000);
  UIExplore* layer = Open(kNOW, record);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->m_LableTimer->text(), "01:00:00");
  EXPECT_FLOAT_EQ(layer->CookieFill(), 0.5f);
  GameManager::Instance().Pop<UIExplore>();
  RunFrames(2);
  // Started again ten minutes later: the record comes back from the server with the new clock.
  layer = Open(kNOW + 600'000, record);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Mode(), kMODE::ExplorePlaying);
  EXPECT_EQ(layer->m_LableTimer->text(), "00:50:00");
  GameManager::Instance().Pop<UIExplore>();
  RunFrames(2);
  layer = Open(kNOW + 3'600'001, record);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Mode(), kMODE::ExploreClear) << "reopened after the end time, the reward waits at once";
  EXPECT_TRUE(Shows(layer->m_BtnCheck));
}

TEST_F(Explore, TheAdTimerShowsEveryMinuteLeft) {
  struct Case {
    std::int64_t adEndsIn;
    std::string shown;
  };
  const Case cases[] = {{3'599'000, "59:59"}, {3'601'000, "60:01"}, {-1'000, Bundle(14002)}};
  for (const Case& c : cases) {
    UIExplore* layer = Open(kNOW, fmt::format(R"({{"EXPLORE_PLACE": 3101, "EXPLORE_AD_REDT": {}}})", kNOW + c.adEndsIn));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_LabelAdTimer->text(), c.shown) << c.adEndsIn;
    EXPECT_EQ(layer->Mode(), kMODE::ExploreStart);
    EXPECT_EQ(layer->m_LabelAdText->text(), Bundle(13010));
    GameManager::Instance().Pop<UIExplore>();
    RunFrames(2);
  }
}

TEST_F(Explore, TheFinishNowPriceFollowsTheBlocksLeft) {
  struct Case {
    std::int64_t endsIn;
    const char* price;
  };
  for (const Case& c : {Case{1, "10"}, Case{600'000, "10"}, Case{600'001, "20"}}) {
    UIExplore* layer =
        Open(kNOW, fmt::format(R"({{"IS_EXPLORE": true, "EXPLORE_PLACE": 3101, "EXPLORE_REDT": {}}})", kNOW + c.endsIn));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_LabelRuby->text(), c.price) << c.endsIn << " ms left";
    GameManager::Instance().Pop<UIExplore>();
    RunFrames(2);
  }
}

TEST_F(Explore, OnlyThePlacesPictureShowsAndAPictureNumberPastThemShowsTheFirst) {
  struct Case {
    int place;
    std::size_t plate;
    const char* name;
  };
  for (const Case& c : {Case{3102, 4, "3102"}, Case{3103, 0, "3103"}}) {
    UIExplore* layer = Open(kNOW, fmt::format(R"({{"EXPLORE_PLACE": {}}})", c.place));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->m_ArrayPlate.size(), 7u);
    for (std::size_t i = 0; i < layer->m_ArrayPlate.size(); ++i)
      EXPECT_EQ(Shows(layer->m_ArrayPlate[i]), i == c.plate) << "place " << c.place << ", picture " << i;
    EXPECT_EQ(layer->m_LabelPlace->text(), Bundle(c.place));
    GameManager::Instance().Pop<UIExplore>();
    RunFrames(2);
  }
}

TEST_F(Explore, TheTutorialLocksTheTouchesUntilItEnds) {
  UIExplore* layer = Open(kNOW, R"({"EXPLORE_PLACE": 3101})");
  ASSERT_NE(layer, nullptr);
  ui::TouchArea* areas[] = {layer->m_BoxColliderPopup, layer->m_BoxColliderReplace, layer->m_BoxColliderExplore,
                            layer->m_BoxColliderExit};
  for (const bool locked : {true, false}) {
    GameManager::Instance().Notify<UIExplore>(UIExplore::kNOTIFY::DirectionTutorial);
    for (ui::TouchArea* area : areas) {
      ASSERT_NE(area, nullptr);
      EXPECT_EQ(area->enabled(), !locked);
    }
  }
}

TEST_F(Explore, TheRewardListShowsThePlaceAndEveryPlaceAndGivesItsSlotsBack) {
  PutResource("Scripts/GAMBLE_EXPLORE.json", std::string_view(R"([
      {"INDEX": 3101, "PLATE_NUM": 1, "REWARD": [{"ITEM_CODE": 603, "QTY": 1, "PROB": 10}, {"ITEM_CODE": 601, "QTY": 1, "PROB": 10}]},
      {"INDEX": 3102, "PLATE_NUM": 2, "REWARD": [{"ITEM_CODE": 602, "QTY": 1, "PROB": 10}, {"ITEM_CODE": 601, "QTY": 1, "PROB": 10}]}])"));
  ASSERT_NE(Open(kNOW, R"({"EXPLORE_PLACE": 3101})"), nullptr);
  GameManager& game = GameManager::Instance();
  game.Push<UIExploreItemList>(UIExploreItemList::kPREFAB_PATH);
  UIExploreItemList* list = game.GetObject<UIExploreItemList>();
  ASSERT_NE(list, nullptr);
  const auto codes = [](const std::vector<UIItemSlot*>& slots) {
    std::vector<int> shown;
    for (const UIItemSlot* slot : slots) shown.push_back(slot->ItemCode());
    return shown;
  };
  EXPECT_EQ(codes(list->CurrentItems()), (std::vector<int>{601, 603}));
  EXPECT_EQ(codes(list->AllItems()), (std::vector<int>{601, 602, 603}));
  const auto shownSlots = [this] {
    int shown = 0;
    for (UIItemSlot* slot : LiveComponents<UIItemSlot>()) shown += slot->CacheSceneObject().activeInHierarchy();
    return shown;
  };
  EXPECT_EQ(shownSlots(), 5);
  world.input().backDown = true;
  RunFrames(1);
  EXPECT_FALSE(game.HasKey<UIExploreItemList>());
  EXPECT_TRUE(game.HasKey<UIExplore>()) << "the back key closes the list only";
  EXPECT_EQ(shownSlots(), 0) << "every slot went back to its pool";
}

}  // namespace
