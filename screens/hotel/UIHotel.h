#pragma once
// The hotel: the lobby's right-hand panel with one room per character and, in special mode,
// the player's own character in the current outfit. Special mode is the stage on which a
// special episode begins: the room touched offers that character's special episode, the own
// character goes back to the main story. It is one state, kept here: every switch sets it on
// or off, and the lobby (its drag and bottom bar), the episode top bar and the common top bar
// follow it; a switch to the state already on changes nothing.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "framework/SLayer.h"

namespace ui {
class Texture;
}
namespace host {
class SceneObject;
class Transform;
}  // namespace host

class UICharacterSlot;

class UIHotel : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UIHotel";
  // The own character's outfit picture: this folder and the outfit's code.
  static constexpr std::string_view kCLOTHES_TEXTURE_FOLDER = "Textures/Lobby/";
  static constexpr int kTEXT_BACK_TO_STORY = 221;
  enum class kNOTIFY { UpdateFavor = 0, ModeSwitching = 1, DirectionTutorial = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, UpdateFavor, ModeSwitching, DirectionTutorial)

  void Initialization() override;
  void Show() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void DisposeObject() override;
  void OnClickPlayer();

  // Special mode on or off; the layers that follow it are set to match.
  void SetSpecialMode(bool on);
  bool SpecialMode() const { return m_SpecialMode; }
  bool IsTutorial() const { return m_IsTutorial; }
  const std::vector<UICharacterSlot*>& Slots() const { return m_List; }

  std::vector<host::SceneObject*> m_TransChaBtn;
  host::SceneObject* m_ObjectPlayerCharacter = nullptr;
  ui::Texture* m_TexturePlayerClothes = nullptr;

  BOOST_DESCRIBE_CLASS(UIHotel, (), (OnClickPlayer), (), (m_TransChaBtn, m_ObjectPlayerCharacter, m_TexturePlayerClothes))

 private:
  void ReturnSlots();

  std::vector<UICharacterSlot*> m_List;
  bool m_SpecialMode = false;
  bool m_IsTutorial = false;
};
