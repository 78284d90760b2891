#pragma once
// One row of the shop: a package banner or an item with its icon and description, its price in
// an in-game currency or, for the two follow rows, what following the game's page gives; the
// purchase count for capped rows and the sold-out overlay. Touching it asks before buying, or
// opens the follow page and claims the reward when the player comes back. Pooled.
#include <boost/describe.hpp>
#include <string_view>

#include "data/TableData.h"
#include "framework/SObject.h"
#include "host/Math.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui
namespace host {
class SceneObject;
}

class UIShopSlot : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Shop/UIShopSlot";
  static constexpr int kTWITTER = 322;
  static constexpr int kFACEBOOK = 323;

  void UpdateUI(const ShopData& row);
  void UpdateSoldOut();
  void UpdatePrice();
  bool IsRewardedSNS() const;
  bool IsSoldOutShown() const;
  void OnClickSlot();
  void DisposeObject() override;

  const ShopData& Data() const { return m_Data; }

  // Template fields: the package look.
  host::SceneObject* m_ObjectPackage = nullptr;
  ui::Sprite* m_PackageBG = nullptr;
  host::SceneObject* m_PackagePurchase = nullptr;
  ui::Label* m_PackagePurchaseLabel = nullptr;
  host::SceneObject* m_PackageOfSoldOut = nullptr;
  // The item look.
  host::SceneObject* m_ObjectNonPackage = nullptr;
  ui::Sprite* m_SpriteOfIcon = nullptr;
  ui::Label* m_LabelOfDesc = nullptr;
  host::SceneObject* m_ObjectPurchase = nullptr;
  ui::Label* m_PurchaseLebel = nullptr;
  host::SceneObject* m_NonPackageOfSoldOut = nullptr;
  // The price, and the follow rows' reward line.
  host::SceneObject* m_ObjectGoods = nullptr;
  ui::Sprite* m_SpriteGoods = nullptr;
  ui::Label* m_LabelOfGoods = nullptr;
  host::SceneObject* m_RootOfSNSReward = nullptr;
  ui::Label* m_LabelOfSNSReward = nullptr;
  // Template values: where the price sits in each look.
  host::Vec2 m_PackageGoodsPosition{218, -46};
  host::Vec2 m_ItemGoodsPosition{48, -34};

  BOOST_DESCRIBE_CLASS(UIShopSlot, (), (OnClickSlot), (),
                       (m_ObjectPackage, m_PackageBG, m_PackagePurchase, m_PackagePurchaseLabel, m_PackageOfSoldOut,
                        m_ObjectNonPackage, m_SpriteOfIcon, m_LabelOfDesc, m_ObjectPurchase, m_PurchaseLebel,
                        m_NonPackageOfSoldOut, m_ObjectGoods, m_SpriteGoods, m_LabelOfGoods, m_RootOfSNSReward,
                        m_LabelOfSNSReward, m_PackageGoodsPosition, m_ItemGoodsPosition))

 private:
  bool IsPackageLook() const { return m_Data.TAB == kTAB::Package; }
  void Buy();
  void OpenFollowPage();

  ShopData m_Data;
};
