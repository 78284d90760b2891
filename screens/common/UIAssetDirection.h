#pragma once
// The item badge: an item icon with the change of its quantity, floating up from the top bar
// when the player's goods change.
#include <boost/describe.hpp>

#include "framework/SObject.h"
#include "ui/Animation.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIAssetDirection : public Farlane::SObject, public ui::AnimationListener {
 public:
  void UpdateUI(int itemCode, int qty);
  void DisposeObject() override;
  void OnAnimationEvent(std::string_view name) override;
  using SObject::Show;

  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelQTY = nullptr;
  ui::Animation* m_Animation = nullptr;

  BOOST_DESCRIBE_CLASS(UIAssetDirection, (), (), (), (m_SpriteIcon, m_LabelQTY, m_Animation))
};
