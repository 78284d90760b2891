#include "screens/character/UIGiftSlot.h"

#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/character/CharacterRules.h"
#include "screens/character/UICharacterPopup.h"
#include "screens/hotel/UIHotel.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"

using Farlane::GameManager;

namespace {

void NotifyPopup(UICharacterPopup::kNOTIFY value) { GameManager::Instance().Notify<UICharacterPopup>(value); }

}  // namespace

bool UIGiftSlot::UpdateUI(const ItemData& item, int charCode) {
  const GiftData* gift = DataManager::Instance().GetGiftData(item.ITEM_CODE);
  if (!gift) {
    host::log::Error("gift slot: item {} is a gift but the GIFT table has no row for it", item.ITEM_CODE);
    return false;
  }
  m_GiftData = *gift;
  m_CharCode = charCode;
  m_TargetCount = static_cast<int>(gift->TARGET.size());
  const UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>();
  if (m_BoxCollider) m_BoxCollider->SetEnabled(!(hotel && hotel->IsTutorial()));
  if (m_SpriteGift) {
    m_SpriteGift->SetAtlas("Atlas/Item");
    m_SpriteGift->SetSpriteName(std::to_string(item.ITEM_CODE));
  }
  if (m_LabelQty) m_LabelQty->SetText(std::to_string(item.QTY));
  if (m_SpriteShade) m_SpriteShade->SetActive(!character::IsGiftFor(m_GiftData, charCode));
  SetSelect(false);
  Show();
  return true;
}

bool UIGiftSlot::IsShaded() const { return m_SpriteShade && m_SpriteShade->activeSelf(); }

void UIGiftSlot::SetSelect(bool selected) {
  m_IsSelect = selected;
  if (m_ObjectSelect) m_ObjectSelect->SetActive(selected);
}

void UIGiftSlot::OnClickGift() {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
  if (IsShaded()) {
    if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
      toast->Show(kTEXT_NOT_FOR_HIM, 0, false);
    return;
  }
  if (m_IsSelect) {
    SetSelect(false);
    NotifyPopup(UICharacterPopup::kNOTIFY::NotSelectGift);
    return;
  }
  if (const UICharacterPopup* popup = GameManager::Instance().GetObject<UICharacterPopup>())
    for (UIGiftSlot* other : popup->SlotList()) other->SetSelect(false);
  SetSelect(true);
  NotifyPopup(UICharacterPopup::kNOTIFY::SelectGift);
}

void UIGiftSlot::PlayGift() {
  if (UICharacterPopup* popup = GameManager::Instance().GetObject<UICharacterPopup>()) popup->PlayGift(*this);
}

void UIGiftSlot::DisposeObject() {
  if (m_IsSelect) {
    SetSelect(false);
    NotifyPopup(UICharacterPopup::kNOTIFY::NotSelectGift);
  }
  Farlane::PoolManager::Instance().Push<UIGiftSlot>(this);
}

HOST_COMPONENT(UIGiftSlot)
