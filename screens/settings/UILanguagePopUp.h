#pragma once
// The language choice: one radio toggle per language the game is written in. Confirming another
// language restarts the game through the title in that language, with the push subscription
// moved to the new language's topic; it works only over the lobby, not during an episode.
#include <boost/describe.hpp>
#include <vector>

#include "framework/Language.h"
#include "framework/SLayer.h"

namespace ui {
class Toggle;
}

class UILanguagePopUp : public Farlane::SLayer {
 public:
  static constexpr int kTEXT_ONLY_IN_LOBBY = 10054;

  void Initialization() override;
  void OnEscapeEvent() override;
  void OnTouchConfirm();
  void OnClickClose() { OnEscapeEvent(); }

  // The language of the first toggle that is on (the current one when none is).
  Farlane::SystemLanguage ChosenLanguage() const;

  std::vector<ui::Toggle*> m_ListToggleButton;  // in the order of SettingsRules::kLANGUAGES

  BOOST_DESCRIBE_CLASS(UILanguagePopUp, (), (OnTouchConfirm, OnClickClose), (), (m_ListToggleButton))

 private:
  Farlane::SystemLanguage m_CurrentLanguage = Farlane::SystemLanguage::Korean;
};

// Restarts the game in `language`: the push topic follows it, the pools and every layer go, and
// a new title loads the texts and data again.
void RestartInLanguage(Farlane::SystemLanguage language);
