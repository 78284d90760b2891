#pragma once
// The choice pop-up: the player opens choice boxes one after the other and picks exactly as
// many of each box's items as the box allows. When the last box is done the pop-up answers
// with the boxes it opened (one entry per kind, quantity -1) and the items chosen, and closes;
// the back key closes it without an answer.
#include <boost/describe.hpp>
#include <functional>
#include <vector>

#include "data/TableData.h"
#include "data/UserData.h"
#include "framework/SLayer.h"

namespace ui {
class Grid;
class Label;
}  // namespace ui
class UIItemSlot;

class UISelectItemPopUp : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Popup/UISelectItemPopUp";

  enum class kNOTIFY { Refresh = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Refresh)

  using OnChosen = std::function<void(const std::vector<ItemData>& deleteItem, const std::vector<ItemData>& saveItem)>;

  // Pushes the pop-up for `boxes` (item code, quantity 1 each, in the order they open). False,
  // with nothing pushed, when there are no boxes, a box is not in the SELECTITEM table or the
  // pop-up cannot be made.
  static bool Open(std::vector<ItemData> boxes, OnChosen onChosen);

  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override;
  void DisposeObject() override;

  void UpdateUI(std::vector<ItemData> selectItem);
  // The slot is one of this box's items (its touch picks it; see UIItemSlot::OnClickItem).
  bool Shows(const UIItemSlot& slot) const;
  // More picks are still allowed in this box.
  bool IsSelect() const { return SelectedCount() < m_SelectCount; }
  void OnClickReceive();

  int SelectedCount() const;
  // Shows a server text as a toast (a refused pick, too few picks).
  static void Toast(int serverText);
  const std::vector<UIItemSlot*>& ItemSlots() const { return m_ItemList; }
  const SelectItemData& Box() const { return m_SelectItemData; }

  host::SceneObject* m_PosParent = nullptr;
  ui::Grid* m_Grid = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelDesc = nullptr;
  ui::Label* m_LabelSelectCount = nullptr;

  BOOST_DESCRIBE_CLASS(UISelectItemPopUp, (), (OnClickReceive), (),
                       (m_PosParent, m_Grid, m_LabelTitle, m_LabelDesc, m_LabelSelectCount))

 private:
  void ShowFirstBox();
  void RefreshCount();
  void ReturnSlots();

  std::vector<UIItemSlot*> m_ItemList;
  std::vector<ItemData> m_SelectItem;
  std::vector<ItemData> m_DeleteItem;
  std::vector<ItemData> m_SaveItem;
  SelectItemData m_SelectItemData;
  int m_SelectCount = 0;
  OnChosen m_OnChosen;
};
