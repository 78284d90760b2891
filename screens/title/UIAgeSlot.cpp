#include "screens/title/UIAgeSlot.h"

#include <string>

#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Label.h"

void UIAgeSlot::UpdateUI(int age, Callback callback) {
  m_Age = age;
  m_Callback = std::move(callback);
  if (m_LabelAge) m_LabelAge->SetText(std::to_string(age));
}

void UIAgeSlot::OnTouchSlot() {
  // The callback closes the picker, which returns this slot to its pool: keep a copy.
  if (Callback callback = m_Callback) callback(m_Age);
}

void UIAgeSlot::DisposeObject() {
  m_Age = 0;
  m_Callback = nullptr;
  Farlane::PoolManager::Instance().Push<UIAgeSlot>(this);
}

HOST_COMPONENT(UIAgeSlot)
