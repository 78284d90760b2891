/*
 * Keeps at most one of the four drag arrows lit: a kNOTIFY value sent to the layer reaches
 * ShowOnly, which sets all four in one pass.
 */
#include "screens/lobby/UILobbyDirection.h"

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"

void UILobbyDirection::Initialization() {
  SLayer::Initialization();
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  ShowOnly(kNOTIFY::NoneDirection);
}

void UILobbyDirection::Notify(const Farlane::NotifyValue& value) {
  if (const std::optional<kNOTIFY> notify = value.As<kNOTIFY>()) ShowOnly(*notify);
}

void UILobbyDirection::ShowOnly(kNOTIFY hint) {
  m_Shown = hint;
  const std::pair<host::SceneObject*, kNOTIFY> arrows[] = {
      {m_ObjectLobbyLeftDirection, kNOTIFY::LobbyLeftDirection},
      {m_ObejctLobbyRightDirection, kNOTIFY::LobbyRightDirection},
      {m_ObjectClosetRightDirection, kNOTIFY::ClosetRightDirection},
      {m_ObejctHotelLeftDirection, kNOTIFY::HotelLeftDirection},
  };
  // NoneDirection matches no row, so it turns every arrow off; an arrow the template left unset is
  // skipped.
  for (const auto& [arrow, kind] : arrows)
    if (arrow) arrow->SetActive(kind == hint);
}

HOST_COMPONENT(UILobbyDirection)
