#pragma once
// The errand's reward list: what the current place can give, and what every place can give.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "data/TableData.h"
#include "framework/SLayer.h"

namespace ui {
class Grid;
}
class UIItemSlot;

class UIExploreItemList : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Explore/UIExploreItemList";

  void Initialization() override;
  void OnEscapeEvent() override { OnClickClose(); }
  void DisposeObject() override;
  void OnClickClose();

  const std::vector<UIItemSlot*>& CurrentItems() const { return m_CurrentItem; }
  const std::vector<UIItemSlot*>& AllItems() const { return m_AllItem; }

  ui::Grid* m_CurrentGrid = nullptr;
  ui::Grid* m_AllGrid = nullptr;

  BOOST_DESCRIBE_CLASS(UIExploreItemList, (), (OnClickClose), (), (m_CurrentGrid, m_AllGrid))

 private:
  void Fill(ui::Grid* grid, const std::vector<int>& codes, std::vector<UIItemSlot*>& slots);
  void ReturnSlots();

  std::vector<UIItemSlot*> m_CurrentItem;
  std::vector<UIItemSlot*> m_AllItem;
  std::vector<ExploreData> m_ExploreDataList;
};
