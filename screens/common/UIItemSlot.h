#pragma once
// An item icon with its quantity, used in reward lists (mail, explore, roulette, attendance,
// choice boxes). Pooled.
#include <boost/describe.hpp>

#include "framework/SObject.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIItemSlot : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Item/UIItemSlot";
  // The toast when a box already has all its picks.
  static constexpr int kNO_MORE_PICKS_TOAST = 21008;

  void UpdateUI(int itemCode, int qty);
  // In the choice-box pop-up a touch picks the item, or unpicks it; a pick beyond the box's
  // count is refused with a toast. Anywhere else a touch does nothing.
  void OnClickItem();
  void DisposeObject() override;
  using SObject::Show;

  // Picked in the choice-box pop-up; cleared when the slot goes back to its pool.
  bool IsActive() const { return m_IsActive; }
  int ItemCode() const { return m_ItemCode; }
  int QTY() const { return m_QTY; }

  ui::Sprite* m_Sprite = nullptr;
  ui::Label* m_Label = nullptr;
  host::SceneObject* m_ObjectActive = nullptr;
  int m_MaxSize = 96;

  BOOST_DESCRIBE_CLASS(UIItemSlot, (), (OnClickItem), (), (m_Sprite, m_Label, m_ObjectActive, m_MaxSize))

 private:
  bool m_IsActive = false;
  int m_ItemCode = 0;
  int m_QTY = 0;
};

// Which atlas and sprite show an item: by its type in the item table.
struct ItemIcon {
  const char* atlas;
  std::string sprite;
  static ItemIcon For(int itemCode);
};
// Sizes a sprite to its pixels, then fits it into a square of `maxSize` (whole pixels).
void FitIcon(ui::Sprite& sprite, int maxSize);
