#include "screens/settings/UILanguagePopUp.h"

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/json/Json.h"
#include "platform/AppLovinManager.h"
#include "platform/FirebaseManager.h"
#include "screens/lobby/UILobby.h"
#include "screens/settings/SettingsRules.h"
#include "screens/title/UITitle.h"
#include "ui/Toggle.h"

using namespace Farlane;

void UILanguagePopUp::Initialization() {
  SLayer::Initialization();
  m_CurrentLanguage = LocalizationSettings::Instance().GetCurrentLanguage();
  const std::size_t on = SettingsRules::LanguageToggleIndex(m_CurrentLanguage);
  if (on < m_ListToggleButton.size() && m_ListToggleButton[on]) m_ListToggleButton[on]->SetValue(true);
}

void UILanguagePopUp::OnEscapeEvent() {
  SoundManager::Instance().PlayEffect("Sound", "CANCEL", 1.f);
  GameManager::Instance().Pop<UILanguagePopUp>();
}

SystemLanguage UILanguagePopUp::ChosenLanguage() const {
  const std::size_t count = std::min(m_ListToggleButton.size(), SettingsRules::kLANGUAGES.size());
  for (std::size_t i = 0; i < count; ++i)
    if (m_ListToggleButton[i] && m_ListToggleButton[i]->value()) return SettingsRules::kLANGUAGES[i];
  return m_CurrentLanguage;
}

void UILanguagePopUp::OnTouchConfirm() {
  if (!GameManager::Instance().IsActive<UILobby>()) {
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_ONLY_IN_LOBBY, 0, false);
    return;
  }
  const SystemLanguage chosen = ChosenLanguage();
  if (chosen == m_CurrentLanguage) return;
  // Nothing of this layer is touched after this: the restart destroys it.
  RestartInLanguage(chosen);
}

void RestartInLanguage(SystemLanguage language) {
  host::log::Info("settings: the game restarts in {}", host::json::EnumName(language));
  FirebaseManager& cloud = FirebaseManager::Instance();
  cloud.SetPushable(false);
  LocalizationSettings::Instance().SetLanguage(language);
  // The new title's labels take their texts when it is made: the local table must be in the
  // new language by then (the title reloads the server texts itself).
  TextManager::Instance().LoadLocalTextFile(TextManager::kLOCAL_TEXT_PATH);
  cloud.SetPushable(DataManager::Instance().GetConfigData().PUSH);
  AppLovinManager::Instance().HideBanner();
  PoolManager::Instance().Clear();
  GameManager& game = GameManager::Instance();
  game.Notify<UITitle>(UITitle::kNOTIFY::EventDisable);
  game.Clear([] {
    GameManager& stack = GameManager::Instance();
    stack.Push<UITitle>(Constants::kPREFAB_UI_TITLE);
    stack.Notify<UITitle>(UITitle::kNOTIFY::LanguageChange);
  });
}

HOST_COMPONENT(UILanguagePopUp)
