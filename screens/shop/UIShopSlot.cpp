#include "screens/shop/UIShopSlot.h"

#include <boost/algorithm/string/replace.hpp>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UtilManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "net/NetworkManager.h"
#include "platform/PlatformSettings.h"
#include "screens/shop/ShopRules.h"
#include "screens/shop/UIShop.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

using Farlane::TextManager;

constexpr int kPURCHASE_COUNT_TEXT = 369;  // server: "{0}" bought of "{1}"
constexpr int kPURCHASE_QUESTION = 372;    // server: "{0}" = the row's name
constexpr int kTWITTER_REWARD_TEXT = 375;
constexpr int kFACEBOOK_REWARD_TEXT = 376;

// The addresses of the game's two follow pages, from the platform settings' "shop" section.
struct FollowPages {
  std::string twitter_page_url;
  std::string facebook_page_url;
};
BOOST_DESCRIBE_STRUCT(FollowPages, (), (twitter_page_url, facebook_page_url))

using host::SetActive;

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

std::string WithArgument(std::string text, std::string_view slot, const std::string& value) {
  boost::algorithm::replace_first(text, slot, value);
  return text;
}

int PurchaseCount(int index) { return DataManager::Instance().GetShopPurchaseCount(index); }

}  // namespace

void UIShopSlot::UpdateUI(const ShopData& row) {
  SetActive(m_PackageOfSoldOut, false);
  SetActive(m_NonPackageOfSoldOut, false);
  m_Data = row;
  const std::string sprite = "item_" + std::to_string(row.INDEX);
  host::SceneObject* purchaseGroup = nullptr;
  if (IsPackageLook()) {
    SetActive(m_ObjectPackage, true);
    SetActive(m_ObjectNonPackage, false);
    if (m_PackageBG) {
      // The banners carry their name in the player's language.
      m_PackageBG->SetAtlas("Atlas/Shop_" + Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString());
      m_PackageBG->SetSpriteName(sprite);
    }
    purchaseGroup = m_PackagePurchase;
  } else {
    SetActive(m_ObjectNonPackage, true);
    SetActive(m_ObjectPackage, false);
    if (m_SpriteOfIcon) {
      if (m_SpriteOfIcon->m_Atlas.empty()) m_SpriteOfIcon->SetAtlas("Atlas/Shop");
      m_SpriteOfIcon->SetSpriteName(sprite);
    }
    if (m_LabelOfDesc) m_LabelOfDesc->SetText(TextManager::Instance().GetBundleText(row.INDEX));
    purchaseGroup = m_ObjectPurchase;
  }
  SetActive(purchaseGroup, shop::ShowsPurchaseCount(row));
  UpdateSoldOut();
  UpdatePrice();
  Show();
}

void UIShopSlot::UpdateSoldOut() {
  const int count = PurchaseCount(m_Data.INDEX);
  ui::Label* label = IsPackageLook() ? m_PackagePurchaseLabel : m_PurchaseLebel;
  if (label)
    label->SetText(
        WithArgument(WithArgument(TextManager::Instance().GetBundleText(kPURCHASE_COUNT_TEXT), "{0}", std::to_string(count)),
                     "{1}", std::to_string(m_Data.MAX_PURCHASE)));
  SetActive(IsPackageLook() ? m_PackageOfSoldOut : m_NonPackageOfSoldOut, shop::IsSoldOut(m_Data, count));
}

void UIShopSlot::UpdatePrice() {
  const bool follow = shop::IsFollowRow(m_Data);
  SetActive(m_ObjectGoods, !follow);
  SetActive(m_RootOfSNSReward, follow);
  if (m_ObjectGoods) {
    const host::Vec2 at = IsPackageLook() ? m_PackageGoodsPosition : m_ItemGoodsPosition;
    m_ObjectGoods->transform().SetLocalPosition({at.x, at.y, 0});
  }
  if (follow) {
    if (m_LabelOfSNSReward)
      m_LabelOfSNSReward->SetText(
          TextManager::Instance().GetBundleText(m_Data.INDEX == kTWITTER ? kTWITTER_REWARD_TEXT : kFACEBOOK_REWARD_TEXT));
    return;
  }
  if (m_SpriteGoods) m_SpriteGoods->SetSpriteName(std::to_string(m_Data.PAYMENT.ITEM_CODE));
  if (m_LabelOfGoods) m_LabelOfGoods->SetText(std::to_string(m_Data.PAYMENT.QTY));
}

bool UIShopSlot::IsRewardedSNS() const { return shop::IsRewardedFollow(m_Data, PurchaseCount(m_Data.INDEX)); }

bool UIShopSlot::IsSoldOutShown() const {
  const host::SceneObject* overlay = IsPackageLook() ? m_PackageOfSoldOut : m_NonPackageOfSoldOut;
  return overlay && overlay->activeSelf();
}

void UIShopSlot::OnClickSlot() {
  if (shop::IsFollowRow(m_Data)) return OpenFollowPage();
  if (IsSoldOutShown()) return;
  Buy();
}

void UIShopSlot::Buy() {
  PlayEffect("CONFIRM_a");
  Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("shop");
  if (!popUp) return;
  const TextManager& texts = TextManager::Instance();
  popUp->MainStringText(WithArgument(texts.GetBundleText(kPURCHASE_QUESTION), "{0}", texts.GetBundleText(m_Data.INDEX)));
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0);
  // The row is copied: the slot may be back in its pool when the player answers.
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [row = m_Data] {
    NetworkManager::Instance().ReqPurchase(row);
    Farlane::GameManager::Instance().Notify<UIShop>(UIShop::kNOTIFY::Refresh);
  });
  popUp->Show();
}

void UIShopSlot::OpenFollowPage() {
  const FollowPages pages = PlatformSettings::Section<FollowPages>("shop");
  const std::string& url = m_Data.INDEX == kTWITTER ? pages.twitter_page_url : pages.facebook_page_url;
  if (url.empty()) {
    host::log::Warn("shop: no follow page is set for row {}", m_Data.INDEX);
    return;
  }
  // The reward is claimed when the game has focus again; nothing can tell whether the player
  // followed the page.
  Farlane::UtilManager::Instance().OpenURL(url, [row = m_Data] { NetworkManager::Instance().ReqSubscribe(row); });
}

void UIShopSlot::DisposeObject() {
  m_Data = {};
  Farlane::PoolManager::Instance().Push<UIShopSlot>(this);
}

HOST_COMPONENT(UIShopSlot)
