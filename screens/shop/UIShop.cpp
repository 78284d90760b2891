#include "screens/shop/UIShop.h"

#include <boost/algorithm/string/replace.hpp>
#include <random>
#include <string>
#include <utility>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "platform/AppLovinManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"
#include "screens/lobby/UILobby.h"
#include "screens/shop/ShopRules.h"
#include "screens/shop/UIEventSlot.h"
#include "screens/shop/UIShopProbPopUp.h"
#include "screens/shop/UIShopSlot.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/Toggle.h"
#include "vn/stage/UIEpisodeTopBar.h"
#include "vn/stage/UISelect.h"

namespace {

using Farlane::GameManager;
using Farlane::TextManager;

constexpr int kAD_COUNT_TEXT = 353;         // server: "{0}" = ads watched today
constexpr int kAD_QUESTION = 205;           // server
constexpr int kAD_NOT_YET_TOAST = 206;      // server
constexpr int kAD_NONE_LEFT_TOAST = 21004;  // server
constexpr float kRV_AD_REQUEST_VALUE = 0.02f;

// Where the grid sits and how it lays out its cells, by tab.
struct GridLayout {
  float x, y, cellWidth, cellHeight;
  int perLine;
  ui::Grid::kARRANGEMENT arrangement;
};
constexpr GridLayout kTWO_COLUMNS{-135, 218, 270, 130, 2, ui::Grid::kARRANGEMENT::Horizontal};
constexpr GridLayout kONE_COLUMN{0, 218, 640, 168, 0, ui::Grid::kARRANGEMENT::Vertical};

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

void ShowToast(int serverText) {
  if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
    toast->Show(serverText, 0, false);
  else
    host::log::Error("shop: no toast to show server text {}", serverText);
}

void LogBoth(std::string_view name, float value) {
  FirebaseManager::Instance().LogEvent(std::string(name));
  FacebookManager::Instance().LogAppEvent(name, value);
}

int AdDecoration() {
  static std::mt19937 rng{host::NextRandomSeed()};
  return std::uniform_int_distribution<int>(1, UIShop::kAD_DECORATIONS)(rng);
}

}  // namespace

void UIShop::Open(kNOTIFY tab) {
  GameManager& game = GameManager::Instance();
  game.Push<UIShop>(kPREFAB_PATH);
  if (!game.HasKey<UIShop>()) {
    host::log::Error("shop: the layer '{}' cannot be made", kPREFAB_PATH);
    return;
  }
  game.Notify<UIShop>(tab);
}

void UIShop::OpenForShortage(kSHORTAGE shortage) {
  GameManager& game = GameManager::Instance();
  const bool wasOpen = game.HasKey<UIShop>();
  Open(kNOTIFY::ShowItemTab);
  if (UIShop* shop = game.GetObject<UIShop>(); shop && !wasOpen) shop->SetShortageItem(shortage);
}

// --- Opening and closing ---

void UIShop::Initialization() {
  SLayer::Initialization();
  PlayEffect("STORE");
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIShopSlot>()) pools.Create<UIShopSlot>(UIShopSlot::kPREFAB_PATH, 8);
  if (!pools.HasKey<UIEventSlot>()) pools.Create<UIEventSlot>(UIEventSlot::kPREFAB_PATH, 2);
  GameManager::Instance().Notify<Farlane::UIEpisodeTopBar>(Farlane::UIEpisodeTopBar::kNOTIFY::EpisodePause);
  // An episode's banner ad would cover the ad and free-rubies buttons: it waits for the shop.
  AppLovinManager& ads = AppLovinManager::Instance();
  m_IsBannerHidden = ads.IsShowBanner();
  if (m_IsBannerHidden) ads.HideBanner();
  if (m_SpriteAdChar) {
    m_SpriteAdChar->SetSpriteName("bt_ad_" + std::to_string(AdDecoration()));
    m_SpriteAdChar->MakePixelPerfect();
  }
  if (!m_IsListening) {
    m_RefreshToken = NetworkManager::OnShopRefresh.Add([this] { Refresh(); });
    m_IsListening = true;
  }
  CheckRemainAdTime();
  ShowTab(kTAB::Package, m_ToggleOfPackage);
}

