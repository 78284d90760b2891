/*
 * Fills a grid with pooled slots, one per age, and routes a touched slot through Choose to the
 * caller's callback. UpdateUI must follow Initialization, which makes sure the slot pool exists.
 */
#include "screens/title/UIAgePopUp.h"

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/title/UIAgeSlot.h"
#include "ui/Grid.h"
#include "ui/ScrollView.h"

using namespace Farlane;

void UIAgePopUp::Initialization() {
  SLayer::Initialization();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UIAgeSlot>()) pools.Create<UIAgeSlot>(Constants::kPREFAB_UI_COMMON_AGE_SLOT, 1);
}

void UIAgePopUp::UpdateUI(std::function<void(int)> callback, int age) {
  // Filling again would otherwise add a second set of slots behind the first.
  ReturnSlots();
  m_Callback = std::move(callback);
  host::Transform* parent = m_Grid ? &m_Grid->sceneObject().transform() : nullptr;
  for (int value = 1; value <= kMAX_AGE; ++value) {
    UIAgeSlot* slot = PoolManager::Instance().Pop<UIAgeSlot>(parent);
    if (!slot) {
      host::log::Error("age picker: no slot for age {} (the slot pool is missing)", value);
      break;
    }
    slot->UpdateUI(value, [this](int chosen) { Choose(chosen); });
    slot->Show();
    m_Slots.push_back(slot);
  }
  if (m_Grid) m_Grid->Reposition();
  if (m_ScrollView) {
    m_ScrollView->ResetPosition();
    // The scroll amount is a fraction of the list: age 1 gives 0, age 20 gives 0.19, and 0 or less
    // falls back to the default.
    m_ScrollView->SetScrollAmount(age >= 1 ? static_cast<float>(age - 1) / 100.0f : kDEFAULT_SCROLL);
  }
}

void UIAgePopUp::Choose(int age) {
  // The callback runs from a copy, so it stays alive even if m_Callback is cleared or replaced
  // during the call.
  if (std::function<void(int)> callback = m_Callback) callback(age);
  GameManager::Instance().Pop<UIAgePopUp>();
}

void UIAgePopUp::OnEscapeEvent() { GameManager::Instance().Pop<UIAgePopUp>(); }

void UIAgePopUp::ReturnSlots() {
  for (UIAgeSlot* slot : m_Slots) slot->DisposeObject();
  m_Slots.clear();
}

void UIAgePopUp::DisposeObject() {
  ReturnSlots();
  m_Callback = nullptr;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIAgePopUp)
