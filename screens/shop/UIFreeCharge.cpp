#include "screens/shop/UIFreeCharge.h"

#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "host/ComponentRegistry.h"
#include "net/NetworkManager.h"
#include "platform/TapjoyManager.h"

void UIFreeCharge::ShowOfferwall() {
  TapjoyManager::Instance().ShowOfferwall([](int rubies) {
    if (rubies != 0) NetworkManager::Instance().ReqItemUpdate(kLOG_ITEM_USED::FREE_CHARGE, static_cast<int>(kITEM::RUBY), rubies);
  });
}

void UIFreeCharge::OnClickExit() { Farlane::GameManager::Instance().Pop<UIFreeCharge>(); }

HOST_COMPONENT(UIFreeCharge)
