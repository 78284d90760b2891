#include "platform/AppLovinManager.h"

#include <optional>

#include "host/Log.h"
#include "platform/FacebookManager.h"
#include "platform/PlatformSettings.h"

using kSTATE = AppLovinManager::kSTATE;
using standin::AdEvent;
using standin::AdEventType;
using standin::AdKind;

namespace {
// The empty optional marks settings not read yet, so the first Instance call loads them. Later
// calls share that one copy until Reload overwrites it.
std::optional<AppLovinSetting>& LoadedSetting() {
  static std::optional<AppLovinSetting> setting;
  return setting;
}
}  // namespace

const AppLovinSetting& AppLovinSetting::Instance() {
  if (!LoadedSetting()) Reload();
  return *LoadedSetting();
}

void AppLovinSetting::Reload() { LoadedSetting() = PlatformSettings::Section<AppLovinSetting>("ads"); }

void AppLovinManager::Initialization() {
  if (m_Started) return;
  m_Started = true;
  standin::AdsSdk& sdk = standin::Ads();
  // Subscribed before InitializeSdk, so a ready report raised during that call is not missed.
  m_InitToken = sdk.OnSdkInitialized.Add([this] { OnSdkInitialized(); });
  sdk.SetSdkKey(AppLovinSetting::Instance().SdkKey());
  sdk.InitializeSdk();
}

// Both parts are needed: after Unsubscribe the SDK may still be ready, but a shown ad could no
// longer report its end to this manager.
bool AppLovinManager::IsInitialized() const { return m_Subscribed && standin::Ads().IsInitialized(); }

void AppLovinManager::OnSdkInitialized() {
  if (m_Subscribed) return;
  m_Subscribed = true;
  // Comes before the loads below, so that their results reach OnAdEvent.
  m_EventToken = standin::Ads().OnAdEvent.Add([this](const AdEvent& event) { OnAdEvent(event); });
  LoadBanner();
  const AppLovinSetting& setting = AppLovinSetting::Instance();
  if (!setting.InterstitialPlacement().empty()) standin::Ads().LoadInterstitial(setting.InterstitialPlacement());
  if (!setting.RewardedVideoPlacement().empty()) standin::Ads().LoadRewardedAd(setting.RewardedVideoPlacement());
}

void AppLovinManager::OnAdEvent(const AdEvent& event) {
  const AppLovinSetting& setting = AppLovinSetting::Instance();
  switch (event.kind) {
    case AdKind::Rewarded:
      if (event.unit == setting.RewardedVideoPlacement()) OnRewardedEvent(event);
      break;
    case AdKind::Interstitial:
      if (event.unit == setting.InterstitialPlacement()) OnInterstitialEvent(event);
      break;
    case AdKind::Banner:
      if (event.unit == setting.BannerPlacement()) OnBannerEvent(event);
      break;
  }
}

// --- rewarded video ---

void AppLovinManager::ShowRewardedVideo(std::function<void(kSTATE)> rewardCallback) {
  // Tested before readiness, so a waiver holder gets the reward even when the SDK never started.
  if (m_IsAdsIgnore) {
    if (rewardCallback) rewardCallback(kSTATE::FreeRewarded);
    return;
  }
  const std::string& unit = AppLovinSetting::Instance().RewardedVideoPlacement();
  if (!IsInitialized() || unit.empty()) {
    if (rewardCallback) rewardCallback(kSTATE::NotInit);
    return;
  }
  // A second call replaces the pending callback; busy was already reported for it.
  if (!m_RewardedVideoCallback) OnConnect.Raise(true);
  // A null callback is replaced by an empty action, because a null slot means that no request is
  // pending and the Loaded event would then not show the ad.
  m_RewardedVideoCallback = rewardCallback ? std::move(rewardCallback) : [](kSTATE) {};
  if (m_RewardedShowing) return;  // the ad on screen now ends the replaced request
  if (standin::Ads().IsRewardedAdReady(unit))
    PlayRewarded();
  else
    standin::Ads().LoadRewardedAd(unit);
}

void AppLovinManager::PlayRewarded() {
  // Set before the show call: if the SDK reported DisplayFailed during that call, setting it
  // afterwards would undo the reset and leave the flag stuck at true.
  m_RewardedShowing = true;
  FacebookManager::Instance().LogAppEvent(kRV_EVENT_NAME);
  standin::Ads().ShowRewardedAd(AppLovinSetting::Instance().RewardedVideoPlacement());
}

void AppLovinManager::OnRewardedEvent(const AdEvent& event) {
  switch (event.type) {
    case AdEventType::Loaded:
      if (m_RewardedVideoCallback && !m_RewardedShowing && standin::Ads().IsRewardedAdReady(event.unit)) PlayRewarded();
      break;
    case AdEventType::LoadFailed: EndRewarded(kSTATE::Failed); break;
    case AdEventType::DisplayFailed:
      m_RewardedShowing = false;
      EndRewarded(kSTATE::FailedToDisplay);
      break;
    case AdEventType::ReceivedReward: EndRewarded(kSTATE::Rewarded); break;
    case AdEventType::Hidden:
      m_RewardedShowing = false;
      EndRewarded(kSTATE::Cancel);
      break;
    case AdEventType::Displayed:
    case AdEventType::Clicked: break;
  }
}

void AppLovinManager::EndRewarded(kSTATE state) {
  // A shown ad reports its reward before it is hidden: the hiding then finds nothing pending,
  // and a background load failure with no caller ends nothing.
  if (!m_RewardedVideoCallback) return;
  OnConnect.Raise(false);
  std::function<void(kSTATE)> callback = std::move(m_RewardedVideoCallback);
  // Moving from a std::function leaves it in an unspecified state, so it is cleared explicitly.
  // This happens before the callback runs, which may therefore ask for another video.
  m_RewardedVideoCallback = nullptr;
  m_RewardedReloadIn = kRELOAD_DELAY_SEC;
  callback(state);
}

