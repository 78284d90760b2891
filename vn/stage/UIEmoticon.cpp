/*
 * Draws one numbered emoticon sprite at a given panel depth and returns to its pool when disposed.
 */
#include "vn/stage/UIEmoticon.h"

#include <fmt/format.h>

#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"

namespace Farlane {

void UIEmoticon::UpdateUI(int index, int depth) {
  if (m_Panel) m_Panel->SetDepth(depth);
  if (!m_SpriteEmoticon) return;
  if (m_SpriteEmoticon->m_Atlas.empty()) m_SpriteEmoticon->SetAtlas("Atlas/Episode");
  m_SpriteEmoticon->SetSpriteName(fmt::format("{:03}", index));
}

void UIEmoticon::DisposeObject() {
  // The depth goes back to 7 before pooling, so the next user does not inherit it.
  if (m_Panel) m_Panel->SetDepth(kBASIC_DEPTH);
  PoolManager::Instance().Push<UIEmoticon>(this);
}

HOST_COMPONENT(UIEmoticon)

}  // namespace Farlane
