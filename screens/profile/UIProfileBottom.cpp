#include "screens/profile/UIProfileBottom.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/profile/ProfileRules.h"
#include "screens/profile/UIProfileMiddle.h"
#include "screens/profile/UIProfilePopup.h"
#include "screens/profile/UIProfileSlot.h"
#include "ui/Grid.h"

using namespace Farlane;

void UIProfileBottom::Initialization() {
  SLayer::Initialization();
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  CreateProfileSlot();
}

void UIProfileBottom::CreateProfileSlot() {
  ReturnSlots();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UIProfileSlot>()) pools.Create<UIProfileSlot>(Constants::kPREFAB_UI_PROFILE_SLOT, 1);
  const UserData* user = DataManager::Instance().GetUserData();
  const std::vector<int> open = user ? profile::OpenCharacters(user->PLAYER_EPISODE_DATA) : std::vector<int>{2};
  host::Transform* parent = m_Grid ? &m_Grid->sceneObject().transform() : nullptr;
  for (int code : open) {
    UIProfileSlot* slot = pools.Pop<UIProfileSlot>(parent);
    if (!slot) {
      host::log::Error("profile: no character slot for {} (the slot pool is missing)", code);
      break;
    }
    slot->UpdateCharacter(code, [this](UIProfileSlot* touched) { OnTouchSlot(touched); });
    slot->Show();
    slot->UpdateThumbnail(false);
    slot->sceneObject().SetName(fmt::format("{:02}", code));
    m_List.push_back(slot);
  }
  if (!m_List.empty()) OnSelectedProfile(m_List.front());
  if (m_Grid) m_Grid->Reposition();
}

void UIProfileBottom::OnSelectedProfile(UIProfileSlot* slot) {
  if (!slot || slot == m_SelectedSlot) return;
  if (m_SelectedSlot) m_SelectedSlot->UpdateThumbnail(false);
  m_SelectedSlot = slot;
  m_CharCode = slot->CharCode();
  slot->UpdateThumbnail(true);
  if (UIProfilePopup* popup = GameManager::Instance().GetObject<UIProfilePopup>()) popup->UpdateUI(*slot);
}

void UIProfileBottom::OnTouchSlot(UIProfileSlot* slot) {
  OnSelectedProfile(slot);
  SoundManager::Instance().PlayEffect("Sound", "PROFILE", 1.f);
  GameManager& game = GameManager::Instance();
  if (game.HasKey<UIProfileMiddle>()) game.Notify<UIProfileMiddle>(UIProfileMiddle::kNOTIFY::CheckIllust);
}

void UIProfileBottom::DeActiveProfife() {
  for (UIProfileSlot* slot : m_List) slot->UpdateThumbnail(false);
  m_SelectedSlot = nullptr;
}

void UIProfileBottom::ReturnSlots() {
  for (UIProfileSlot* slot : m_List) slot->DisposeObject();
  m_List.clear();
  m_SelectedSlot = nullptr;
}

void UIProfileBottom::DisposeObject() {
  ReturnSlots();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIProfileBottom)
