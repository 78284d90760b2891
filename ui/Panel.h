#pragma once
// A drawing group: every widget below it (up to the next panel) draws at the panel's depth, in
// front of panels of lower depth, with the panel's alpha applied.
#include <boost/describe.hpp>

#include "host/Component.h"
#include "host/Math.h"

namespace ui {

class Panel : public host::Component {
 public:
  int depth() const { return m_Depth; }
  void SetDepth(int d) { m_Depth = d; }
  float alpha() const { return m_Alpha; }
  void SetAlpha(float a) { m_Alpha = a; }
  // The panel above this one, if any.
  Panel* parentPanel() const;

  int m_Depth = 0;
  float m_Alpha = 1;
  // With clipping on, what lies below the panel shows (and takes touches) only inside a
  // rectangle of m_ClipSize centred on the panel's position plus m_ClipOffset.
  bool m_Clipping = false;
  host::Vec2 m_ClipSize{0, 0};
  host::Vec2 m_ClipOffset{0, 0};

  BOOST_DESCRIBE_CLASS(Panel, (), (m_Depth, m_Alpha, m_Clipping, m_ClipSize, m_ClipOffset), (), ())
};

}  // namespace ui
