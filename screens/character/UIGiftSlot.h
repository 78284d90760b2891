#pragma once
// One gift of the player's in the character pop-up: its picture and how many the player has,
// shaded when this character does not accept it. A touch selects it (one at a time); the
// pop-up's give button gives the selected one. Pooled.
#include <boost/describe.hpp>
#include <string_view>

#include "data/TableData.h"
#include "data/UserData.h"
#include "framework/SObject.h"

namespace ui {
class Label;
class Sprite;
class TouchArea;
}  // namespace ui
namespace host {
class SceneObject;
}

class UIGiftSlot : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UIGiftSlot";
  static constexpr int kTEXT_ALREADY_GIVEN = 40012;
  static constexpr int kTEXT_NOT_FOR_HIM = 40013;

  // False, with the slot left hidden, for an item that has no row in the gift table.
  bool UpdateUI(const ItemData& item, int charCode);
  void OnClickGift();
  void PlayGift();
  void SetSelect(bool selected);
  void DisposeObject() override;
  using SObject::Show;

  bool IsSelect() const { return m_IsSelect; }
  bool IsShaded() const;
  const GiftData& Gift() const { return m_GiftData; }

  ui::Sprite* m_SpriteGift = nullptr;
  ui::Label* m_LabelQty = nullptr;
  host::SceneObject* m_SpriteShade = nullptr;
  host::SceneObject* m_ObjectSelect = nullptr;
  ui::TouchArea* m_BoxCollider = nullptr;

  BOOST_DESCRIBE_CLASS(UIGiftSlot, (), (OnClickGift), (),
                       (m_SpriteGift, m_LabelQty, m_SpriteShade, m_ObjectSelect, m_BoxCollider))

 private:
  GiftData m_GiftData;
  int m_CharCode = 0;
  int m_TargetCount = 0;
  bool m_IsSelect = false;
};
