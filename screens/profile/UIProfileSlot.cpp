#include "screens/profile/UIProfileSlot.h"

#include <fmt/format.h>

#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Sprite.h"

void UIProfileSlot::UpdateCharacter(int charCode, TouchCallback touchCallback) {
  m_CharCode = charCode;
  m_TouchCallback = std::move(touchCallback);
}

void UIProfileSlot::UpdateThumbnail(bool isActive) {
  if (!m_Sprite) return;
  if (m_Sprite->m_Atlas.empty()) m_Sprite->SetAtlas("Atlas/hotel");
  m_Sprite->SetSpriteName(fmt::format("bt_profile_{}_{:02}", isActive ? "on" : "off", m_CharCode));
  m_Sprite->MakePixelPerfect();
}

void UIProfileSlot::OnClickProfileSlot() {
  // The callback may refill the strip, which returns this slot to its pool: keep a copy.
  if (TouchCallback callback = m_TouchCallback) callback(this);
}

void UIProfileSlot::DisposeObject() {
  m_CharCode = 0;
  m_TouchCallback = nullptr;
  Farlane::PoolManager::Instance().Push<UIProfileSlot>(this);
}

HOST_COMPONENT(UIProfileSlot)
