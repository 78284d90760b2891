#pragma once
// A flat rectangle in the widget's colour, with optionally rounded corners.
#include <vector>

#include "ui/Widget.h"

namespace ui {

class Rect : public Widget {
 public:
  void Draw(Canvas& canvas) override;

  float m_CornerRadius = 0;

  BOOST_DESCRIBE_CLASS(Rect, (Widget), (m_CornerRadius), (), ())

 private:
  std::vector<host::Vec2> m_Outline;  // reused: drawing allocates nothing once warmed up
};

}  // namespace ui
