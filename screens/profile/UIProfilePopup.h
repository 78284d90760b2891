#pragma once
// The profile pop-up: one character at a time (a card with name, job, age, height and a comment,
// the character's two memory episodes, the illustration strip) or the puzzle page (24 pieces,
// the trade of duplicate pieces for rubies, the reward of a complete puzzle and its picture).
// The character strip below is a layer of its own; closing the pop-up closes it and lets the
// lobby check the day's attendance.
#include <array>
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "data/Constants.h"
#include "framework/SLayer.h"
#include "host/Routine.h"
#include "screens/profile/ProfileRules.h"

namespace host {
class SceneObject;
}
namespace ui {
class Grid;
class Label;
class Sprite;
}  // namespace ui
class UIProfileSlot;
class UIPuzzleSlot;

class UIProfilePopup : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = Constants::kPREFAB_UI_PROFILE_POPUP;
  enum class kNOTIFY { OnTouchPuzzle = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, OnTouchPuzzle)

  // Bundle texts of the card: "40" + character + two digits, and the comment at 40000 + c + 3.
  static constexpr int kTEXT_MEMORY_NOT_AVAILABLE = 40004;
  static constexpr int kTEXT_ENDING_FIRST = 21010;
  static constexpr int kTEXT_PUZZLE_EXCHANGE = 429;  // "{0}" duplicates
  static constexpr int kTEXT_PUZZLE_TIP = 431;       // "{0}" duplicates per trade, "{1}" rubies
  static constexpr int kTEXT_PUZZLE_CLAIM = 428;
  static constexpr int kTEXT_PUZZLE_CLAIMED = 440;
  static constexpr int kTEXT_PUZZLE_NOT_COMPLETE = 432;
  static constexpr int kTEXT_PUZZLE_FEW_DUPLICATES = 433;

  static int GetCharacterIndex(int charCode) { return profile::GetCharacterIndex(charCode); }

  void Initialization() override;
  // Shows the slot's character on the profile page.
  void UpdateUI(const UIProfileSlot& slot);
  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override { OnClickClose(); }
  void OnClickClose();
  void DisposeObject() override;

  void OnTouchPuzzle();
  void OnClickMemory1() { OnClickMemory(0); }
  void OnClickMemory2() { OnClickMemory(1); }
  void OnTouchIllust();
  void OnTouchPuzzleReward();
  void OnTouchPuzzleExchange();

  int CharCode() const { return m_CharCode; }
  bool IsPuzzlePage() const { return m_IsPuzzlePage; }
  const std::vector<UIPuzzleSlot*>& PuzzleSlots() const { return m_ListPuzzleSlot; }

  ui::Sprite* m_SpriteThumbnail = nullptr;
  ui::Label* m_LabelCharName = nullptr;
  ui::Label* m_LabelCharJob = nullptr;
  ui::Label* m_LabelCharAge = nullptr;
  ui::Label* m_LabelCharHeight = nullptr;
  ui::Label* m_LabelComment = nullptr;
  host::SceneObject* m_ObjectCharProfile = nullptr;
  host::SceneObject* m_ObjectCharBottom = nullptr;
  host::SceneObject* m_ObjectPuzzle = nullptr;
  ui::Sprite* m_SpritePuzzleOn = nullptr;
  ui::Grid* m_GridPuzzle = nullptr;
  ui::Label* m_LabelPuzzleExchange = nullptr;
  ui::Label* m_LabelPuzzleTip = nullptr;
  ui::Sprite* m_SpriteRewardButtonBG = nullptr;
  ui::Label* m_LabelRewardButton = nullptr;
  std::vector<host::SceneObject*> m_ObjectMemoryOk;  // memory 1, memory 2
  std::vector<host::SceneObject*> m_ObjectMemoryOff;
  std::vector<host::SceneObject*> m_ObjectMemoryPay;
  std::vector<ui::Label*> m_LabelMemoryPrice;  // the price on the memory's buy look
  host::SceneObject* m_TransformBottom = nullptr;
  host::SceneObject* m_TransOfPopup = nullptr;

  BOOST_DESCRIBE_CLASS(UIProfilePopup, (),
                       (OnTouchPuzzle, OnClickMemory1, OnClickMemory2, OnTouchIllust, OnTouchPuzzleReward, OnTouchPuzzleExchange,
                        OnClickClose),
                       (),
                       (m_SpriteThumbnail, m_LabelCharName, m_LabelCharJob, m_LabelCharAge, m_LabelCharHeight, m_LabelComment,
                        m_ObjectCharProfile, m_ObjectCharBottom, m_ObjectPuzzle, m_SpritePuzzleOn, m_GridPuzzle,
                        m_LabelPuzzleExchange, m_LabelPuzzleTip, m_SpriteRewardButtonBG, m_LabelRewardButton, m_ObjectMemoryOk,
                        m_ObjectMemoryOff, m_ObjectMemoryPay, m_LabelMemoryPrice, m_TransformBottom, m_TransOfPopup))

 private:
  void CreatePuzzleSlots();
  void ReturnPuzzleSlots();
  void UpdateMemories();
  void ShowMemoryLook(std::size_t n, profile::kMEMORY_LOOK look);
  void OnClickMemory(std::size_t n);
  void DrawPuzzlePage();
  void ShowPage(bool puzzle);
  profile::MemorySlot MemorySlotFor(std::size_t n) const;
  host::Routine BuyAndPlayMemory(DirectionSEQData memory);
  host::Routine ClaimPuzzleReward();
  host::Routine TradeDuplicates();
  void PlayMemory(const DirectionSEQData& memory);

  std::vector<UIPuzzleSlot*> m_ListPuzzleSlot;
  std::array<bool, 2> m_IsActive{};
  int m_CharCode = 0;
  bool m_IsPuzzlePage = false;
  bool m_Disposing = false;
};
