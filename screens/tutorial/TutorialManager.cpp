#include "screens/tutorial/TutorialManager.h"

#include <algorithm>
#include <iterator>

#include "data/DataManager.h"
#include "screens/placeholder/UIPlaceholder.h"

void TutorialManager::Initialization() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (user && user->TUTORIAL_DATA.size() >= kKIND_COUNT) {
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
  if (!IsTutorialFinished(kind)) UIPlaceholder::Open(UIPlaceholder::kACTIVITY::Tutorial);
}

std::vector<TutorialData> TutorialManager::Steps(kTUTORIAL kind) const {
  std::vector<TutorialData> steps;
  std::copy_if(m_ListTutorialData.begin(), m_ListTutorialData.end(), std::back_inserter(steps),
               [kind](const TutorialData& step) { return step.TYPE == static_cast<int>(kind); });
  return steps;
}
