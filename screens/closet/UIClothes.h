#pragma once
// One outfit's button in the closet: worn, owned or for sale with its price, and a trade-back
// button while the player holds two or more. Pooled.
#include <boost/describe.hpp>
#include <string_view>

#include "data/Constants.h"
#include "data/TableData.h"
#include "framework/SObject.h"
#include "host/Routine.h"

namespace host {
class SceneObject;
}
namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIClothes : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = Constants::kPREFAB_UI_CLOTHES;

  void UpdateUI(const ClothesData& data);
  // The button's set-up from the player's document.
  void Reset();
  void OnClickClothesButton();
  void OnClickOverlapRuby();
  void DisposeObject() override;
  using SObject::Show;

  const ClothesData& Data() const { return m_ClothesData; }
  bool IsReset() const { return m_IsReset; }
  void SetIsReset(bool reset) { m_IsReset = reset; }

  ui::Sprite* m_SpriteItem = nullptr;
  ui::Sprite* m_SpriteButtonBG = nullptr;
  host::SceneObject* m_ObjectLock = nullptr;
  host::SceneObject* m_ObjectItemPrice = nullptr;
  ui::Sprite* m_SpritePrice = nullptr;
  ui::Label* m_LabelPrice = nullptr;
  host::SceneObject* m_ObjectItemRetention = nullptr;
  host::SceneObject* m_ObjectItemWear = nullptr;
  host::SceneObject* m_ObjectRuby = nullptr;
  ui::Label* m_LabelRuby = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Label* m_LabelFavor = nullptr;
  host::SceneObject* m_ObjectNeed = nullptr;

  BOOST_DESCRIBE_CLASS(UIClothes, (), (OnClickClothesButton, OnClickOverlapRuby), (),
                       (m_SpriteItem, m_SpriteButtonBG, m_ObjectLock, m_ObjectItemPrice, m_SpritePrice, m_LabelPrice,
                        m_ObjectItemRetention, m_ObjectItemWear, m_ObjectRuby, m_LabelRuby, m_LabelName, m_LabelFavor,
                        m_ObjectNeed))

 private:
  host::Routine Wear();
  host::Routine Purchase();
  host::Routine TradeBack();

  ClothesData m_ClothesData;
  bool m_IsReset = true;
};
