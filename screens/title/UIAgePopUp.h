#pragma once
// The age picker: the ages 1 to 99 in a scrolling grid, opened near the age chosen before.
// Touching an age hands it to the caller and closes the picker; the back key closes it without
// a choice.
#include <boost/describe.hpp>
#include <functional>
#include <vector>

#include "framework/SLayer.h"

namespace ui {
class Grid;
class ScrollView;
}  // namespace ui
class UIAgeSlot;

class UIAgePopUp : public Farlane::SLayer {
 public:
  static constexpr int kMAX_AGE = 99;
  // Where the list opens when no age was chosen yet: around the late teens.
  static constexpr float kDEFAULT_SCROLL = 0.13f;

  void Initialization() override;
  void UpdateUI(std::function<void(int age)> callback, int age);
  void OnEscapeEvent() override;
  void DisposeObject() override;

  const std::vector<UIAgeSlot*>& Slots() const { return m_Slots; }

  ui::Grid* m_Grid = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;

  BOOST_DESCRIBE_CLASS(UIAgePopUp, (), (), (), (m_Grid, m_ScrollView))

 private:
  void ReturnSlots();
  void Choose(int age);

  std::vector<UIAgeSlot*> m_Slots;
  std::function<void(int)> m_Callback;
};
