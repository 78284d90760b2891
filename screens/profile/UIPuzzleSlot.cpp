#include "screens/profile/UIPuzzleSlot.h"

#include <string>

#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {
constexpr int kFIRST_PIECE_CODE = 400;  // piece n is item 400 + n
}

void UIPuzzleSlot::UpdateUI(int puzzleIndex, bool isPuzzleClear) {
  m_PuzzleIndex = puzzleIndex;
  if (m_LabelPuzzleNumber) {
    m_LabelPuzzleNumber->sceneObject().SetActive(!isPuzzleClear);
    m_LabelPuzzleNumber->SetText(std::to_string(puzzleIndex - kFIRST_PIECE_CODE));
  }
  CheckPuzzle();
}

void UIPuzzleSlot::CheckPuzzle() {
  if (!m_SpritePuzzleIcon) return;
  if (m_SpritePuzzleIcon->m_Atlas.empty()) m_SpritePuzzleIcon->SetAtlas("Atlas/Hotel");
  const bool held = DataManager::Instance().GetItemCount(m_PuzzleIndex) > 0;
  m_SpritePuzzleIcon->SetSpriteName((held ? "On_" : "Off_") + std::to_string(m_PuzzleIndex - kFIRST_PIECE_CODE));
}

void UIPuzzleSlot::DisposeObject() {
  m_PuzzleIndex = 0;
  Farlane::PoolManager::Instance().Push<UIPuzzleSlot>(this);
}

HOST_COMPONENT(UIPuzzleSlot)