// --- interstitial ---

void AppLovinManager::ShowInterstitial(std::function<void()> closeCallback) {
  const std::string& unit = AppLovinSetting::Instance().InterstitialPlacement();
  // When no ad can be shown the close action runs at once, so the caller's flow goes on the same
  // way with or without an ad.
  if (m_IsAdsIgnore || !IsInitialized() || unit.empty()) {
    if (closeCallback) closeCallback();
    return;
  }
  m_InterstitialCloseCallback = closeCallback ? std::move(closeCallback) : [] {};
  if (m_InterstitialShowing) return;
  // A ready ad starts without raising busy; only the loading path does. EndInterstitial raises
  // idle for both, so listeners must accept an idle with no busy before it.
  if (standin::Ads().IsInterstitialReady(unit)) {
    m_InterstitialShowing = true;
    standin::Ads().ShowInterstitial(unit);
    return;
  }
  OnConnect.Raise(true);
  standin::Ads().LoadInterstitial(unit);
}

bool AppLovinManager::IsReadyInterstitialAd() const {
  const std::string& unit = AppLovinSetting::Instance().InterstitialPlacement();
  return IsInitialized() && !unit.empty() && standin::Ads().IsInterstitialReady(unit);
}

void AppLovinManager::OnInterstitialEvent(const AdEvent& event) {
  switch (event.type) {
    case AdEventType::Loaded:
      if (m_InterstitialCloseCallback && !m_InterstitialShowing) {
        m_InterstitialShowing = true;
        standin::Ads().ShowInterstitial(event.unit);
      }
      break;
    case AdEventType::LoadFailed: EndInterstitial(); break;
    case AdEventType::DisplayFailed:
      m_InterstitialShowing = false;
      EndInterstitial();
      break;
    case AdEventType::Hidden:
      m_InterstitialShowing = false;
      FacebookManager::Instance().LogAppEvent(kIS_EVENT_NAME);
      EndInterstitial();
      break;
    case AdEventType::Displayed:
    case AdEventType::Clicked:
    case AdEventType::ReceivedReward: break;
  }
}

void AppLovinManager::EndInterstitial() {
  if (!m_InterstitialCloseCallback) return;
  OnConnect.Raise(false);
  std::function<void()> close = std::move(m_InterstitialCloseCallback);
  m_InterstitialCloseCallback = nullptr;
  m_InterstitialReloadIn = kRELOAD_DELAY_SEC;
  close();
}

// --- banner ---

void AppLovinManager::LoadBanner() {
  const std::string& unit = AppLovinSetting::Instance().BannerPlacement();
  if (!unit.empty()) standin::Ads().CreateBanner(unit, standin::AdColor{0, 0, 0, 1});
}

void AppLovinManager::ShowBanner() {
  const std::string& unit = AppLovinSetting::Instance().BannerPlacement();
  if (m_IsAdsIgnore || !IsInitialized() || unit.empty()) return;
  m_IsShowBanner = true;
  standin::Ads().ShowBanner(unit);
}

void AppLovinManager::HideBanner() {
  const std::string& unit = AppLovinSetting::Instance().BannerPlacement();
  // The waiver is not tested here, unlike in ShowBanner, so a banner already on screen can still
  // be taken down after the waiver is switched on.
  if (!IsInitialized() || unit.empty()) return;
  m_IsShowBanner = false;
  standin::Ads().HideBanner(unit);
}

void AppLovinManager::OnBannerEvent(const AdEvent& event) {
  // A banner that finishes loading while none is wanted is hidden again; m_IsShowBanner holds the
  // last accepted wish.
  if (event.type == AdEventType::Loaded && !m_IsShowBanner) standin::Ads().HideBanner(event.unit);
}

// --- the rest ---

void AppLovinManager::ShowDebugger() {
  if (IsInitialized()) standin::Ads().ShowMediationDebugger();
}

void AppLovinManager::SetHasUserConsent(bool consent) { standin::Ads().SetHasUserConsent(consent); }
void AppLovinManager::SetDoNotSell(bool doNotSell) { standin::Ads().SetDoNotSell(doNotSell); }

void AppLovinManager::OnUpdate(float dt) {
  const AppLovinSetting& setting = AppLovinSetting::Instance();
  // A negative timer is off, and crossing below zero fires one load. With frames of 0.4 the delay
  // of 1 runs 0.6, 0.2, -0.2: the load goes out on the third frame and the timer then stays off.
  if (m_RewardedReloadIn >= 0 && (m_RewardedReloadIn -= dt) < 0) standin::Ads().LoadRewardedAd(setting.RewardedVideoPlacement());
  if (m_InterstitialReloadIn >= 0 && (m_InterstitialReloadIn -= dt) < 0)
    standin::Ads().LoadInterstitial(setting.InterstitialPlacement());
}

// Both handlers capture this, so they must be removed before the object goes away.
void AppLovinManager::Unsubscribe() {
  standin::Ads().OnSdkInitialized.Remove(m_InitToken);
  standin::Ads().OnAdEvent.Remove(m_EventToken);
  m_InitToken = m_EventToken = 0;
  m_Subscribed = false;
}

void AppLovinManager::DisposeObject() {
  OnConnect.Clear();
  // Must come before Unsubscribe: HideBanner needs IsInitialized, which turns false once
  // m_Subscribed is cleared.
  HideBanner();
  m_IsAdsIgnore = false;
  Unsubscribe();
  SingletonSceneObject::DisposeObject();
}

void AppLovinManager::OnDestroy() {
  Unsubscribe();
  SingletonSceneObject::OnDestroy();
}
