// The shop on the real layer stack with its templates and art: the lobby opens it on its
// packages once the lobby's tutorial is done, its rows in order with the sold-out ones last and
// overlaid, a touch asking before a purchase, the follow rows, the Event tab, the ad wait on the
// server's clock in a zone that is not UTC, the attendance asked for only when the shop closes
// over the lobby, and odds that are exactly what the random-piece draw gives.
#include <gtest/gtest.h>

#include <time.h>

#include <boost/algorithm/string/replace.hpp>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Device.h"
#include "platform/PlatformSettings.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UILobby.h"
#include "screens/profile/UIProfilePopup.h"
#include "screens/shop/UIEventSlot.h"
#include "screens/shop/UIFreeCharge.h"
#include "screens/shop/UIShop.h"
#include "screens/shop/UIShopProbPopUp.h"
#include "screens/shop/UIShopSlot.h"
#include "support/ScopedEnv.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Toggle.h"
#include "unit/vn/StageFixture.h"

namespace {

using namespace Farlane;

constexpr std::int64_t kNow = 1798761000000;  // 2026-12-31 23:50 UTC
constexpr std::int64_t kMinute = 60'000;

// Links that let the lobby open and do nothing else; its tutorial is done.
LobbyLinks QuietLobbyLinks() {
  LobbyLinks l;
  l.PlayEpisode = [](int) {};
  l.GetEpisodeData = [](int) -> const DirectionSEQData* { return nullptr; };
  l.ReqMainEpisodeReward = [](int, const ItemData&, std::function<void()>) {};
  l.ReqQuestUpdate = [](std::function<void()>) {};
  l.ReqMiniGameReward = [](int, int, std::function<void()>) {};
  l.ReqFreeChargeRubies = [](int) {};
  l.ShowOfferwall = [](std::function<void(int)>) {};
  l.IsTutorialFinished = [](kTUTORIAL) { return true; };
  l.PlayTutorial = [](kTUTORIAL) {};
  l.TutorialFinishEvent = [] {};
  l.SetVibration = [](bool) {};
  l.LogEvent = [](std::string_view) {};
  l.ScheduleNotification = [](const std::string&, const std::string&, int, int) {};
  l.CancelNotification = [](int) {};
  l.ClickButton = [](std::string_view) {};
  l.UserLoginStep = [](std::string_view) {};
  l.SavePlayTime = [](bool) {};
  l.Quit = [] {};
  return l;
}

class Shop : public stagetest::StageFixture {
 protected:
  Shop() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PutResource("Scripts/VALUE.json", std::string_view(R"([{"INDEX": 4003, "VALUE": 5}, {"INDEX": 4004, "VALUE": 30},
                                                           {"INDEX": 4005, "VALUE": 5}, {"INDEX": 7007, "VALUE": 20}])"));
    PutResource("Scripts/ITEM.json", std::string_view(R"([{"INDEX": 304, "TYPE": 1}, {"INDEX": 430, "TYPE": 6},
                                                          {"INDEX": 432, "TYPE": 6}, {"INDEX": 433, "TYPE": 6}])"));
    PutResource("Scripts/PUZZLE.json", std::string_view(R"([{"INDEX": 430, "MIN": 1, "MAX": 25},
        {"INDEX": 432, "MIN": 3, "MAX": 6}, {"INDEX": 433, "MIN": 7, "MAX": 7}])"));
    PutResource("Scripts/EVENT.json", std::string_view(R"([{"IMAGE_NAME": "banner_free_ruby", "ACTION": {"TYPE": 1}},
                                                           {"IMAGE_NAME": "banner_puzzle", "ACTION": {"TYPE": 3}}])"));
    PutResource("Scripts/SHOP.json", std::string_view(R"([
      {"INDEX": 391, "TAB": 1, "SORT_ORDER": 1, "MAX_PURCHASE": 0, "REWARD": [{"ITEM_CODE": 304, "QTY": 10}, {"ITEM_CODE": 432, "QTY": 3}], "PAYMENT": {"ITEM_CODE": 304, "QTY": 60}},
      {"INDEX": 392, "TAB": 1, "SORT_ORDER": 2, "MAX_PURCHASE": 3, "REWARD": [{"ITEM_CODE": 430, "QTY": 10}], "PAYMENT": {"ITEM_CODE": 304, "QTY": 180}},
      {"INDEX": 911, "TAB": 1, "SORT_ORDER": 3, "MAX_PURCHASE": 1, "REWARD": [{"ITEM_CODE": 851, "QTY": 1}], "PAYMENT": {"ITEM_CODE": 304, "QTY": 30}},
      {"INDEX": 913, "TAB": 1, "SORT_ORDER": 5, "MAX_PURCHASE": -1, "REWARD": [{"ITEM_CODE": 853, "QTY": 1}], "PAYMENT": {"ITEM_CODE": 304, "QTY": 20}},
      {"INDEX": 322, "TAB": 1, "SORT_ORDER": 7, "MAX_PURCHASE": 1, "REWARD": [{"ITEM_CODE": 304, "QTY": 10}]},
      {"INDEX": 323, "TAB": 1, "SORT_ORDER": 8, "MAX_PURCHASE": 1, "REWARD": [{"ITEM_CODE": 304, "QTY": 10}]},
      {"INDEX": 314, "TAB": 2, "SORT_ORDER": 1, "MAX_PURCHASE": 0, "REWARD": [{"ITEM_CODE": 303, "QTY": 1}], "PAYMENT": {"ITEM_CODE": 304, "QTY": 20}}
    ])"));
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
    PoolManager::Instance().Create<UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
    PoolManager::Instance().Create<UIToast>("Prefabs/UI/Common/UIToast", 1);
    LobbyLinks::Install(QuietLobbyLinks());
    EXPECT_TRUE(DataManager::Instance().SetServerData(R"({"DT": )" + std::to_string(kNow) + "}"));
  }
  ~Shop() override { LobbyLinks::Install({}); }

