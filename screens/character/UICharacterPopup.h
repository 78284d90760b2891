#pragma once
// The character pop-up of a hotel room: the character's picture and a greeting in a bubble,
// and the player's gifts. The player selects one and gives it: the gift is spent on the
// server, the favor gain plays, the room's gauge rises and the character thanks the player.
// A gift the character has had before, or does not accept, only answers with its text; a
// gift meant for this character alone with an episode of its own starts that episode.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "framework/SLayer.h"
#include "host/Routine.h"

namespace ui {
class Grid;
class ScrollView;
class Sprite;
class Texture;
}  // namespace ui
namespace host {
class SceneObject;
}

class UICharacterComment;
class UICharacterSlot;
class UIGiftSlot;

class UICharacterPopup : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UICharacterPopup";
  static constexpr int kGREETINGS = 5;
  enum class kNOTIFY { Refresh = 0, SelectGift = 1, UpdateGiftComment = 2, NotSelectGift = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Refresh, SelectGift, UpdateGiftComment, NotSelectGift)

  void Initialization() override;
  void UpdateUI(const UICharacterSlot& slot);
  void UpdateUI(int charCode);
  void Notify(const Farlane::NotifyValue& value) override;
  void OnClickGift();
  void OnEscapeEvent() override;
  void DisposeObject() override;
  // Gives `slot`'s gift to this pop-up's character.
  void PlayGift(UIGiftSlot& slot);

  int CharCode() const { return m_CharCode; }
  const std::vector<UIGiftSlot*>& SlotList() const { return m_SlotList; }
  const UICharacterComment* Comment() const { return m_CharComment; }

  ui::Texture* m_TextureCharacter = nullptr;
  host::SceneObject* m_TransComment = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Grid* m_GridOfGift = nullptr;
  host::SceneObject* m_EmptyGift = nullptr;
  host::SceneObject* m_ObjectGfitButton = nullptr;
  ui::Sprite* m_SpriteFixedBG = nullptr;

  BOOST_DESCRIBE_CLASS(UICharacterPopup, (), (OnClickGift, OnEscapeEvent), (),
                       (m_TextureCharacter, m_TransComment, m_ScrollView, m_GridOfGift, m_EmptyGift, m_ObjectGfitButton,
                        m_SpriteFixedBG))

 private:
  void UpdateGiftList();
  void ReturnSlots();
  host::Routine GiveGift(int itemCode, int charCode, int favor);

  int m_CharCode = 0;
  std::vector<UIGiftSlot*> m_SlotList;
  UICharacterComment* m_CharComment = nullptr;
};
