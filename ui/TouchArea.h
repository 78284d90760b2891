#pragma once
// A touch target covering its widget rectangle. A click (press and release inside, without a
// drag) calls the named handler: the first component on this object or above whose class has a
// public no-argument method of that name. `onClick` is for code that builds screens itself.
#include <functional>
#include <string>

#include "ui/Widget.h"

namespace ui {

class TouchArea : public Widget {
 public:
  void Draw(Canvas&) override {}
  // Runs the click: the callback, then the named handler. Returns whether anything ran.
  bool Click();
  void OnDestroy() override;

  std::string m_Handler;
  std::function<void()> onClick;
  std::function<void()> onPress;
  std::function<void()> onRelease;

  BOOST_DESCRIBE_CLASS(TouchArea, (Widget), (m_Handler), (), ())
};

}  // namespace ui