  static void SignIn(const std::string& document) {
    ASSERT_TRUE(DataManager::Instance().SetUserData(document, kLOGIN_TYPE::Guest));
  }
  static UIShop* OpenShop() {
    UIShop::Open(UIShop::kNOTIFY::ShowPackageTab);
    return GameManager::Instance().GetObject<UIShop>();
  }
  static std::vector<int> Listed(const UIShop& shop) {
    std::vector<int> rows;
    for (const UIShopSlot* slot : shop.Slots()) rows.push_back(slot->Data().INDEX);
    return rows;
  }
  static const UIShopSlot* SlotOf(const UIShop& shop, int index) {
    for (const UIShopSlot* slot : shop.Slots())
      if (slot->Data().INDEX == index) return slot;
    return nullptr;
  }
  UIPopUp* OpenPopUp() const {
    for (UIPopUp* p : LiveComponents<UIPopUp>())
      if (p->CacheSceneObject().activeSelf()) return p;
    return nullptr;
  }
  static bool AttendanceShown() {
    const UIAttendance* board = GameManager::Instance().GetObject<UIAttendance>();
    return board && board->sceneObject().activeSelf();
  }
  void PressBack() {
    world.input().backDown = true;
    RunFrames(1);
  }
  static std::string Text(int n) { return TextManager::Instance().GetBundleText(n); }
};

constexpr const char* kPASSED_THE_TUTORIAL = R"({
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001, "CLEAR_EPISODE_COUNT": 1},
  "TUTORIAL_DATA": {"1": 1}, "ITEM_DATA": {"304": 100}, "LOGIN_DATA": {"LOGIN_COMPENSATION_DT": 1},
  "PURCHASE": {"911": {"1798760000000": ""}, "392": {"1": "", "2": "", "3": ""}, "322": {"5": ""}}
})";

