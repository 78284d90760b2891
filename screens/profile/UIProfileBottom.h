#pragma once
// The profile's character strip: one button per character whose profile is open. Touching one
// shows that character in the profile pop-up; the first is shown when the strip opens. The strip
// lives inside the pop-up: it neither takes the back key nor counts as the top layer.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "data/Constants.h"
#include "framework/SLayer.h"

namespace ui {
class Grid;
}
class UIProfileSlot;

class UIProfileBottom : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = Constants::kPREFAB_UI_PROFILE_BOTTOM;

  void Initialization() override;
  void CreateProfileSlot();
  // Shows the slot's character in the pop-up; nothing when it is already the one shown.
  void OnSelectedProfile(UIProfileSlot* slot);
  // Every slot drawn unselected and none selected (the puzzle page is showing).
  void DeActiveProfife();
  void DisposeObject() override;

  // The character shown last (the illustration strip reads it).
  int CharCode() const { return m_CharCode; }
  const std::vector<UIProfileSlot*>& Slots() const { return m_List; }
  const UIProfileSlot* SelectedSlot() const { return m_SelectedSlot; }

  ui::Grid* m_Grid = nullptr;

  BOOST_DESCRIBE_CLASS(UIProfileBottom, (), (), (), (m_Grid))

 private:
  void OnTouchSlot(UIProfileSlot* slot);
  void ReturnSlots();

  std::vector<UIProfileSlot*> m_List;
  UIProfileSlot* m_SelectedSlot = nullptr;
  int m_CharCode = 0;
};
