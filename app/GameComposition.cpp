#include "app/GameComposition.h"

#include "data/DataManager.h"
#include "platform/AppLovinManager.h"
#include "screens/common/StoryScreenLinks.h"
#include "screens/illustration/UIIllustPopup.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/settings/UISharing.h"
#include "screens/shop/UIShop.h"
#include "story/StoryHooks.h"

void ComposeGame() {
  Farlane::InstallStoryHooks(Farlane::GamePlatform(), GameStoryScreens());
  LobbyLinks::Install(GameLobbyLinks());

  // Holding the waiver item turns the advertisements off: banners and interstitials stay away,
  // ad-unlocked choices open at once and no impression is reported.
  static Farlane::Event<bool>::Token waiver = 0;
  DataManager::OnAdvertiseWaiverChanged.Remove(waiver);
  waiver = DataManager::OnAdvertiseWaiverChanged.Add([](bool waived) { AppLovinManager::Instance().SetAdsIgnore(waived); });

  // The shortage pop-up's confirm opens the shop on its items, in the lobby or in an episode.
  static Farlane::Event<NetworkManager::kSHORTAGE>::Token shortage = 0;
  NetworkManager::OnOpenShop.Remove(shortage);
  shortage = NetworkManager::OnOpenShop.Add([](NetworkManager::kSHORTAGE kind) { UIShop::OpenForShortage(kind); });

  // The illustration viewer's share button opens the sharing layer.
  UIIllustPopup::ShareIllustration = [](std::string_view textureName, int illustIndex) {
    UISharing::Open(textureName, illustIndex);
  };
}
