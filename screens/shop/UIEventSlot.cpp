#include "screens/shop/UIEventSlot.h"

#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/lobby/UILobby.h"
#include "screens/profile/UIProfilePopup.h"
#include "screens/shop/UIShop.h"
#include "ui/Sprite.h"

void UIEventSlot::UpdateUI(const EventTableData& data) {
  m_EventData = data;
  if (m_SpriteBanner) {
    // The banners are drawn per language: the atlas of the player's language.
    if (m_SpriteBanner->m_Atlas.empty())
      m_SpriteBanner->SetAtlas("Atlas/Shop_" + Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString());
    m_SpriteBanner->SetSpriteName(data.IMAGE_NAME);
    m_SpriteBanner->MakePixelPerfect();
  }
  Show();
}

void UIEventSlot::OnTouchBanner() {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  switch (static_cast<kACTION>(m_EventData.ACTION.TYPE)) {
    case kACTION::OfferwallDaily:
    case kACTION::Offerwall: game.Notify<UILobby>(UILobby::kNOTIFY::OnClickTapjoy); break;
    case kACTION::Puzzle:
      // The profile opens on its puzzle page.
      game.Notify<UILobby>(UILobby::kNOTIFY::OnClickProfile);
      if (game.HasKey<UIProfilePopup>()) game.Notify<UIProfilePopup>(UIProfilePopup::kNOTIFY::OnTouchPuzzle);
      break;
    default: host::log::Warn("event banner '{}': unknown action {}", m_EventData.IMAGE_NAME, m_EventData.ACTION.TYPE); break;
  }
  // The shop closes for whatever the banner leads to.
  game.Pop<UIShop>();
}

void UIEventSlot::DisposeObject() { Farlane::PoolManager::Instance().Push<UIEventSlot>(this); }

HOST_COMPONENT(UIEventSlot)
