#pragma once
// The profile's illustration strip: one slot per kind of illustration of the character the strip
// below shows. A touch on an obtained one opens the viewer. The strip lives inside the pop-up: it
// neither takes the back key nor counts as the top layer.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "data/Constants.h"
#include "framework/SLayer.h"

namespace ui {
class Grid;
}
class UIIllustSlot;

class UIProfileMiddle : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = Constants::kPREFAB_UI_PROFILE_MIDDLE;
  enum class kNOTIFY { CheckIllust = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, CheckIllust)

  void Initialization() override;
  void CreateIllustSlot();
  // Opens the viewer on the slot's illustration.
  void OnSelectedIllust(UIIllustSlot& slot);
  void Notify(const Farlane::NotifyValue& value) override;
  void DisposeObject() override;

  const std::vector<UIIllustSlot*>& Slots() const { return m_SlotList; }

  ui::Grid* m_Grid = nullptr;

  BOOST_DESCRIBE_CLASS(UIProfileMiddle, (), (), (), (m_Grid))

 private:
  // Every slot shows the strip's character again.
  void CheckIllust();
  void ReturnSlots();

  std::vector<UIIllustSlot*> m_SlotList;
  UIIllustSlot* m_SelectedSlot = nullptr;
};
