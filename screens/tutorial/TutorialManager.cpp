#include "screens/tutorial/TutorialManager.h"

#include <algorithm>
#include <iterator>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "host/Log.h"
#include "screens/tutorial/TutorialRules.h"
#include "screens/tutorial/UITutorial.h"

void TutorialManager::Initialization() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (user && tutorial::FinishedKindCount(user->TUTORIAL_DATA) >= kKIND_COUNT) {
    m_ListTutorialData.clear();
    return;
  }
  m_ListTutorialData = DataManager::LoadTable<TutorialData>("TUTORIAL");
}

bool TutorialManager::IsTutorialFinished(kTUTORIAL kind) {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return false;
  const std::vector<int>& finished = user->TUTORIAL_DATA;
  return std::find(finished.begin(), finished.end(), static_cast<int>(kind)) != finished.end();
}

void TutorialManager::PlayTutorial(kTUTORIAL kind) {
  if (IsTutorialFinished(kind)) return;
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  game.Push<UITutorial>(Constants::kPREFAB_UI_TUTORIAL);
  UITutorial* overlay = game.GetObject<UITutorial>();
  if (!overlay) {
    host::log::Error("tutorial: the overlay '{}' cannot be made for {}", Constants::kPREFAB_UI_TUTORIAL,
                     host::json::EnumName(kind));
    return;
  }
  overlay->UpdateUI(kind, Steps(kind));
}

std::vector<TutorialData> TutorialManager::Steps(kTUTORIAL kind) const {
  std::vector<TutorialData> steps;
  std::copy_if(m_ListTutorialData.begin(), m_ListTutorialData.end(), std::back_inserter(steps),
               [kind](const TutorialData& step) { return step.TYPE == static_cast<int>(kind); });
  return steps;
}
