#pragma once
// One character button of the profile's strip: the character's picture, drawn lit while it is the
// one shown. Pooled: going back to the pool forgets the character and the touch.
#include <boost/describe.hpp>
#include <functional>

#include "framework/SObject.h"

namespace ui {
class Sprite;
}

class UIProfileSlot : public Farlane::SObject {
 public:
  using TouchCallback = std::function<void(UIProfileSlot*)>;

  void UpdateCharacter(int charCode, TouchCallback touchCallback);
  void UpdateThumbnail(bool isActive);
  void OnClickProfileSlot();
  void DisposeObject() override;

  int CharCode() const { return m_CharCode; }

  ui::Sprite* m_Sprite = nullptr;

  BOOST_DESCRIBE_CLASS(UIProfileSlot, (), (OnClickProfileSlot), (), (m_Sprite))

 private:
  int m_CharCode = 0;
  TouchCallback m_TouchCallback;
};
