#pragma once
// One piece of the profile's puzzle: its picture when the player holds it, a grey piece when not,
// and its number until the puzzle is complete. Pooled.
#include <boost/describe.hpp>

#include "framework/SObject.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIPuzzleSlot : public Farlane::SObject {
 public:
  // `puzzleIndex` is the piece's item code (401 to 424).
  void UpdateUI(int puzzleIndex, bool isPuzzleClear);
  // Draws the piece again from the player's items.
  void CheckPuzzle();
  void DisposeObject() override;

  int PuzzleIndex() const { return m_PuzzleIndex; }

  ui::Sprite* m_SpritePuzzleIcon = nullptr;
  ui::Label* m_LabelPuzzleNumber = nullptr;

  BOOST_DESCRIBE_CLASS(UIPuzzleSlot, (), (), (), (m_SpritePuzzleIcon, m_LabelPuzzleNumber))

 private:
  int m_PuzzleIndex = 0;
};
