#include "screens/hotel/UISpecialMode.h"

#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Label.h"

void UISpecialMode::Initialization() {
  // Not the common set-up: the hint never takes the back key nor counts as the top layer.
  UpdateDepth();
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  if (m_Label) m_Label->SetText(Farlane::TextManager::Instance().GetBundleText(kTEXT_HINT));
}

void UISpecialMode::Notify(const Farlane::NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::OnClickCharacter && m_ObjectTextBox) m_ObjectTextBox->SetActive(false);
}

HOST_COMPONENT(UISpecialMode)
