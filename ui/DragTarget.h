#pragma once
// Something that follows the pointer once a press turns into a drag (a scroll view, a slider).
// The canvas looks for one on the pressed touch area's object and above it.
#include "host/Component.h"
#include "host/Math.h"

namespace ui {

class DragTarget : public host::Component {
 public:
  virtual void OnDragStart() {}
  virtual void OnDrag(host::Vec2 deltaUi) = 0;
  virtual void OnDragEnd() {}
  void OnDestroy() override;
};

}  // namespace ui
