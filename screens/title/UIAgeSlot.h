#pragma once
// One age in the age picker: its number, and what touching it does. Pooled: going back to the
// pool forgets both.
#include <boost/describe.hpp>
#include <functional>

#include "framework/SObject.h"

namespace ui {
class Label;
}

class UIAgeSlot : public Farlane::SObject {
 public:
  using Callback = std::function<void(int age)>;

  void UpdateUI(int age, Callback callback);
  void OnTouchSlot();
  void DisposeObject() override;

  int Age() const { return m_Age; }

  ui::Label* m_LabelAge = nullptr;

  BOOST_DESCRIBE_CLASS(UIAgeSlot, (), (OnTouchSlot), (), (m_LabelAge))

 private:
  int m_Age = 0;
  Callback m_Callback;
};
