#include "screens/illustration/UIIllustSlot.h"

#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/illustration/IllustRules.h"
#include "story/EpisodeManager.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

void UIIllustSlot::UpdateIllust(int charCode, kILLUST kind, TouchCallback touchCallback) {
  m_CharCode = charCode;
  m_IllustType = kind;
  m_TouchCallback = std::move(touchCallback);
  if (m_LabelLock) m_LabelLock->SetText(Farlane::TextManager::Instance().GetBundleText(illust::LockText(kind)));
  CheckIllust();
  Show();
}

void UIIllustSlot::CheckIllust() {
  DataManager& data = DataManager::Instance();
  if (m_Sprite && m_Sprite->m_Atlas.empty()) m_Sprite->SetAtlas(std::string(kATLAS));
  m_IsUnlock = data.IsObtainIllust(m_CharCode, m_IllustType);
  if (m_ObjectLock) m_ObjectLock->SetActive(!m_IsUnlock);
  bool replay = false;
  if (m_IsUnlock) {
    const UserData* user = data.GetUserData();
    replay = user && illust::OffersReplay(m_IllustType, data.GetReaplyData(m_CharCode, static_cast<int>(m_IllustType)),
                                          user->PLAYER_EPISODE_DATA.SAVE_SELECT);
  }
  if (m_ObjectReplay) m_ObjectReplay->SetActive(replay);
  if (m_Sprite) m_Sprite->SetSpriteName(illust::ThumbnailName(m_CharCode, m_IllustType, m_IsUnlock));
}

void UIIllustSlot::OnClickIllustSlot() {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
  if (!m_IsUnlock) {
    if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
      toast->Show(kTEXT_NOT_OBTAINED, 0, false);
    return;
  }
  if (m_TouchCallback) m_TouchCallback(*this);
}

void UIIllustSlot::OnClickReplay() {
  const ReplayData* replay = DataManager::Instance().GetReaplyData(m_CharCode, static_cast<int>(m_IllustType));
  if (!replay) {
    host::log::Error("illustration: no replay row for character {} and kind {}", m_CharCode, static_cast<int>(m_IllustType));
    return;
  }
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().Replay(replay->DERECTION_INDEX);
}

void UIIllustSlot::DisposeObject() {
  m_TouchCallback = nullptr;
  Farlane::PoolManager::Instance().Push<UIIllustSlot>(this);
}

HOST_COMPONENT(UIIllustSlot)
