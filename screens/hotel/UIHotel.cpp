#include "screens/hotel/UIHotel.h"

#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIPopUp.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "net/NetworkManager.h"
#include "screens/character/CharacterRules.h"
#include "screens/character/UICharacterSlot.h"
#include "screens/common/UITopbar.h"
#include "screens/hotel/UISpecialMode.h"
#include "screens/lobby/UILobby.h"
#include "story/EpisodeManager.h"
#include "ui/Sprite.h"
#include "vn/stage/UIEpisodeTopBar.h"

using Farlane::GameManager;

namespace {

// Asks before leaving special mode for the main story; the story goes on once the server has
// recorded the episode being continued.
host::Routine BackToTheStory(UIHotel& hotel) {
  Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("hotel");
  if (!popUp) co_return;
  host::Answer<bool> chosen;
  popUp->MainBundleText(UIHotel::kTEXT_BACK_TO_STORY);
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0, [cb = chosen.Callback()] { cb(false); });
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [cb = chosen.Callback()] { cb(true); });
  popUp->Show();
  if (!co_await chosen) co_return;

  hotel.SetSpecialMode(false);
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user || !EpisodeManager::HasInstance()) co_return;
  const DirectionSEQData* found = EpisodeManager::Instance().GetEpisodeData(user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
  if (!found) {
    host::log::Error("hotel: the current episode {} is not in the episode table", user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
    co_return;
  }
  const DirectionSEQData record = *found;
  host::Answer<> continued;
  NetworkManager::Instance().ReqContinueEpisodeUpdate(record.INDEX, continued.Callback());
  co_await continued;
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().PlayEpisode(record);
}

}  // namespace

void UIHotel::Initialization() {
  SLayer::Initialization();
  // The back key in the hotel reaches the lobby, and the hotel never counts as the top layer.
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UICharacterSlot>()) pools.Create<UICharacterSlot>(UICharacterSlot::kPREFAB_PATH, 1);
  if (!m_List.empty()) return;
  for (std::size_t i = 0; i < character::kCHARACTERS.size(); ++i) {
    host::Transform* parent = i < m_TransChaBtn.size() && m_TransChaBtn[i] ? &m_TransChaBtn[i]->transform() : nullptr;
    UICharacterSlot* slot = pools.Pop<UICharacterSlot>(parent);
    if (!slot) {
      host::log::Error("hotel: no room button for character {}", character::kCHARACTERS[i]);
      continue;
    }
    slot->UpdateCharacter(character::kCHARACTERS[i]);
    slot->Show();
    m_List.push_back(slot);
  }
  if (m_ObjectPlayerCharacter) m_ObjectPlayerCharacter->SetActive(false);
}

void UIHotel::Show() {
  SLayer::Show();
  // Story progress since the last showing may have opened a room; the first is always open.
  for (std::size_t i = 1; i < m_List.size(); ++i)
    if (m_List[i]->IsLock()) m_List[i]->CheckLock(m_List[i]->GetCharCode());
  for (UICharacterSlot* slot : m_List) slot->UpdateFavor();
}

void UIHotel::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::UpdateFavor:
      for (UICharacterSlot* slot : m_List) slot->Notify(Farlane::NotifyValue::Of(UICharacterSlot::kNOTIFY::UpdateFavor));
      break;
    case kNOTIFY::ModeSwitching: SetSpecialMode(!m_SpecialMode); break;
    case kNOTIFY::DirectionTutorial: m_IsTutorial = !m_IsTutorial; break;
  }
}

void UIHotel::SetSpecialMode(bool on) {
  if (on == m_SpecialMode) return;
  m_SpecialMode = on;
  GameManager& game = GameManager::Instance();
  if (!on) game.Pop<UISpecialMode>();
  if (m_ObjectPlayerCharacter) m_ObjectPlayerCharacter->SetActive(on);
  // The lobby reads the state from here; its notification only asks it to look again.
  game.Notify<UILobby>(UILobby::kNOTIFY::SpeicalMode);
  if (Farlane::UIEpisodeTopBar* bar = game.GetObject<Farlane::UIEpisodeTopBar>()) {
    if (bar->IsSpecialMode() != on) bar->Notify(Farlane::NotifyValue::Of(Farlane::UIEpisodeTopBar::kNOTIFY::SpecialMode));
    if (on)
      bar->Show();
    else
      bar->Hide();
  }
  game.Notify<UITopbar>(on ? UITopbar::kNOTIFY::InEpisode : UITopbar::kNOTIFY::OutEpisode);
  game.Notify<UITopbar>(on ? UITopbar::kNOTIFY::HideMail : UITopbar::kNOTIFY::ShowMail);
  if (on && m_TexturePlayerClothes) {
    const UserData* user = DataManager::Instance().GetUserData();
    const int clothes = user ? user->PLAYER_CLOTHES : UserData::kDEFAULT_CLOTHES;
    m_TexturePlayerClothes->SetTexture(std::string(kCLOTHES_TEXTURE_FOLDER) + std::to_string(clothes));
  }
}

void UIHotel::OnClickPlayer() { StartRoutine(BackToTheStory(*this)); }

void UIHotel::ReturnSlots() {
  for (UICharacterSlot* slot : m_List) slot->DisposeObject();
  m_List.clear();
}

void UIHotel::DisposeObject() {
  // Whatever closes the hotel (the title's reset after a sign-out, say) ends special mode, so
  // no hint layer or shifted top bar outlives it.
  if (GameManager::HasInstance()) SetSpecialMode(false);
  ReturnSlots();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIHotel)
