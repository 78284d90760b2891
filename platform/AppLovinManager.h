#pragma once
// The ad manager: rewarded videos that unlock a paid choice or grant a reward, an interstitial
// after an episode, and a banner during episodes, over the ads mediation SDK. A player who holds
// the advertisement waiver (item 342) sees no ads: banners and interstitials are skipped and
// rewarded videos succeed at once.
//
// Every ShowRewardedVideo ends in exactly one call of its callback (unless a second call
// replaces the pending one) and every ShowInterstitial in exactly one call of its close action.
// Starting the manager again, and the SDK reporting ready again, subscribe nothing twice.
#include <boost/describe.hpp>
#include <functional>
#include <string>

#include "framework/Event.h"
#include "framework/Singleton.h"
#include "platform/standin/AdsSdk.h"

// The ad identifiers, read once from the settings section "ads": the SDK key, the ad unit ids of
// both platforms (this build uses the Android ones; an empty unit switches that kind of ad off),
// the mediated network's app ids and the revenues (carried, never sent).
struct AppLovinSetting {
  std::string sdk_key;
  std::string aos_banner_placement;
  std::string aos_interstitial_placement;
  std::string aos_rewarded_video_placement;
  std::string ios_banner_placement;
  std::string ios_interstitial_placement;
  std::string ios_rewarded_video_placement;
  std::string admob_aos_app_id;
  std::string admob_ios_app_id;
  float rewarded_video_revenue = 0;
  float interstitial_revenue = 0;

  static const AppLovinSetting& Instance();
  // Reads the settings again (tests change them).
  static void Reload();

  const std::string& SdkKey() const { return sdk_key; }
  const std::string& BannerPlacement() const { return aos_banner_placement; }
  const std::string& InterstitialPlacement() const { return aos_interstitial_placement; }
  const std::string& RewardedVideoPlacement() const { return aos_rewarded_video_placement; }
  const std::string& AdmobAOSAppID() const { return admob_aos_app_id; }
  const std::string& AdmobIOSAppID() const { return admob_ios_app_id; }
  float RewardedVideoRevenue() const { return rewarded_video_revenue; }
  float InterstitialRevenue() const { return interstitial_revenue; }
};
BOOST_DESCRIBE_STRUCT(AppLovinSetting, (),
                      (sdk_key, aos_banner_placement, aos_interstitial_placement, aos_rewarded_video_placement,
                       ios_banner_placement, ios_interstitial_placement, ios_rewarded_video_placement, admob_aos_app_id,
                       admob_ios_app_id, rewarded_video_revenue, interstitial_revenue))

class AppLovinManager : public Farlane::SingletonSceneObject<AppLovinManager> {
 public:
  enum class kSTATE { None = 0, NotInit = 1, Failed = 2, FailedToDisplay = 3, Rewarded = 4, FreeRewarded = 5, Cancel = 6 };
  BOOST_DESCRIBE_NESTED_ENUM(kSTATE, None, NotInit, Failed, FailedToDisplay, Rewarded, FreeRewarded, Cancel)

  static constexpr const char* kRV_EVENT_NAME = "RV_Impression";
  static constexpr const char* kIS_EVENT_NAME = "IS_Impression";
  static constexpr float kRELOAD_DELAY_SEC = 1.f;

  // Busy (true) while an ad is being fetched or shown for a caller, idle (false) after.
  static inline Farlane::Event<bool> OnConnect;

  static bool IsNotRewardState(kSTATE state) { return state != kSTATE::Rewarded && state != kSTATE::FreeRewarded; }

  void Initialization();
  void ShowRewardedVideo(std::function<void(kSTATE)> rewardCallback);
  void ShowInterstitial(std::function<void()> closeCallback);
  void ShowBanner();
  void HideBanner();
  bool IsReadyInterstitialAd() const;
  void ShowDebugger();

  bool AdsIgnore() const { return m_IsAdsIgnore; }
  void SetAdsIgnore(bool ignore) { m_IsAdsIgnore = ignore; }
  bool IsShowBanner() const { return m_IsShowBanner; }
  bool IsInitialized() const;
  // The consent switches, passed to the SDK (before it starts, or at any time after).
  void SetHasUserConsent(bool consent);
  void SetDoNotSell(bool doNotSell);

  void OnUpdate(float dt) override;
  void DisposeObject() override;
  void OnDestroy() override;

 private:
  void OnSdkInitialized();
  void OnAdEvent(const standin::AdEvent& event);
  void OnRewardedEvent(const standin::AdEvent& event);
  void OnInterstitialEvent(const standin::AdEvent& event);
  void OnBannerEvent(const standin::AdEvent& event);
  void PlayRewarded();
  void EndRewarded(kSTATE state);
  void EndInterstitial();
  void LoadBanner();
  void Unsubscribe();

  std::function<void(kSTATE)> m_RewardedVideoCallback;
  std::function<void()> m_InterstitialCloseCallback;
  bool m_IsAdsIgnore = false;
  bool m_IsShowBanner = false;
  bool m_Started = false;
  bool m_Subscribed = false;
  bool m_RewardedShowing = false;
  bool m_InterstitialShowing = false;
  float m_RewardedReloadIn = -1;  // seconds to the next load; < 0: none due
  float m_InterstitialReloadIn = -1;
  Farlane::Event<>::Token m_InitToken = 0;
  Farlane::Event<const standin::AdEvent&>::Token m_EventToken = 0;
};
