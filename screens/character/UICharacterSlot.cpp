#include "screens/character/UICharacterSlot.h"

#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/json/Enum.h"
#include "screens/character/CharacterRules.h"
#include "screens/character/UICharPopUp.h"
#include "screens/character/UICharacterPopup.h"
#include "screens/hotel/UIHotel.h"
#include "screens/hotel/UISpecialMode.h"
#include "screens/lobby/LobbyLinks.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"

using Farlane::GameManager;

namespace {

void PlayEffect(std::string_view name) { Farlane::SoundManager::Instance().PlayEffect("Sound", name, 1.f); }

}  // namespace

void UICharacterSlot::UpdateCharacter(int charCode) {
  m_CharCode = charCode;
  if (m_Sprite) {
    m_Sprite->SetAtlas(std::string(kATLAS));
    m_Sprite->SetSpriteName(std::string(kROOM_SPRITE) + std::to_string(charCode));
  }
  CheckLock(charCode);
}

void UICharacterSlot::CheckLock(int charCode) {
  const UserData* user = DataManager::Instance().GetUserData();
  const bool open = user && character::IsCharacterOpen(charCode, user->PLAYER_EPISODE_DATA.ENDING_COUNT,
                                                       user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
  m_IsLock = !open;
  if (m_Label) {
    m_Label->sceneObject().SetActive(open);
    if (open) m_Label->SetText(Farlane::TextManager::Instance().GetBundleText(charCode));
  }
  if (m_SpirteLock) m_SpirteLock->sceneObject().SetActive(!open);
  if (open)
    UpdateFavor();
  else if (m_ObjectFavorFull)
    m_ObjectFavorFull->SetActive(false);
}

void UICharacterSlot::UpdateFavor() {
  if (!m_Slider) return;
  m_Slider->SetValue(DataManager::Instance().GetFavorRatioData(m_CharCode));
  if (m_ObjectFavorFull) m_ObjectFavorFull->SetActive(m_Slider->value() >= 1.f);
}

void UICharacterSlot::Notify(const Farlane::NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::UpdateFavor) UpdateFavor();
}

void UICharacterSlot::OnClickSlot() {
  if (m_IsLock) {
    PlayEffect("CHOICE_c");
    if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
      toast->Show(character::LockText(m_CharCode), 0, false);
    return;
  }
  PlayEffect("CHOICE_a");
  const UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>();
  if (hotel && hotel->SpecialMode()) return OfferSpecialEpisode();
  OpenGiftPopup();
}

void UICharacterSlot::OfferSpecialEpisode() {
  GameManager& game = GameManager::Instance();
  if (UISpecialMode* hint = game.GetObject<UISpecialMode>()) {
    hint->Notify(Farlane::NotifyValue::Of(UISpecialMode::kNOTIFY::OnClickCharacter));
    hint->UpdateChar(m_CharCode);
  }
  UICharPopUp* popUp = Farlane::PoolManager::Instance().Pop<UICharPopUp>();
  if (!popUp) {
    host::log::Error("character room: no character pop-up to offer the special episode with");
    return;
  }
  // With no special episode open to the player the dialog has nothing to offer.
  if (!popUp->SpecialSetting(m_CharCode)) {
    popUp->DisposeObject();
    return;
  }
  popUp->Show();
}

void UICharacterSlot::OpenGiftPopup() {
  GameManager& game = GameManager::Instance();
  LobbyLinks& links = LobbyLinks::Instance();
  const UIHotel* hotel = game.GetObject<UIHotel>();
  // During the hotel's tutorial the tutorial's next step opens the pop-up.
  if (hotel && hotel->IsTutorial()) {
    if (links.TutorialFinishEvent) links.TutorialFinishEvent();
  } else {
    game.Push<UICharacterPopup>(UICharacterPopup::kPREFAB_PATH);
  }
  if (UICharacterPopup* popup = game.GetObject<UICharacterPopup>()) popup->UpdateUI(*this);
  if (links.ClickButton)
    links.ClickButton("hotel_room_" + std::string(host::json::EnumName(static_cast<kCHARACTER>(m_CharCode))));
}

void UICharacterSlot::DisposeObject() {
  SLayer::DisposeObject();
  Farlane::PoolManager::Instance().Push<UICharacterSlot>(this);
}

HOST_COMPONENT(UICharacterSlot)