TEST_F(Shop, TheLobbyOpensTheShopOnItsPackagesWithTheSoldOutRowsLastAndOverlaid) {
  SignIn(kPASSED_THE_TUTORIAL);
  GameManager::Instance().Push<UILobby>(UILobby::kPREFAB_PATH);
  RunFrames(1);
  UIShop* shop = GameManager::Instance().GetObject<UIShop>();
  ASSERT_NE(shop, nullptr) << "a lobby entered after its tutorial brings the shop up";
  EXPECT_EQ(shop->Tab(), kTAB::Package);
  EXPECT_TRUE(shop->m_ToggleOfPackage->value());
  EXPECT_EQ(Listed(*shop), (std::vector<int>{391, 913, 323, 392, 911})) << "the Twitter row was taken and left the list";

  struct Case {
    int row;
    bool soldOut, countShown;
    std::string count;
  };
  const std::string bought = boost::algorithm::replace_first_copy(Text(369), "{1}", "3");
  const Case cases[] = {
      {391, false, false, ""},
      {913, false, true,
       boost::algorithm::replace_first_copy(boost::algorithm::replace_first_copy(Text(369), "{0}", "0"), "{1}", "-1")},
      {392, true, true, boost::algorithm::replace_first_copy(bought, "{0}", "3")},
      {911, true, true,
       boost::algorithm::replace_first_copy(boost::algorithm::replace_first_copy(Text(369), "{0}", "1"), "{1}", "1")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const UIShopSlot* slot = SlotOf(*shop, c.row);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->m_ObjectPackage->activeSelf());
    EXPECT_FALSE(slot->m_ObjectNonPackage->activeSelf());
    EXPECT_EQ(slot->m_PackageBG->spriteName(), "item_" + std::to_string(c.row));
    EXPECT_EQ(slot->IsSoldOutShown(), c.soldOut);
    EXPECT_EQ(slot->m_PackagePurchase->activeSelf(), c.countShown);
    if (c.countShown) {
      EXPECT_EQ(slot->m_PackagePurchaseLabel->text(), c.count);
    }
    EXPECT_EQ(slot->m_LabelOfGoods->text(), std::to_string(DataManager::Instance().GetShopData(c.row)->PAYMENT.QTY));
  }
  const UIShopSlot* facebook = SlotOf(*shop, UIShopSlot::kFACEBOOK);
  ASSERT_NE(facebook, nullptr);
  EXPECT_TRUE(facebook->m_RootOfSNSReward->activeSelf());
  EXPECT_FALSE(facebook->m_ObjectGoods->activeSelf()) << "a follow row has no price";
  EXPECT_EQ(facebook->m_LabelOfSNSReward->text(), Text(376));

  PressBack();
  EXPECT_FALSE(GameManager::Instance().HasKey<UIShop>());
  EXPECT_TRUE(AttendanceShown()) << "the shop closed over the lobby leads to the day's attendance";
}

TEST_F(Shop, ASoldOutRowIgnoresTouchesAndAnotherAsksBeforeThePurchase) {
  SignIn(kPASSED_THE_TUTORIAL);
  UIShop* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  const_cast<UIShopSlot*>(SlotOf(*shop, 911))->OnClickSlot();
  EXPECT_EQ(OpenPopUp(), nullptr) << "a sold-out row asks nothing";
  const_cast<UIShopSlot*>(SlotOf(*shop, 391))->OnClickSlot();
  UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->m_LabelText->text(), boost::algorithm::replace_first_copy(Text(372), "{0}", Text(391)));
}

TEST_F(Shop, TheItemTabListsItsRowsInTheItemLookAndTheEventTabItsBanners) {
  SignIn(kPASSED_THE_TUTORIAL);
  UIShop* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  GameManager::Instance().Notify<UIShop>(UIShop::kNOTIFY::ShowRubyTab);
  EXPECT_EQ(shop->Tab(), kTAB::Item);
  EXPECT_TRUE(shop->m_ToggleOfRuby->value());
  ASSERT_EQ(Listed(*shop), std::vector<int>{314});
  const UIShopSlot* row = shop->Slots().front();
  EXPECT_TRUE(row->m_ObjectNonPackage->activeSelf());
  EXPECT_EQ(row->m_SpriteOfIcon->m_Atlas, "Atlas/Shop");
  EXPECT_EQ(row->m_LabelOfDesc->text(), Text(314));
  EXPECT_FALSE(row->m_ObjectPurchase->activeSelf()) << "an unlimited row shows no count";

  shop->OnClickEventTab();
  ASSERT_EQ(shop->EventSlots().size(), 2u);
  const std::vector<UIEventSlot*> banners = shop->EventSlots();
  EXPECT_EQ(banners[0]->EventData().IMAGE_NAME, "banner_free_ruby");
  GameManager::Instance().Notify<UIShop>(UIShop::kNOTIFY::Refresh);
  EXPECT_EQ(shop->EventSlots(), banners) << "a refresh leaves the Event tab as it is";
  EXPECT_EQ(shop->Tab(), kTAB::Event);
}

// The zone for one scope, and the C library told of it both ways.
struct ScopedZone {
  explicit ScopedZone(const char* zone) : env(std::in_place, "TZ", std::string(zone)) { tzset(); }
  ~ScopedZone() {
    env.reset();
    tzset();
  }
  std::optional<testsupport::ScopedEnv> env;
};

