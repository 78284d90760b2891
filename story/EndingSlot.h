#pragma once
// A character ending's marker on the endings map: lit with its label when the ending is open.
#include <boost/describe.hpp>

#include "host/Component.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class EndingSlot : public host::Component {
 public:
  void True();
  void False();

  ui::Sprite* m_SpriteEndingOn = nullptr;
  ui::Sprite* m_SpriteEndingOff = nullptr;
  ui::Label* m_LabelEndingOn = nullptr;

  BOOST_DESCRIBE_CLASS(EndingSlot, (), (), (), (m_SpriteEndingOn, m_SpriteEndingOff, m_LabelEndingOn))

 private:
  void SetLit(bool lit);
};
