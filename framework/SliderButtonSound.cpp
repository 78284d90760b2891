/*
 * Plays a click when the touch area on the same object is pressed, by wrapping that area's
 * handlers in Awake.
 */
#include "framework/SliderButtonSound.h"

#include "framework/SoundManager.h"
#include "host/ComponentRegistry.h"
#include "ui/TouchArea.h"

namespace Farlane {

void SliderButtonSound::Awake() {
  ui::TouchArea* area = sceneObject().GetComponent<ui::TouchArea>();
  if (!area) return;
  auto chain = [this](std::function<void()> before, bool pressed) {
    return [this, before = std::move(before), pressed] {
      if (before) before();
      OnPress(pressed);
    };
  };
  // The old handler moves into the new one and runs before OnPress; an empty one is skipped.
  area->onPress = chain(std::move(area->onPress), true);
  area->onRelease = chain(std::move(area->onRelease), false);
}

void SliderButtonSound::OnPress(bool isPressed) {
  m_IsPressState = isPressed;
  if (isPressed) SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
}

HOST_COMPONENT(SliderButtonSound)

}  // namespace Farlane
