#pragma once
// The toast: a short message that appears, plays its sound and fade, and goes back to its pool
// when its animation ends.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SObject.h"

namespace ui {
class Animation;
class Label;
class Sprite;
}  // namespace ui

namespace Farlane {

class UIToast : public SObject {
 public:
  // delay < 0: nothing. delay > 0: shown at once, sound and animation after the delay.
  void Show(std::string_view text, float delay);
  void Show(int textCode, float delay, bool useLocalData);
  void ToastEndCallback() { DisposeObject(); }
  void DisposeObject() override;
  using SObject::Show;

  ui::Label* m_Label = nullptr;
  ui::Sprite* m_Sprite = nullptr;
  host::SceneObject* m_Toast = nullptr;
  ui::Animation* m_Animation = nullptr;

  BOOST_DESCRIBE_CLASS(UIToast, (), (ToastEndCallback), (), (m_Label, m_Sprite, m_Toast, m_Animation))

 private:
  void Play();
  host::Routine PlayAfter(float delay);
};

}  // namespace Farlane
