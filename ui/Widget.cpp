/*
 * Implements the geometry, alpha and panel lookup that widgets share, along with the drawing of
 * Rect and the click of TouchArea. The geometry starts from a local rectangle around the pivot:
 * WorldCorners maps it out through the world matrix, and Contains maps a point back in. Alpha is
 * gathered panel by panel up the parents, and Rect::Draw fills with the result.
 */
#include "ui/Widget.h"
#include <algorithm>
#include <cmath>

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Rect.h"
#include "ui/TouchArea.h"

namespace ui {

namespace {
Panel* NearestPanel(const host::SceneObject* o) {
  for (; o; o = o->parent())
    if (auto* p = o->GetComponent<Panel>()) return p;
  return nullptr;
}
}  // namespace

Panel* Widget::panel() const { return NearestPanel(&sceneObject()); }

// Alphas multiply: 0.5 inside panels of 0.5 and 0.8 gives 0.2. Without a panel the widget's own
// alpha stands.
float Widget::finalAlpha() const {
  float a = m_Color.a;
  for (Panel* p = panel(); p; p = p->parentPanel()) a *= p->alpha();
  return a;
}

Panel* Panel::parentPanel() const {
  // The search starts one object up; starting on its own object would find this panel again and
  // finalAlpha would never end.
  const host::SceneObject* up = sceneObject().parent();
  return NearestPanel(up);
}

void Widget::WorldCorners(host::Vec2 out[4]) const {
  const host::Affine2 m = transform().WorldMatrix();
  // A pivot of 0.5 with a width of 100 spans -50 to 50; a pivot of 0 spans 0 to 100.
  const float x0 = -m_Pivot.x * m_Width, y0 = -m_Pivot.y * m_Height;
  const float x1 = x0 + m_Width, y1 = y0 + m_Height;
  out[0] = m.Apply({x0, y0});
  out[1] = m.Apply({x1, y0});
  out[2] = m.Apply({x1, y1});
  out[3] = m.Apply({x0, y1});
}

bool Widget::Contains(host::Vec2 p) const {
  // Testing in local space keeps the check a plain range test even for a rotated widget. Points on
  // the edge count as inside.
  const host::Vec2 local = transform().WorldMatrix().Inverse().Apply(p);
  const float x0 = -m_Pivot.x * m_Width, y0 = -m_Pivot.y * m_Height;
  return local.x >= x0 && local.x <= x0 + m_Width && local.y >= y0 && local.y <= y0 + m_Height;
}

void Rect::Draw(Canvas& canvas) {
  host::Color c = m_Color;
  c.a = finalAlpha();
  if (m_CornerRadius <= 0) {
    host::Vec2 q[4];
    WorldCorners(q);
    canvas.FillQuad(q, c);
    return;
  }
  // Rounded corners: a polygon with a few segments per corner, built in local space.
  const float r = std::min({m_CornerRadius, m_Width * 0.5f, m_Height * 0.5f});
  // A radius of 60 gives 10 segments; small radii stay at 4.
  const int kSegments = std::clamp(static_cast<int>(r / 6.f), 4, 24);  // smooth at any size
  const float x0 = -m_Pivot.x * m_Width, y0 = -m_Pivot.y * m_Height;
  const float x1 = x0 + m_Width, y1 = y0 + m_Height;
  // The order matches the start angles -90, 0, 90 and 180, so the outline runs round once without
  // crossing itself.
  const host::Vec2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  const host::Affine2 m = transform().WorldMatrix();
  m_Outline.clear();
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -90.f + 90.f * corner;
    // Both ends of each arc are included; the straight sides come from joining one arc's last
    // point to the next arc's first.
    for (int i = 0; i <= kSegments; ++i) {
      const float a = (start + 90.f * i / kSegments) * 3.14159265f / 180.f;
      m_Outline.push_back(m.Apply({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)}));
    }
  }
  canvas.FillPolygon(m_Outline, c);
}

bool TouchArea::Click() {
  bool ran = false;
  if (onClick) {
    onClick();
    ran = true;
  }
  // The callback may have destroyed this component, so its object must not be used after that.
  if (destroyed()) return ran;
  // The call stands left of || so that the named handler runs even when onClick already did.
  return sceneObject().CallUpwards(m_Handler) || ran;
}

void TouchArea::OnDestroy() {
  if (Canvas* canvas = Canvas::Main()) canvas->Forget(this);
}

HOST_COMPONENT_NAMED(Panel, "Panel")
HOST_COMPONENT_NAMED(Rect, "Rect")
HOST_COMPONENT_NAMED(Label, "Label")
HOST_COMPONENT_NAMED(TouchArea, "TouchArea")

}  // namespace ui