TEST_F(Shop, TheAdWaitCountsOnTheServersClockWhateverTheTimeZone) {
  const ScopedZone zone("America/Los_Angeles");
  // Watched 9.5 minutes ago: a little over 20 minutes to go.
  SignIn(R"({"SHOP_AD_COUNT": 2, "SHOP_AD_DT": )" + std::to_string(kNow - 10 * kMinute + 30'000) + "}");
  UIShop* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->m_LabelOfAd->text().starts_with("20:")) << shop->m_LabelOfAd->text();
  const double before = shop->RemainTime();
  RunFrames(61);
  EXPECT_DOUBLE_EQ(shop->RemainTime(), before - 1) << "one second of frames, one second less";
  GameManager::Instance().Pop<UIShop>();

  SignIn(R"({"SHOP_AD_COUNT": 2, "SHOP_AD_DT": )" + std::to_string(kNow - 31 * kMinute) + "}");
  shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_LE(shop->RemainTime(), 0);
  EXPECT_EQ(shop->m_LabelOfAd->text(), boost::algorithm::replace_first_copy(Text(353), "{0}", "2"));
}

TEST_F(Shop, AShopOpenedInAnEpisodeClosesWithoutTheAttendanceBoard) {
  SignIn(kPASSED_THE_TUTORIAL);
  GameManager& game = GameManager::Instance();
  game.Push<UILobby>(UILobby::kPREFAB_PATH);
  game.Pop<UIShop>();
  ASSERT_TRUE(AttendanceShown());
  game.Pop<UIAttendance>();
  // As an episode starts.
  game.Hide<UILobby>();
  UIShop::OpenForShortage(UIShop::kSHORTAGE::select);
  UIShop* shop = game.GetObject<UIShop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Tab(), kTAB::Item);
  EXPECT_EQ(shop->ShortageItem(), UIShop::kSHORTAGE::select);
  PressBack();
  EXPECT_FALSE(game.HasKey<UIShop>());
  EXPECT_FALSE(AttendanceShown()) << "no attendance board over the story";
}

TEST_F(Shop, AFollowRowOpensItsPageAndLeavesTheListOnceItsRewardIsIn) {
  std::vector<std::string> opened;
  host::Device::SetLinkOpener([&opened](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  SignIn(R"({"ITEM_DATA": {"304": 5}})");
  UIShop* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  UIShopSlot* twitter = const_cast<UIShopSlot*>(SlotOf(*shop, UIShopSlot::kTWITTER));
  ASSERT_NE(twitter, nullptr);
  EXPECT_EQ(twitter->m_LabelOfSNSReward->text(), Text(375));
  EXPECT_FALSE(twitter->m_ObjectGoods->activeSelf());
  twitter->OnClickSlot();
  const boost::json::object pages = PlatformSettings::Raw("shop");
  ASSERT_TRUE(pages.contains("twitter_page_url"));
  EXPECT_EQ(opened, std::vector<std::string>{std::string(pages.at("twitter_page_url").as_string())});
  EXPECT_EQ(OpenPopUp(), nullptr) << "a follow row is not bought";

  // The reward's answer is merged and the request refreshes the shop: the row is taken.
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"PURCHASE": {"322": {"1798761000000": ""}}})"));
  NetworkManager::OnShopRefresh.Raise();
  EXPECT_EQ(SlotOf(*shop, UIShopSlot::kTWITTER), nullptr);
  EXPECT_NE(SlotOf(*shop, UIShopSlot::kFACEBOOK), nullptr);
}

