/*
 * Draws the two panel buttons and the page dots below the lobby and answers their clicks. What it
 * shows is worked out by lobby::BottomFor from the lobby's mode and nothing is cached, so code
 * that changes the mode has to send UpdateUI afterwards. A click works the look out again and
 * sends its target to UILobby as a Direction notification. UILobby then changes the mode and
 * notifies this bar in return.
 */
#include "screens/lobby/UIBottom.h"

#include "framework/GameManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "screens/lobby/LobbyState.h"
#include "screens/lobby/UILobby.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

using Farlane::GameManager;

// With no lobby to ask, the Lobby mode stands in, so callers can draw without a check of their
// own.
lobby::kMODE LobbyMode() {
  const UILobby* lobby = GameManager::Instance().GetObject<UILobby>();
  return lobby ? lobby->Mode() : lobby::kMODE::Lobby;
}

void ShowButton(const lobby::BottomButton& look, host::SceneObject* object, ui::Sprite* sprite, ui::Label* label) {
  if (object) object->SetActive(look.shown);
  // A hidden button keeps its old sprite and text; both are set again by the next look that shows
  // it.
  if (!look.shown) return;
  if (sprite) {
    sprite->SetSpriteName(look.sprite);
    sprite->MakePixelPerfect();
  }
  if (label) label->SetText(Farlane::TextManager::Instance().GetBundleText(look.text));
}

// The bottom bar's buttons ask the lobby to change panels by the panel they lead to.
void GoTo(lobby::kMODE target) {
  GameManager& game = GameManager::Instance();
  switch (target) {
    case lobby::kMODE::Closet: game.Notify<UILobby>(UILobby::kNOTIFY::DirectionCloset); break;
    case lobby::kMODE::Lobby: game.Notify<UILobby>(UILobby::kNOTIFY::DirectionLobby); break;
    case lobby::kMODE::Hotel: game.Notify<UILobby>(UILobby::kNOTIFY::DirectionHotel); break;
  }
}

}  // namespace

void UIBottom::Initialization() {
  SLayer::Initialization();
  // The bar sits over the panels but never takes the back key from the lobby.
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  UpdateUI();
}

void UIBottom::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::Hide: Hide(); break;
    case kNOTIFY::Show: Show(); break;
    case kNOTIFY::UpdateUI: UpdateUI(); break;
  }
}

void UIBottom::UpdateUI() {
  const lobby::BottomLook look = lobby::BottomFor(LobbyMode());
  ShowButton(look.left, m_ObjectLeftButton, m_SpriteLeftButton, m_LabelLeftButton);
  ShowButton(look.right, m_ObejctRightButton, m_SpriteRightButton, m_LabelRightButton);
  // Stops at the shorter list: a template with more dots than the look leaves the extra ones as
  // they are.
  for (std::size_t i = 0; i < m_ArraySpriteCenter.size() && i < look.dots.size(); ++i)
    if (m_ArraySpriteCenter[i]) m_ArraySpriteCenter[i]->SetSpriteName(look.dots[i]);
}

void UIBottom::OnClickLeft() {
  const lobby::BottomLook look = lobby::BottomFor(LobbyMode());
  // A click on a side that has no button in the current mode does nothing.
  if (look.left.shown) GoTo(look.left.target);
}

void UIBottom::OnClickRight() {
  const lobby::BottomLook look = lobby::BottomFor(LobbyMode());
  if (look.right.shown) GoTo(look.right.target);
}

HOST_COMPONENT(UIBottom)
