#pragma once
// The tutorials: which kinds the player has finished, the script of their steps, and starting
// the overlay that walks the player through the steps of one kind.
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
  // Nothing for a finished kind; otherwise the overlay comes up (once) with the kind's steps.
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
