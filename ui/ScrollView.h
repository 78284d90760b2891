#pragma once
// A scroll view: its content (a child object) follows drags along one axis, keeps moving with
// the momentum of the drag and springs back inside the viewport's bounds. The viewport is the
// clipping rectangle of the panel on the same object.
#include <boost/describe.hpp>

#include "ui/DragTarget.h"

namespace host {
class SceneObject;
}

namespace ui {

class ScrollView : public DragTarget {
 public:
  enum class kMOVEMENT { Horizontal = 0, Vertical = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kMOVEMENT, Horizontal, Vertical)

  void OnDragStart() override;
  void OnDrag(host::Vec2 deltaUi) override;
  void OnDragEnd() override;
  void OnUpdate(float dt) override;

  // How far the content may move: 0 when it fits the viewport.
  float ScrollRange();
  // Position within the range, 0 at the start (top or left) to 1 at the end.
  float ScrollAmount();
  void SetScrollAmount(float amount);
  // Puts the content back at the start and stops it.
  void ResetPosition();
  bool dragging() const { return m_Dragging; }
  float velocity() const { return m_Velocity; }

  host::SceneObject* m_Content = nullptr;
  kMOVEMENT m_Movement = kMOVEMENT::Vertical;
  float m_DragAmount = 1;   // content movement per unit of pointer movement
  float m_Momentum = 0.9f;  // velocity kept per 1/60 s after release
  float m_Spring = 12;      // how fast the content returns inside its bounds (1/s)

  BOOST_DESCRIBE_CLASS(ScrollView, (), (m_Content, m_Movement, m_DragAmount, m_Momentum, m_Spring), (), ())

 private:
  float Offset() const;
  void SetOffset(float offset);
  // The offset limits: [min, max] along the axis (content position relative to its start).
  void Limits(float& lo, float& hi);
  bool m_Dragging = false;
  float m_Velocity = 0;  // units per second along the axis
  float m_LastDelta = 0;
  bool m_HasStart = false;
  float m_Start = 0;  // the content's position along the axis when the view woke
};

}  // namespace ui
