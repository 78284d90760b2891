/*
 * Puts one layer type on screen for whichever activity is asked for, with its texts looked up by
 * number. Open pushes the layer, fetches it back from the game manager and fills it; OnClickClose
 * pops it and, after two of the activities, sends word to the lobby.
 */
#include "screens/placeholder/UIPlaceholder.h"

#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/lobby/UILobby.h"
#include "ui/Label.h"

namespace {

// Local texts: 71220 + the activity's number names it; 71240 is the line under the name.
constexpr int kNAME_TEXT_BASE = 71220;
// Activity numbers must stay below 20, since 71220 + 20 would name an activity with this text.
constexpr int kCOMING_SOON_TEXT = 71240;

}  // namespace

void UIPlaceholder::Open(kACTIVITY activity) {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  game.Push<UIPlaceholder>(kPREFAB_PATH);
  UIPlaceholder* layer = game.GetObject<UIPlaceholder>();
  if (!layer) {
    host::log::Error("placeholder: the layer '{}' cannot be made for {}", kPREFAB_PATH, host::json::EnumName(activity));
    return;
  }
  layer->UpdateUI(activity);
  layer->Show();
}

bool UIPlaceholder::IsOpen(kACTIVITY activity) {
  const UIPlaceholder* layer = Farlane::GameManager::Instance().GetObject<UIPlaceholder>();
  // The layer's presence is not enough, because the same type serves every activity.
  return layer && layer->m_Activity == activity;
}

// Notice is 7, so its name is text 71227.
int UIPlaceholder::NameText(kACTIVITY activity) { return kNAME_TEXT_BASE + static_cast<int>(activity); }

int UIPlaceholder::ComingSoonText() { return kCOMING_SOON_TEXT; }

void UIPlaceholder::UpdateUI(kACTIVITY activity) {
  m_Activity = activity;
  const Farlane::TextManager& texts = Farlane::TextManager::Instance();
  if (m_LabelTitle) m_LabelTitle->SetText(texts.GetLocalText(NameText(activity)));
  if (m_LabelMessage) m_LabelMessage->SetText(texts.GetLocalText(kCOMING_SOON_TEXT));
}

void UIPlaceholder::OnClickClose() {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CANCEL", 1.f);
  // Copied before Pop, so that nothing below reads this layer's fields once it is closed.
  const kACTIVITY closed = m_Activity;
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  game.Pop<UIPlaceholder>();
  // The shop and the profile ask the lobby for the day's attendance when they close.
  if ((closed == kACTIVITY::Shop || closed == kACTIVITY::Profile) && game.HasKey<UILobby>())
    game.Notify<UILobby>(UILobby::kNOTIFY::CheckLoginCompensation);
}

HOST_COMPONENT(UIPlaceholder)