TEST_F(Shop, TheAdButtonTellsWhyNoAdCanBeWatchedAndAsksBeforeOne) {
  struct Case {
    const char* what;
    std::string document;
    int toast;  // 0: the question comes up
  };
  const Case cases[] = {
      {"a wait runs", R"({"SHOP_AD_COUNT": 1, "SHOP_AD_DT": )" + std::to_string(kNow - kMinute) + "}", 206},
      {"the day's ads are used", R"({"SHOP_AD_COUNT": 5})", 21004},
      {"more than the day's ads", R"({"SHOP_AD_COUNT": 7})", 21004},
      {"the wait is over", R"({"SHOP_AD_COUNT": 4, "SHOP_AD_DT": )" + std::to_string(kNow - 30 * kMinute) + "}", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SignIn(c.document);
    UIShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->OnClickAd();
    UIToast* toast = LiveComponents<UIToast>().front();
    if (c.toast != 0) {
      EXPECT_EQ(toast->m_Label->text(), Text(c.toast));
      EXPECT_EQ(OpenPopUp(), nullptr);
    } else {
      UIPopUp* popUp = OpenPopUp();
      ASSERT_NE(popUp, nullptr);
      EXPECT_EQ(popUp->m_LabelText->text(), Text(205));
      popUp->DisposeObject();
    }
    toast->DisposeObject();
    GameManager::Instance().Pop<UIShop>();
  }
}

TEST_F(Shop, TheFreeRubiesLayerAndTheOddsCloseWithTheBackKey) {
  SignIn("{}");
  GameManager& game = GameManager::Instance();
  game.Push<UIFreeCharge>(UIFreeCharge::kPREFAB_PATH);
  ASSERT_TRUE(game.HasKey<UIFreeCharge>());
  PressBack();
  EXPECT_FALSE(game.HasKey<UIFreeCharge>());

  UIShop* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  shop->OnClickProb();
  const UIShopProbPopUp* odds = game.GetObject<UIShopProbPopUp>();
  ASSERT_NE(odds, nullptr);
  EXPECT_EQ(odds->m_LabelProbText->text(), UIShopProbPopUp::OddsText());
  PressBack();
  EXPECT_FALSE(game.HasKey<UIShopProbPopUp>());
  EXPECT_TRUE(game.HasKey<UIShop>()) << "the back key closes the odds, not the shop";
}

TEST_F(Shop, ThePuzzleBannerLeadsToTheProfileWithoutTheAttendanceOverIt) {
  SignIn(kPASSED_THE_TUTORIAL);
  GameManager& game = GameManager::Instance();
  game.Push<UILobby>(UILobby::kPREFAB_PATH);
  UIShop* shop = game.GetObject<UIShop>();
  ASSERT_NE(shop, nullptr);
  shop->OnClickEventTab();
  ASSERT_EQ(shop->EventSlots().size(), 2u);
  shop->EventSlots()[1]->OnTouchBanner();
  EXPECT_FALSE(game.HasKey<UIShop>()) << "the banner closes the shop";
  EXPECT_TRUE(game.HasKey<UIProfilePopup>()) << "the profile stays up";
  EXPECT_FALSE(AttendanceShown()) << "the attendance waits for the profile";
}

// The odds text's lines "name : share%" under each box's bold name, by box name.
std::map<std::string, std::map<std::string, std::string>> ParseOdds(const std::string& text) {
  std::map<std::string, std::map<std::string, std::string>> boxes;
  std::istringstream lines(text);
  std::string line, box;
  while (std::getline(lines, line)) {
    if (line.starts_with("[b]")) {
      box = line.substr(3, line.size() - 7);
      boxes[box];
    } else if (const auto colon = line.find(" : "); colon != std::string::npos) {
      boxes[box][line.substr(0, colon)] = line.substr(colon + 3, line.size() - colon - 4);
    }
  }
  return boxes;
}

TEST_F(Shop, TheOddsListExactlyThePiecesTheDrawGivesAtTheSharesItGivesThem) {
  SignIn("{}");
  const auto boxes = ParseOdds(UIShopProbPopUp::OddsText());
  ASSERT_EQ(boxes.size(), 2u);
  struct Case {
    int row, box;
  };
  DataManager& data = DataManager::Instance();
  data.SeedRandom(11);
  for (const Case c : {Case{392, 430}, Case{391, 432}}) {
    SCOPED_TRACE(c.row);
    const auto& listed = boxes.at(Text(c.row));
    constexpr int kDRAWS = 6000;
    std::map<std::string, int> drawn;
    for (int i = 0; i < kDRAWS; ++i) ++drawn[Text(data.GetPuzzleRewrad(c.box))];
    std::vector<std::string> listedNames, drawnNames;
    for (const auto& [name, share] : listed) listedNames.push_back(name);
    for (const auto& [name, count] : drawn) drawnNames.push_back(name);
    EXPECT_EQ(listedNames, drawnNames) << "every piece listed is drawn, and only those";
    for (const auto& [name, share] : listed)
      EXPECT_NEAR(100.0 * drawn[name] / kDRAWS, std::stod(share), 1.5) << name << " listed at " << share << "%";
  }
  EXPECT_EQ(boxes.at(Text(391)).begin()->second, "33.33");
  EXPECT_EQ(boxes.at(Text(392)).begin()->second, "4.16");
}

TEST_F(Shop, ABoxWithAnEmptyPieceRangeListsNoPieceAndDrawsNone) {
  PutResource("Scripts/SHOP.json", std::string_view(R"([
    {"INDEX": 392, "TAB": 1, "REWARD": [{"ITEM_CODE": 433, "QTY": 1}], "PAYMENT": {"ITEM_CODE": 304, "QTY": 1}}])"));
  DataManager::Instance().Initialization();
  SignIn("{}");
  EXPECT_EQ(UIShopProbPopUp::OddsText(), "[b]" + Text(392) + "[/b]\n\n\n");
  EXPECT_EQ(DataManager::Instance().GetPuzzleRewrad(433), 0);
}

}  // namespace
