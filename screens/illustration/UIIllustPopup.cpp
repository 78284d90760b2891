#include "screens/illustration/UIIllustPopup.h"

#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "screens/illustration/IllustRules.h"
#include "screens/illustration/UIIllustSlot.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

void UIIllustPopup::Initialization() {
  SLayer::Initialization();
  if (m_LabelRuby) m_LabelRuby->SetText(std::to_string(DataManager::Instance().GetValueData(kVALUE_SHARE_RUBIES)));
}

int UIIllustPopup::IllustIndex() const {
  return m_CurrentType == kILLUST_TYPE::Normal ? m_IllustIndex
                                               : illust::IllustNumber(m_SlotCharCode, static_cast<kILLUST>(m_SlotKind));
}

void UIIllustPopup::ShowButtons(bool shown) {
  if (m_Buttons) m_Buttons->SetActive(shown);
}

void UIIllustPopup::UpdateUI(UIIllustSlot& slot) {
  m_SlotCharCode = slot.GetCharCode();
  m_SlotKind = static_cast<int>(slot.GetIllustIndex());
  m_CurrentType = kILLUST_TYPE::Slot;
  ShowButtons(false);
  if (m_TextureBack) m_TextureBack->SetEnabled(false);
  if (m_Reward) m_Reward->SetActive(!DataManager::Instance().IsSharedIllust(IllustIndex()));
  BeginFade();
}

void UIIllustPopup::UpdateUI(std::string texture, int illustIndex) {
  m_IllustIndex = illustIndex;
  m_CurrentType = kILLUST_TYPE::Normal;
  m_TextureName = std::move(texture);
  if (m_TextureIllust) {
    m_TextureIllust->SetEnabled(false);
    m_TextureIllust->SetTexture(m_TextureName);
  }
  if (m_TextureBack) m_TextureBack->SetEnabled(false);
  ShowButtons(false);
  if (m_Reward) m_Reward->SetActive(false);
  BeginFade();
}

void UIIllustPopup::BeginFade() {
  if (m_TextureBlack) {
    m_TextureBlack->SetTexture(std::string(kBLACK_TEXTURE));
    m_TextureBlack->SetColor({1, 1, 1, 0});
    m_TextureBlack->SetEnabled(true);
  }
  if (m_CurrentType == kILLUST_TYPE::Slot && m_TextureIllust) m_TextureIllust->SetEnabled(false);
  m_RemainTime = kFADE_OUT_DELAY;
}

void UIIllustPopup::OnUpdate(float dt) {
  // A share made over the viewer has taken the reward: its marker goes.
  if (m_Reward && m_Reward->activeSelf() && DataManager::Instance().IsSharedIllust(IllustIndex())) m_Reward->SetActive(false);
  if (m_RemainTime <= 0) return;
  m_RemainTime -= dt;
  if (m_TextureBlack) m_TextureBlack->SetAlpha(std::min(1.f, 1.f - std::max(m_RemainTime, 0.f) / kFADE_OUT_DELAY));
  if (m_RemainTime <= 0) EndFade();
}

void UIIllustPopup::EndFade() {
  m_RemainTime = 0;
  if (m_TextureBlack) m_TextureBlack->SetEnabled(false);
  if (m_TextureBack) m_TextureBack->SetEnabled(true);
  if (m_CurrentType == kILLUST_TYPE::Slot) m_TextureName = "Illust/" + std::to_string(IllustIndex());
  if (m_TextureIllust) {
    m_TextureIllust->SetTexture(m_TextureName);
    m_TextureIllust->SetEnabled(true);
    // A ready picture is shown at half its size; a slot's illustration fills the screen.
    const float scale = m_CurrentType == kILLUST_TYPE::Normal ? 0.5f : 1.f;
    m_TextureIllust->transform().SetLocalScale({scale, scale, 1});
  }
  ShowButtons(true);
}

void UIIllustPopup::OnClickSharing() {
  // The sharing layer names its picture by the texture's own name, without the folder.
  const std::string_view name = std::string_view(m_TextureName).substr(m_TextureName.rfind('/') + 1);
  if (ShareIllustration) return ShareIllustration(name, IllustIndex());
  if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
    toast->Show(kTEXT_SHARING_SOON, 0, true);
}

void UIIllustPopup::OnClickShowMode() {
  if (m_IsShowMode || IsFading()) return;
  m_IsShowMode = true;
  ShowButtons(false);
}

void UIIllustPopup::OnClickBG() {
  if (!m_IsShowMode) return;
  m_IsShowMode = false;
  ShowButtons(true);
}

void UIIllustPopup::OnEscapeEvent() {
  if (m_IsShowMode) return OnClickBG();
  if (IsFading()) return;
  ShowButtons(false);
  Farlane::GameManager::Instance().Pop<UIIllustPopup>();
}

void UIIllustPopup::DisposeObject() {
  if (m_TextureIllust) {
    m_TextureIllust->SetTexture(std::string());
    m_TextureIllust->transform().SetLocalScale({1, 1, 1});
  }
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIIllustPopup)