void UIShop::OnEscapeEvent() {
  GameManager& game = GameManager::Instance();
  // A paid choice waiting under the shop shows again what the player can now pay for.
  if (game.IsActive<Farlane::UISelect>()) game.Notify<Farlane::UISelect>(Farlane::UISelect::kNOTIFY::ChargedCheck);
  PlayEffect("CANCEL");
  game.Notify<Farlane::UIEpisodeTopBar>(Farlane::UIEpisodeTopBar::kNOTIFY::EpisodePlay);
  game.Pop<UIShop>();
}

void UIShop::DisposeObject() {
  // Only a shop closed over the lobby leads to the day's attendance: one opened in an episode
  // by a shortage must not bring the attendance board up over the story.
  GameManager& game = GameManager::Instance();
  if (const UILobby* lobby = game.GetObject<UILobby>(); lobby && lobby->sceneObject().activeInHierarchy())
    game.Notify<UILobby>(UILobby::kNOTIFY::CheckLoginCompensation);
  ReturnSlots();
  StopListening();
  if (std::exchange(m_IsBannerHidden, false)) AppLovinManager::Instance().ShowBanner();
  m_RemainTime = 0;
  m_Tick = 0;
  SLayer::DisposeObject();
}

void UIShop::OnDestroy() {
  StopListening();
  SLayer::OnDestroy();
}

void UIShop::StopListening() {
  if (!m_IsListening) return;
  NetworkManager::OnShopRefresh.Remove(m_RefreshToken);
  m_IsListening = false;
}

void UIShop::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::ShowPackageTab: ShowTab(kTAB::Package, m_ToggleOfPackage); break;
    case kNOTIFY::ShowRubyTab:
    case kNOTIFY::ShowItemTab: ShowTab(kTAB::Item, m_ToggleOfRuby); break;
    case kNOTIFY::Refresh: Refresh(); break;
  }
}

// --- Tabs ---

void UIShop::OnClickPackageTab() {
  PlayEffect("CHOICE_a");
  UpdateTab(kTAB::Package);
}

void UIShop::OnClickItemTab() {
  PlayEffect("CHOICE_a");
  UpdateTab(kTAB::Item);
}

void UIShop::OnClickEventTab() {
  PlayEffect("CHOICE_a");
  UpdateTab(kTAB::Event);
}

void UIShop::ShowTab(kTAB tab, ui::Toggle* toggle) {
  UpdateTab(tab);
  if (toggle) toggle->SetValue(true);
}

void UIShop::UpdateTab(kTAB tab) {
  ReturnSlots();
  m_Tab = tab;
  LayOutGrid(tab);
  if (tab == kTAB::Event)
    BuildEventTab();
  else
    BuildRowTab(tab);
  if (m_ScrollView) m_ScrollView->ResetPosition();
  if (m_Grid) m_Grid->Reposition();
}

void UIShop::LayOutGrid(kTAB tab) {
  if (!m_Grid) return;
  const GridLayout& layout = tab == kTAB::Item || tab == kTAB::Ruby ? kTWO_COLUMNS : kONE_COLUMN;
  const host::Vec3 p = m_Grid->sceneObject().transform().localPosition();
  m_Grid->sceneObject().transform().SetLocalPosition({layout.x, layout.y, p.z});
  m_Grid->m_CellWidth = layout.cellWidth;
  m_Grid->m_CellHeight = layout.cellHeight;
  m_Grid->m_MaxPerLine = layout.perLine;
  m_Grid->m_Arrangement = layout.arrangement;
}

void UIShop::BuildEventTab() {
  host::Transform* parent = m_Grid ? &m_Grid->sceneObject().transform() : nullptr;
  for (const EventTableData& event : DataManager::Instance().GetEventData()) {
    UIEventSlot* slot = Farlane::PoolManager::Instance().Pop<UIEventSlot>(parent);
    if (!slot) {
      host::log::Error("shop: no banner slot for '{}' (the banner pool is missing)", event.IMAGE_NAME);
      return;
    }
    slot->UpdateUI(event);
    m_ListEventSlot.push_back(slot);
  }
}

void UIShop::BuildRowTab(kTAB tab) {
  host::Transform* parent = m_Grid ? &m_Grid->sceneObject().transform() : nullptr;
  const DataManager& data = DataManager::Instance();
  const std::vector<shop::ListedRow> rows =
      shop::RowsOfTab(data.GetShopDataList(), tab, [&data](int index) { return data.GetShopPurchaseCount(index); });
  for (const shop::ListedRow& listed : rows) {
    if (listed.soldOut) m_SoldOutList.push_back(*listed.row);
    UIShopSlot* slot = Farlane::PoolManager::Instance().Pop<UIShopSlot>(parent);
    if (!slot) {
      host::log::Error("shop: no slot for row {} (the slot pool is missing)", listed.row->INDEX);
      return;
    }
    slot->UpdateUI(*listed.row);
    m_List.push_back(slot);
  }
}

