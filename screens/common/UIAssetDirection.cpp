/*
 * Shows one change of an item's quantity: UpdateUI fills the badge and starts "rise", and that
 * animation's end event returns it to the pool.
 */
#include "screens/common/UIAssetDirection.h"

#include <string>

#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

void UIAssetDirection::UpdateUI(int itemCode, int qty) {
  if (m_SpriteIcon) {
    // An atlas already set on the sprite is kept.
    if (m_SpriteIcon->m_Atlas.empty()) m_SpriteIcon->SetAtlas("Atlas/Item");
    m_SpriteIcon->SetSpriteName(std::to_string(itemCode));
  }
  // A zero change keeps whatever the badge showed before.
  if (m_LabelQTY && qty > 0) m_LabelQTY->SetText("+" + std::to_string(qty));
  // The minus sign comes from to_string: 5 shows "+5", -3 shows "-3".
  if (m_LabelQTY && qty < 0) m_LabelQTY->SetText(std::to_string(qty));
  Show();
  if (m_Animation) m_Animation->Play("rise");
}

void UIAssetDirection::OnAnimationEvent(std::string_view name) {
  if (name == "__END_ANIMATION__") DisposeObject();
}

void UIAssetDirection::DisposeObject() {
  if (m_Animation) m_Animation->Stop();
  Farlane::PoolManager::Instance().Push<UIAssetDirection>(this);
}

HOST_COMPONENT(UIAssetDirection)
