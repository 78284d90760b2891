#pragma once
// The lobby's drag surface: a press on it that turns into a drag moves the lobby's panels.
// The canvas reports the drag in design units; the lobby takes it in screen pixels.
#include "ui/DragTarget.h"

class LobbyDragSurface : public ui::DragTarget {
 public:
  void OnDrag(host::Vec2 deltaUi) override;
  void OnDragEnd() override;
};