void UIShop::Refresh() {
  // The Event tab lists no rows: nothing there changes with a purchase.
  if (m_List.empty()) return;
  UpdateTab(m_Tab);
}

void UIShop::ReturnSlots() {
  for (UIShopSlot* slot : std::exchange(m_List, {})) slot->DisposeObject();
  for (UIEventSlot* slot : std::exchange(m_ListEventSlot, {})) slot->DisposeObject();
  m_SoldOutList.clear();
}

// --- The rewarded ad ---

void UIShop::CheckRemainAdTime() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  m_RemainTime =
      user ? shop::AdWaitSeconds(data.GetCurrentUTCTime(), user->SHOP_AD_DT, data.GetValueData(Constants::kIVALUE_SHOP_AD_DELAY))
           : 0;
  m_Tick = 0;
  UpdateAdLabel();
}

void UIShop::UpdateAdLabel() {
  if (!m_LabelOfAd) return;
  if (m_RemainTime > 0) {
    m_LabelOfAd->SetText(shop::WaitLabel(m_RemainTime));
    return;
  }
  const UserData* user = DataManager::Instance().GetUserData();
  m_LabelOfAd->SetText(boost::algorithm::replace_first_copy(TextManager::Instance().GetBundleText(kAD_COUNT_TEXT), "{0}",
                                                            std::to_string(user ? user->SHOP_AD_COUNT : 0)));
}

void UIShop::OnUpdate(float dt) {
  if (m_RemainTime <= 0) return;
  m_Tick += dt;
  if (m_Tick < 1.f) return;
  m_Tick -= 1.f;
  m_RemainTime -= 1.0;
  UpdateAdLabel();
}

void UIShop::OnClickAd() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  if (!user) return;
  switch (shop::AdGate(m_RemainTime, user->SHOP_AD_COUNT, data.GetValueData(Constants::kIVALUE_SHOP_DAILY_AD_COUNT))) {
    case shop::kAD_GATE::Waiting: return ShowToast(kAD_NOT_YET_TOAST);
    case shop::kAD_GATE::DailyCapReached: return ShowToast(kAD_NONE_LEFT_TOAST);
    case shop::kAD_GATE::Open: break;
  }
  if (AppLovinManager::Instance().AdsIgnore()) return ShowRewardedVideo(false);
  Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("shop");
  if (!popUp) return;
  popUp->MainBundleText(kAD_QUESTION);
  popUp->LeftButtonLocalSetting(Constants::kLOCAL_TEXT_CANCEL, 0);
  popUp->RightButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1, [] {
    if (UIShop* shop = GameManager::Instance().GetObject<UIShop>()) shop->ShowRewardedVideo(true);
  });
  popUp->Show();
}

void UIShop::ShowRewardedVideo(bool logRequest) {
  using kSTATE = AppLovinManager::kSTATE;
  AppLovinManager::Instance().ShowRewardedVideo([logRequest](kSTATE state) {
    if (state == kSTATE::NotInit) return ShowToast(kAD_NOT_YET_TOAST);
    if (AppLovinManager::IsNotRewardState(state)) return;
    if (logRequest) LogBoth("RV_AD_REQUEST", kRV_AD_REQUEST_VALUE);
    // The answer may come after the shop closed: the wait is then read at its next opening.
    NetworkManager::Instance().ReqShopAdView([] {
      if (UIShop* shop = GameManager::Instance().GetObject<UIShop>()) shop->CheckRemainAdTime();
    });
  });
}

// --- The offerwall and the odds ---

void UIShop::OnClickFreeCharge() {
  LogBoth("SHOP_FREE_CHARGE", 0.f);
  PlayEffect("CHOICE_b");
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::OnClickTapjoy);
}

void UIShop::OnClickProb() {
  PlayEffect("CHOICE_a");
  GameManager::Instance().Push<UIShopProbPopUp>(UIShopProbPopUp::kPREFAB_PATH);
}

HOST_COMPONENT(UIShop)
