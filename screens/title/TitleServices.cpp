#include "screens/title/TitleServices.h"

#include <string>

#include "data/Constants.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "platform/AppLovinManager.h"
#include "platform/EventManager.h"
#include "platform/MobileNotificationManager.h"
#include "platform/PushManager.h"
#include "platform/TapjoyManager.h"
#include "screens/lobby/UILobby.h"
#include "screens/tutorial/TutorialManager.h"
#include "story/EpisodeManager.h"
#include "vn/script/ScriptRecords.h"

namespace TitleServices {

void DisposeEpisodes() {
  // Without an episode manager there is nothing to forget, and the call does nothing.
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().DisposeObject();
}

void SetEpisodeResourcePath(Farlane::kRESOURCE_PATH path) { EpisodeManager::Instance().SetResourcePath(path); }

void InitEpisodes() { EpisodeManager::Instance().Initialization(); }

void ExitEpisode() {
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().EpisodeExit();
}

// The first Favor condition in the list's order wins: with conditions Favor 3 and then Favor 5,
// the result is 3.
int FavorCharacterOfEpisode(int episodeIndex) {
  const DirectionSEQData* data = EpisodeManager::Instance().GetEpisodeData(episodeIndex);
  if (!data) return 0;
  for (const If& condition : data->IF)
    if (condition.NEED_TYPE == static_cast<int>(kIF_TYPE::Favor)) return condition.NEED_INDEX;
  return 0;
}

void UserLoginStep(std::string_view step) { EventManager::Instance().UserLoginStep(std::string(step)); }

// Of the three callbacks only the first reports true; the other two outcomes both come back as
// false. Each holds its own copy of the answer, so the caller's may go away meanwhile.
void RequestPushPermission(std::function<void(bool)> answer) {
  PushManager::Instance().RequestPushPermissionAndroid([answer] { answer(true); }, [answer] { answer(false); },
                                                       [answer] { answer(false); });
}

void StartSignedInServices() {
  TutorialManager::Instance().Initialization();
  EventManager::Instance().Initialization();
  MobileNotificationManager::Instance().Initialization();
}

void SetAdsOptOut() {
  AppLovinManager::Instance().SetHasUserConsent(false);
  AppLovinManager::Instance().SetDoNotSell(true);
}

void StartAds() { AppLovinManager::Instance().Initialization(); }

void StartOfferwall() { TapjoyManager::Instance().initialization("FreeCharge"); }

// Each returned call holds its subscription's token by value, so it works after this function has
// returned. The caller must keep them and run them before anything the listener refers to is
// destroyed.
std::vector<std::function<void()>> SubscribeConnectEvents(const std::function<void(bool)>& listener) {
  std::vector<std::function<void()>> unsubscribers;
  const auto offerwall = TapjoyManager::OnConnect.Add(listener);
  unsubscribers.push_back([offerwall] { TapjoyManager::OnConnect.Remove(offerwall); });
  const auto ads = AppLovinManager::OnConnect.Add(listener);
  unsubscribers.push_back([ads] { AppLovinManager::OnConnect.Remove(ads); });
  return unsubscribers;
}

void OpenLobby() { Farlane::GameManager::Instance().Push<UILobby>(Constants::kPREFAB_UI_LOBBY); }

}  // namespace TitleServices
