#include "screens/common/UIItemSlot.h"

#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/UtilManager.h"
#include "host/ComponentRegistry.h"
#include "screens/common/UISelectItemPopUp.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

ItemIcon ItemIcon::For(int itemCode) {
  switch (static_cast<kITEM_TYPE>(DataManager::Instance().GetItemType(itemCode))) {
    case kITEM_TYPE::Clothes: return {"Atlas/Shop", "item_" + std::to_string(itemCode)};
    case kITEM_TYPE::RandomPuzzle: return {"Atlas/Item", "item_puzzle"};
    case kITEM_TYPE::Puzzle: return {"Atlas/Hotel", "On_" + std::to_string(itemCode - 400)};
    default: return {"Atlas/Item", std::to_string(itemCode)};
  }
}

void FitIcon(ui::Sprite& sprite, int maxSize) {
  // Restores the sprite's own size first; a reused slot would otherwise be fitted from the
  // previous icon's proportions.
  sprite.MakePixelPerfect();
  const host::Vec2 fitted = Farlane::UtilManager::FixedToMaxSize(float(maxSize), float(maxSize), sprite.m_Width, sprite.m_Height);
  sprite.SetSize(std::trunc(fitted.x), std::trunc(fitted.y));
}

void UIItemSlot::UpdateUI(int itemCode, int qty) {
  m_ItemCode = itemCode;
  m_QTY = qty;
  if (m_Label) {
    // Zero hides the label; a negative quantity would still be shown.
    m_Label->SetText(qty != 0 ? std::to_string(qty) : std::string());
    m_Label->sceneObject().SetActive(qty != 0);
  }
  if (m_Sprite) {
    const ItemIcon icon = ItemIcon::For(itemCode);
    m_Sprite->SetAtlas(icon.atlas);
    m_Sprite->SetSpriteName(icon.sprite);
    // Comes after the atlas and name, because it measures the sprite they select.
    FitIcon(*m_Sprite, m_MaxSize);
  }
  Show();
}

void UIItemSlot::OnClickItem() {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  UISelectItemPopUp* choice = game.GetObject<UISelectItemPopUp>();
  // A slot in a reward list (the mail, the errand, the roulette) has nothing to pick.
  if (!choice || !choice->Shows(*this)) return;
  if (!m_IsActive && !choice->IsSelect()) {
    UISelectItemPopUp::Toast(kNO_MORE_PICKS_TOAST);
    return;
  }
  m_IsActive = !m_IsActive;
  if (m_ObjectActive) m_ObjectActive->SetActive(m_IsActive);
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_b", 1.f);
  game.Notify<UISelectItemPopUp>(UISelectItemPopUp::kNOTIFY::Refresh);
}

void UIItemSlot::DisposeObject() {
  // Cleared here so the slot's next user does not find it marked active.
  m_IsActive = false;
  if (m_ObjectActive) m_ObjectActive->SetActive(false);
  Farlane::PoolManager::Instance().Push<UIItemSlot>(this);
}

HOST_COMPONENT(UIItemSlot)
