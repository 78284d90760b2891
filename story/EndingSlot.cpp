/*
 * Shows the "on" sprite and label together and the "off" sprite in the opposite state; a part that
 * is not set is skipped.
 */
#include "story/EndingSlot.h"

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

void EndingSlot::True() { SetLit(true); }
void EndingSlot::False() { SetLit(false); }

void EndingSlot::SetLit(bool lit) {
  if (m_SpriteEndingOn) m_SpriteEndingOn->sceneObject().SetActive(lit);
  if (m_LabelEndingOn) m_LabelEndingOn->sceneObject().SetActive(lit);
  if (m_SpriteEndingOff) m_SpriteEndingOff->sceneObject().SetActive(!lit);
}

HOST_COMPONENT(EndingSlot)
