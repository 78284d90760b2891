/*
 * Scrolls a content object along one axis, holding its position as an offset from where it
 * started. Limits records that start and measures the content, so the other methods call it before
 * they read or write the offset. A drag moves the content directly and remembers its last step,
 * which release turns into velocity. OnUpdate then coasts and pulls the content back inside the
 * limits.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Panel.h"
#include "ui/Widget.h"

namespace ui {

// Needs m_Content set and m_Start already recorded by Limits.
float ScrollView::Offset() const {
  const host::Vec3 p = m_Content->transform().localPosition();
  return (m_Movement == kMOVEMENT::Vertical ? p.y : p.x) - m_Start;
}

void ScrollView::SetOffset(float offset) {
  host::Vec3 p = m_Content->transform().localPosition();
  (m_Movement == kMOVEMENT::Vertical ? p.y : p.x) = m_Start + offset;
  m_Content->transform().SetLocalPosition(p);
}

void ScrollView::Limits(float& lo, float& hi) {
  lo = hi = 0;
  if (!m_Content) return;
  // The start is taken on the first call that has content, so the content must still be at its
  // starting place then.
  if (!m_HasStart) {
    const host::Vec3 p = m_Content->transform().localPosition();
    m_Start = m_Movement == kMOVEMENT::Vertical ? p.y : p.x;
    m_HasStart = true;
  }
  const Panel* panel = sceneObject().GetComponent<Panel>();
  // Without a panel the view counts as 0, and the whole extent becomes scrollable.
  const float view = panel ? (m_Movement == kMOVEMENT::Vertical ? panel->m_ClipSize.y : panel->m_ClipSize.x) : 0.f;
  // The content's extent along the axis, from its widgets, at the start position.
  std::vector<Widget*> widgets;
  m_Content->GetComponentsInChildren(widgets);
  float a = std::numeric_limits<float>::max(), b = std::numeric_limits<float>::lowest();
  // Corners are measured in this object's space, the one the clip size is compared in.
  const host::Affine2 toView = transform().WorldMatrix().Inverse();
  const float shift = Offset();
  for (Widget* w : widgets) {
    host::Vec2 q[4];
    w->WorldCorners(q);
    for (auto& c : q) {
      const host::Vec2 local = toView.Apply(c);
      const float v = (m_Movement == kMOVEMENT::Vertical ? local.y : local.x) - shift;
      a = std::min(a, v);
      b = std::max(b, v);
    }
  }
  // With no widgets a and b still hold their extreme seeds, so the range stays 0.
  if (widgets.empty()) return;
  const float extent = b - a;
  // Extent 900 in a view of 600 leaves 300: offsets 0 to 300 when vertical, -300 to 0 when
  // horizontal.
  const float excess = std::max(0.f, extent - view);
  // Vertical: content starts at its top and scrolls up (positive offsets); horizontal: it
  // starts at its left and scrolls left (negative offsets).
  if (m_Movement == kMOVEMENT::Vertical) {
    lo = 0;
    hi = excess;
  } else {
    lo = -excess;
    hi = 0;
  }
}

float ScrollView::ScrollRange() {
  float lo, hi;
  Limits(lo, hi);
  return hi - lo;
}

// Horizontal offset -75 in -300 to 0 gives k = 0.75, returned as 0.25. Content pulled past an end
// gives a value outside 0 to 1.
float ScrollView::ScrollAmount() {
  float lo, hi;
  Limits(lo, hi);
  if (hi - lo <= 0) return 0;
  const float k = (Offset() - lo) / (hi - lo);
  return m_Movement == kMOVEMENT::Vertical ? k : 1 - k;
}

void ScrollView::SetScrollAmount(float amount) {
  float lo, hi;
  Limits(lo, hi);
  amount = std::clamp(amount, 0.f, 1.f);
  if (m_Movement == kMOVEMENT::Horizontal) amount = 1 - amount;
  SetOffset(lo + (hi - lo) * amount);
  m_Velocity = 0;
}

void ScrollView::ResetPosition() {
  float lo, hi;
  // Called to record m_Start if that has not happened yet; the limits themselves are not used.
  Limits(lo, hi);
  SetOffset(0);
  m_Velocity = 0;
}

void ScrollView::OnDragStart() {
  m_Dragging = true;
  m_Velocity = 0;
}

void ScrollView::OnDrag(host::Vec2 delta) {
  if (!m_Content) return;
  float lo, hi;
  Limits(lo, hi);
  float d = (m_Movement == kMOVEMENT::Vertical ? delta.y : delta.x) * m_DragAmount;
  const float at = Offset();
  // The test uses the position before the move, so the step that crosses an end is still whole,
  // and pulling back inwards is not slowed.
  if ((at < lo && d < 0) || (at > hi && d > 0)) d *= 0.5f;  // resists being pulled past the ends
  SetOffset(at + d);
  m_LastDelta = d;
}

void ScrollView::OnDragEnd() {
  m_Dragging = false;
  m_Velocity = m_LastDelta * 60.f;  // the last frame's movement, per second
  m_LastDelta = 0;
}

void ScrollView::OnUpdate(float dt) {
  if (!m_Content || m_Dragging || dt <= 0) return;
  float lo, hi;
  Limits(lo, hi);
  float at = Offset();
  if (m_Velocity != 0) {
    at += m_Velocity * dt;
    // The exponent makes the decay independent of frame rate: momentum 0.9 keeps 0.9 after 1/60 s
    // and 0.81 after 1/30 s.
    m_Velocity *= std::pow(m_Momentum, dt * 60.f);
    if (std::fabs(m_Velocity) < 1.f) m_Velocity = 0;
  }
  const float target = std::clamp(at, lo, hi);
  // Past an end the spring replaces the momentum. It closes a share of the gap each update, about
  // 0.18 for spring 12 at 1/60 s, and the half-unit snap ends an approach that would otherwise
  // only creep closer.
  if (at != target) {
    m_Velocity = 0;
    const float k = 1 - std::exp(-m_Spring * dt);
    at += (target - at) * k;
    if (std::fabs(target - at) < 0.5f) at = target;
  }
  SetOffset(at);
}

HOST_COMPONENT_NAMED(ScrollView, "ScrollView")

}  // namespace ui
