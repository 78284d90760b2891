#pragma once
// The ads mediation SDK as the ad manager sees it: start with a key, consent flags, a banner, an
// interstitial and a rewarded video by ad unit, with their events. Every event reaches the
// subscribers on a later frame, on the main thread.
#include <string>

#include "framework/Event.h"

namespace standin {

enum class AdKind { Banner, Interstitial, Rewarded };
enum class AdEventType { Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, ReceivedReward };

struct AdEvent {
  AdKind kind = AdKind::Rewarded;
  AdEventType type = AdEventType::Loaded;
  std::string unit;
  int errorCode = 0;  // load and display failures: the SDK's code (204 no fill)
};

struct AdColor {
  float r = 0, g = 0, b = 0, a = 1;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  Farlane::Event<> OnSdkInitialized;
  Farlane::Event<const AdEvent&> OnAdEvent;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;

  // The banner is made hidden at the bottom centre of the screen and loads at once.
  virtual void CreateBanner(const std::string& unit, AdColor background) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;

  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit) = 0;

  virtual void ShowMediationDebugger() = 0;
};

// The SDK the game uses: the stand-in of this build.
AdsSdk& Ads();

}  // namespace standin
