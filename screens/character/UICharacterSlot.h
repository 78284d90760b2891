#pragma once
// One room button of the hotel: the character's room, its name once the story has opened the
// room (a lock mark before), the favor gauge with a mark when it is full. A touch opens the
// character's gift pop-up, offers the special episode while the hotel is in special mode, or
// answers a closed room with its text. Pooled; the hotel takes one per character.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"

namespace ui {
class Label;
class Slider;
class Sprite;
}  // namespace ui
namespace host {
class SceneObject;
}

class UICharacterSlot : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UICharacterSlot";
  // The room pictures' atlas and the prefix of their names (followed by the code).
  static constexpr std::string_view kATLAS = "Atlas/Hotel";
  static constexpr std::string_view kROOM_SPRITE = "inbox_hotel_";
  enum class kNOTIFY { UpdateFavor = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, UpdateFavor)

  void UpdateCharacter(int charCode);
  void CheckLock(int charCode);
  void UpdateFavor();
  void Notify(const Farlane::NotifyValue& value) override;
  void OnClickSlot();
  void DisposeObject() override;
  int GetCharCode() const { return m_CharCode; }
  bool IsLock() const { return m_IsLock; }

  ui::Sprite* m_Sprite = nullptr;
  ui::Label* m_Label = nullptr;
  ui::Sprite* m_SpirteLock = nullptr;
  ui::Slider* m_Slider = nullptr;
  host::SceneObject* m_ObjectFavorFull = nullptr;

  BOOST_DESCRIBE_CLASS(UICharacterSlot, (), (OnClickSlot), (), (m_Sprite, m_Label, m_SpirteLock, m_Slider, m_ObjectFavorFull))

 private:
  void OfferSpecialEpisode();
  void OpenGiftPopup();

  int m_CharCode = 0;
  bool m_IsLock = true;
};
