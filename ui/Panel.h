#pragma once
// A drawing group: every widget below it (up to the next panel) draws at the panel's depth, in
// front of panels of lower depth, with the panel's alpha applied.
#include <boost/describe.hpp>

#include "host/Component.h"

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

  BOOST_DESCRIBE_CLASS(Panel, (), (m_Depth, m_Alpha), (), ())
};

}  // namespace ui
