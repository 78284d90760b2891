#pragma once
// The shop: the Package, Item and Event tabs over the lobby or an episode, rows bought for
// in-game currency, the event banners, a rewarded ad for rubies (a few a day, with a wait
// between two that counts down on the server's clock), the offerwall and the odds of the random
// puzzle-piece boxes. Over an episode it holds the automatic play while it is open; closing it
// lets the choice re-check what the player can afford, and over the lobby it lets the lobby
// check the day's attendance.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "framework/Event.h"
#include "framework/SLayer.h"
#include "net/NetworkManager.h"

namespace ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
class Toggle;
}  // namespace ui

class UIEventSlot;
class UIShopSlot;

class UIShop : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Shop/UIShop";
  // How many ad-button decorations there are ("bt_ad_1" to "bt_ad_8").
  static constexpr int kAD_DECORATIONS = 8;

  enum class kNOTIFY { ShowPackageTab = 0, ShowRubyTab = 1, ShowItemTab = 2, Refresh = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, ShowPackageTab, ShowRubyTab, ShowItemTab, Refresh)
  using kSHORTAGE = NetworkManager::kSHORTAGE;

  // Pushes the shop unless it is open, then shows the tab.
  static void Open(kNOTIFY tab);
  // The shortage pop-up's way in: the Item tab, remembering what was short.
  static void OpenForShortage(kSHORTAGE shortage);

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override;
  void OnUpdate(float dt) override;
  void DisposeObject() override;
  void OnDestroy() override;

  // Touch handlers named by the template.
  void OnClickPackageTab();
  void OnClickItemTab();
  void OnClickEventTab();
  void OnClickAd();
  void OnClickFreeCharge();
  void OnClickProb();
  void OnClickClose() { OnEscapeEvent(); }

  kSHORTAGE ShortageItem() const { return m_ShortageItem; }
  void SetShortageItem(kSHORTAGE shortage) { m_ShortageItem = shortage; }
  kTAB Tab() const { return m_Tab; }
  double RemainTime() const { return m_RemainTime; }
  const std::vector<UIShopSlot*>& Slots() const { return m_List; }
  const std::vector<UIEventSlot*>& EventSlots() const { return m_ListEventSlot; }

  // Template fields.
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Grid* m_Grid = nullptr;
  ui::Toggle* m_ToggleOfPackage = nullptr;
  ui::Toggle* m_ToggleOfRuby = nullptr;
  ui::Toggle* m_ToggleOfEvent = nullptr;
  ui::Label* m_LabelOfAd = nullptr;
  ui::Sprite* m_SpriteAdChar = nullptr;

  BOOST_DESCRIBE_CLASS(
      UIShop, (), (OnClickPackageTab, OnClickItemTab, OnClickEventTab, OnClickAd, OnClickFreeCharge, OnClickProb, OnClickClose),
      (), (m_ScrollView, m_Grid, m_ToggleOfPackage, m_ToggleOfRuby, m_ToggleOfEvent, m_LabelOfAd, m_SpriteAdChar))

 private:
  void UpdateTab(kTAB tab);
  void ShowTab(kTAB tab, ui::Toggle* toggle);
  void LayOutGrid(kTAB tab);
  void BuildEventTab();
  void BuildRowTab(kTAB tab);
  void Refresh();
  void ReturnSlots();
  // The wait before the next ad from the last ad's time, and the button's label.
  void CheckRemainAdTime();
  void UpdateAdLabel();
  void ShowRewardedVideo(bool logRequest);
  void StopListening();

  double m_RemainTime = 0;
  float m_Tick = 0;
  kTAB m_Tab = kTAB::Package;
  std::vector<UIShopSlot*> m_List;
  std::vector<ShopData> m_SoldOutList;
  std::vector<UIEventSlot*> m_ListEventSlot;
  kSHORTAGE m_ShortageItem = kSHORTAGE::lobby;
  bool m_IsListening = false;
  bool m_IsBannerHidden = false;
  Farlane::Event<>::Token m_RefreshToken = 0;
};
