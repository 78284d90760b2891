#include "screens/character/UICharacterComment.h"

#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Label.h"

void UICharacterComment::UpdateUI(int textCode) {
  if (m_Label) m_Label->SetText(Farlane::TextManager::Instance().GetBundleText(textCode));
}

void UICharacterComment::DisposeObject() { Farlane::PoolManager::Instance().Push<UICharacterComment>(this); }

HOST_COMPONENT(UICharacterComment)
