#pragma once
// The favor animation: a little slot machine of character faces shown when favor rises. The
// bigger the gain, the more faces match: three of a kind above the value table's maximum.
#include <boost/describe.hpp>
#include <functional>
#include <vector>

#include "framework/SLayer.h"
#include "ui/Animation.h"

namespace ui {
class ParticleEmitter;
class Sprite;
}  // namespace ui

class UIFavorDirection : public Farlane::SLayer, public ui::AnimationListener {
 public:
  void UpdateUI(int charCode, int favor, std::function<void()> callback);
  void UpdateUI(int favor, std::function<void()> callback) { UpdateUI(1, favor, std::move(callback)); }
  void PuchaseSelectFavor();
  void PlayPaticle();
  void DisposeObject() override;
  // "PlayPaticle" starts the hearts; "__END_ANIMATION__" ends the animation and the layer.
  void OnAnimationEvent(std::string_view name) override;
  // How many of the three faces differ from the character for a favor gain.
  static int Mismatches(int favor, int maxValue, int middleValue);

  ui::Sprite* m_SpriteName = nullptr;
  std::vector<ui::Sprite*> m_SpriteFace;
  ui::ParticleEmitter* m_ParticleSystem = nullptr;
  ui::Sprite* m_SpriteMachine = nullptr;
  ui::Sprite* m_SpriteStick = nullptr;
  ui::Sprite* m_SpriteGrip = nullptr;
  ui::Animation* m_Animation = nullptr;

  BOOST_DESCRIBE_CLASS(UIFavorDirection, (), (PlayPaticle), (),
                       (m_SpriteName, m_SpriteFace, m_ParticleSystem, m_SpriteMachine, m_SpriteStick, m_SpriteGrip, m_Animation))

 private:
  void SetMachine(std::string_view suffix);
  std::function<void()> m_Callback;
  int m_Favor = 0;
};
