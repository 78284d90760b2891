#include "screens/title/TitleServices.h"

#include <string>

#include "data/Constants.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "story/EpisodeManager.h"
#include "vn/script/ScriptRecords.h"

#if __has_include("platform/EventManager.h")
#include "platform/EventManager.h"
#define TITLE_HAS_EVENT_MANAGER 1
#endif
#if __has_include("platform/PushManager.h")
#include "platform/PushManager.h"
#define TITLE_HAS_PUSH_MANAGER 1
#endif
#if __has_include("platform/MobileNotificationManager.h")
#include "platform/MobileNotificationManager.h"
#define TITLE_HAS_NOTIFICATION_MANAGER 1
#endif
#if __has_include("platform/AppLovinManager.h")
#include "platform/AppLovinManager.h"
#define TITLE_HAS_ADS_MANAGER 1
#endif
#if __has_include("platform/TapjoyManager.h")
#include "platform/TapjoyManager.h"
#define TITLE_HAS_OFFERWALL_MANAGER 1
#endif
#if __has_include("screens/config/TutorialManager.h")
#include "screens/config/TutorialManager.h"
#define TITLE_HAS_TUTORIAL_MANAGER 1
#endif
#if __has_include("screens/common/UITopbar.h")
#include "screens/common/UITopbar.h"
#define TITLE_HAS_TOPBAR 1
#endif
#if __has_include("screens/lobby/UILobby.h")
#include "screens/lobby/UILobby.h"
#define TITLE_HAS_LOBBY 1
#endif

namespace TitleServices {

namespace {

// Each call is made only when the manager offers it, so a manager that is still a stand-in
// with fewer operations builds and is simply not called.
template <class M>
void Initialize() {
  if constexpr (requires(M& m) { m.Initialization(); }) M::Instance().Initialization();
}

template <class M>
void DisposeEpisodesOf() {
  if constexpr (requires(M& m) { m.DisposeObject(); })
    if (M::HasInstance()) M::Instance().DisposeObject();
}

template <class M>
void SetResourcePathOf(Farlane::kRESOURCE_PATH path) {
  if constexpr (requires(M& m, Farlane::kRESOURCE_PATH p) { m.SetResourcePath(p); }) M::Instance().SetResourcePath(path);
}

template <class M>
void ExitEpisodeOf() {
  if constexpr (requires(M& m) { m.EpisodeExit(); })
    if (M::HasInstance()) M::Instance().EpisodeExit();
}

template <class M>
int FavorCharacterOf(int episodeIndex) {
  if constexpr (requires(M& m, int i) { m.GetEpisodeData(i); }) {
    const auto& data = M::Instance().GetEpisodeData(episodeIndex);
    if (!data) return 0;
    for (const If& condition : data->IF)
      if (condition.NEED_TYPE == static_cast<int>(kIF_TYPE::Favor)) return condition.NEED_INDEX;
  }
  return 0;
}

}  // namespace

void DisposeEpisodes() { DisposeEpisodesOf<EpisodeManager>(); }
void SetEpisodeResourcePath(Farlane::kRESOURCE_PATH path) { SetResourcePathOf<EpisodeManager>(path); }
void InitEpisodes() { Initialize<EpisodeManager>(); }
void ExitEpisode() { ExitEpisodeOf<EpisodeManager>(); }
int FavorCharacterOfEpisode(int episodeIndex) { return FavorCharacterOf<EpisodeManager>(episodeIndex); }

void UserLoginStep([[maybe_unused]] std::string_view step) {
#ifdef TITLE_HAS_EVENT_MANAGER
  if constexpr (requires(EventManager& m, std::string s) { m.UserLoginStep(s); })
    EventManager::Instance().UserLoginStep(std::string(step));
#endif
}

void RequestPushPermission([[maybe_unused]] std::function<void(bool)> answer) {
#ifdef TITLE_HAS_PUSH_MANAGER
  if constexpr (requires(PushManager& m, std::function<void()> f) { m.RequestPushPermissionAndroid(f, f, f); }) {
    PushManager::Instance().RequestPushPermissionAndroid([answer] { answer(true); }, [answer] { answer(false); },
                                                         [answer] { answer(false); });
  }
#endif
}

void StartSignedInServices() {
#ifdef TITLE_HAS_TUTORIAL_MANAGER
  Initialize<TutorialManager>();
#endif
#ifdef TITLE_HAS_EVENT_MANAGER
  Initialize<EventManager>();
#endif
#ifdef TITLE_HAS_NOTIFICATION_MANAGER
  Initialize<MobileNotificationManager>();
#endif
}

void SetAdsOptOut() {
#ifdef TITLE_HAS_ADS_MANAGER
  if constexpr (requires(AppLovinManager& m) { m.SetDoNotSell(true); m.SetHasUserConsent(false); }) {
    AppLovinManager::Instance().SetHasUserConsent(false);
    AppLovinManager::Instance().SetDoNotSell(true);
  }
#endif
}

void StartAds() {
#ifdef TITLE_HAS_ADS_MANAGER
  Initialize<AppLovinManager>();
#endif
}

void StartOfferwall() {
#ifdef TITLE_HAS_OFFERWALL_MANAGER
  if constexpr (requires(TapjoyManager& m, std::string s) { m.initialization(s); })
    TapjoyManager::Instance().initialization("FreeCharge");
#endif
}

void ResetTopbar() {
#ifdef TITLE_HAS_TOPBAR
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  game.Pop<UITopbar>();
  game.Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateTitleTopbar);
#endif
}

void HideTopbarItems() {
#ifdef TITLE_HAS_TOPBAR
  Farlane::GameManager::Instance().Notify<UITopbar>(UITopbar::kNOTIFY::UpdateTitleTopbar);
#endif
}

namespace {

template <class M>
void Subscribe([[maybe_unused]] const std::function<void(bool)>& listener,
               [[maybe_unused]] std::vector<std::function<void()>>& unsubscribers) {
  if constexpr (requires { M::OnConnect.Add(listener); }) {
    const auto token = M::OnConnect.Add(listener);
    unsubscribers.push_back([token] { M::OnConnect.Remove(token); });
  }
}

}  // namespace

std::vector<std::function<void()>> SubscribeConnectEvents([[maybe_unused]] const std::function<void(bool)>& listener) {
  std::vector<std::function<void()>> unsubscribers;
#ifdef TITLE_HAS_OFFERWALL_MANAGER
  Subscribe<TapjoyManager>(listener, unsubscribers);
#endif
#ifdef TITLE_HAS_ADS_MANAGER
  Subscribe<AppLovinManager>(listener, unsubscribers);
#endif
  return unsubscribers;
}

bool OpenLobby() {
#ifdef TITLE_HAS_LOBBY
  Farlane::GameManager::Instance().Push<UILobby>(Constants::kPREFAB_UI_LOBBY);
  return true;
#else
  return false;
#endif
}

}  // namespace TitleServices
