/*
 * Forwards drags to the lobby object looked up anew on each call, and does nothing while there is
 * none.
 */
#include "screens/lobby/LobbyDragSurface.h"

#include "framework/GameManager.h"
#include "host/ComponentRegistry.h"
#include "screens/lobby/UILobby.h"

void LobbyDragSurface::OnDrag(host::Vec2 deltaUi) {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  UILobby* lobby = game.GetObject<UILobby>();
  if (!lobby) return;
  const host::Vec2 screen = game.DeviceScreenSize(), design = game.GameScreenSize();
  // On a 1440-pixel-wide screen over a 720-unit design, rx is 2, so a drag of 10 units reaches the
  // lobby as 20. A design size of zero falls back to 1 instead of dividing by zero.
  const float rx = design.x > 0 ? screen.x / design.x : 1, ry = design.y > 0 ? screen.y / design.y : 1;
  lobby->OnDrag(deltaUi.x * rx, deltaUi.y * ry);
}

void LobbyDragSurface::OnDragEnd() {
  if (UILobby* lobby = Farlane::GameManager::Instance().GetObject<UILobby>()) lobby->OnDragEnd();
}

HOST_COMPONENT(LobbyDragSurface)
