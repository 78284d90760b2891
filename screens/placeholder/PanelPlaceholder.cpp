#include "screens/placeholder/PanelPlaceholder.h"

#include "framework/TextManager.h"
#include "ui/Label.h"

void PanelPlaceholder::Initialization() {
  SLayer::Initialization();
  // A panel scrolls with the lobby; the back key and the top-layer checks stay the lobby's.
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  const Farlane::TextManager& texts = Farlane::TextManager::Instance();
  if (m_LabelTitle) m_LabelTitle->SetText(texts.GetLocalText(UIPlaceholder::NameText(m_Activity)));
  if (m_LabelMessage) m_LabelMessage->SetText(texts.GetLocalText(UIPlaceholder::ComingSoonText()));
}
