#pragma once
// The tutorials: which kinds the player has finished and the script of their steps. The overlay
// that walks the player through a tutorial is a screen still to come; until then playing an
// unfinished tutorial opens its placeholder, which says so.
#include <cstddef>
#include <vector>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "framework/Singleton.h"

class TutorialManager : public Farlane::SingletonSceneObject<TutorialManager> {
 public:
  static constexpr std::size_t kKIND_COUNT = 6;

  // Reads the script ("Scripts/TUTORIAL") unless the player has finished every kind.
  void Initialization();
  // True when the player's TUTORIAL_DATA holds the kind.
  static bool IsTutorialFinished(kTUTORIAL kind);
  void PlayTutorial(kTUTORIAL kind);
  // The steps of one kind, in script order.
  std::vector<TutorialData> Steps(kTUTORIAL kind) const;

  void DisposeObject() override {
    m_ListTutorialData.clear();
    SingletonSceneObject::DisposeObject();
  }

 private:
  std::vector<TutorialData> m_ListTutorialData;
};
