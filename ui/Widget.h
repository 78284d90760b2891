#pragma once
// The base of everything the toolkit draws: a size around a pivot, a colour and alpha, and a
// depth inside its panel. Widgets live on scene objects under the UI root; positions are in
// design units with y up.
#include <boost/describe.hpp>

#include "host/Component.h"
#include "host/Math.h"

struct SDL_Renderer;

namespace ui {

class Panel;
class Canvas;

class Widget : public host::Component {
 public:
  host::Vec2 size() const { return {m_Width, m_Height}; }
  void SetSize(float w, float h) {
    m_Width = w;
    m_Height = h;
  }
  host::Color color() const { return m_Color; }
  void SetColor(host::Color c) { m_Color = c; }
  float alpha() const { return m_Color.a; }
  void SetAlpha(float a) { m_Color.a = a; }
  int depth() const { return m_Depth; }
  void SetDepth(int d) { m_Depth = d; }

  // The panel the widget draws in: the nearest one on this object or above.
  Panel* panel() const;
  // Alpha after the panels above are applied.
  float finalAlpha() const;
  // The widget's rectangle corners in UI space (after every parent transform).
  void WorldCorners(host::Vec2 out[4]) const;
  bool Contains(host::Vec2 uiPoint) const;

  virtual void Draw(Canvas& canvas) = 0;

  float m_Width = 100;
  float m_Height = 100;
  host::Vec2 m_Pivot{0.5f, 0.5f};
  host::Color m_Color{};
  int m_Depth = 0;

  BOOST_DESCRIBE_CLASS(Widget, (), (m_Width, m_Height, m_Pivot, m_Color, m_Depth), (), ())
};

}  // namespace ui
