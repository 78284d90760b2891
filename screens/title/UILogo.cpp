/*
 * Waits for the animation's end event, then records the step and pops itself; other event names
 * are ignored.
 */
#include "screens/title/UILogo.h"

#include "framework/GameManager.h"
#include "host/ComponentRegistry.h"
#include "screens/title/TitleServices.h"

void UILogo::OnAnimationEvent(std::string_view name) {
  if (name == kEND_EVENT) EndAnimation();
}

void UILogo::EndAnimation() {
  TitleServices::UserLoginStep("ci");
  Farlane::GameManager::Instance().Pop<UILogo>();
}

HOST_COMPONENT(UILogo)
