#pragma once
// The ads SDK of this build: a full-screen "Test advertisement" with a countdown, a close button
// and a click on its body, and a "Test banner" strip at the bottom of the screen, raising the
// SDK's events in their real order (displayed, reward received at the end of the countdown,
// hidden on close; a close before the end gives only hidden).
//
// Settings, section "ads": "init_latency_s", "load_latency_s", "rewarded_duration_s",
// "interstitial_skip_s", "fill" ("fill", "no_fill" or "fail_display": what every load gives),
// "scripted_fills" (the outcomes of the next loads, in order, before "fill"), and
// "raise_focus_events" (a full-screen ad takes the game's focus while it shows, as on a phone).
// The consent flags are kept in "ads_consent.json" of the persistent folder, as the SDK keeps
// them across runs, and shown on the advertisement.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "host/SceneObject.h"
#include "platform/standin/AdsSdk.h"

namespace standin {

struct AdsStandInSettings {
  double init_latency_s = 0.2;
  double load_latency_s = 0.5;
  double rewarded_duration_s = 5;
  double interstitial_skip_s = 3;
  std::string fill = "fill";
  std::vector<std::string> scripted_fills;
  bool raise_focus_events = true;
};
BOOST_DESCRIBE_STRUCT(AdsStandInSettings, (),
                      (init_latency_s, load_latency_s, rewarded_duration_s, interstitial_skip_s, fill, scripted_fills,
                       raise_focus_events))

class AdsStandIn final : public AdsSdk {
 public:
  static constexpr const char* kFULL_SCREEN_TEMPLATE = "Prefabs/UI/Platform/AdsFullScreen";
  static constexpr const char* kBANNER_TEMPLATE = "Prefabs/UI/Platform/AdsBanner";
  static constexpr const char* kDEBUGGER_TEMPLATE = "Prefabs/UI/Platform/AdsDebugger";

  static AdsStandIn& Main();

  void SetSdkKey(const std::string& key) override { m_SdkKey = key; }
  void InitializeSdk() override;
  bool IsInitialized() const override { return m_Initialized; }
  void SetHasUserConsent(bool consent) override;
  void SetDoNotSell(bool doNotSell) override;

  void CreateBanner(const std::string& unit, AdColor background) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;

  void LoadInterstitial(const std::string& unit) override { Load(AdKind::Interstitial, unit); }
  bool IsInterstitialReady(const std::string& unit) const override { return IsReady(AdKind::Interstitial, unit); }
  void ShowInterstitial(const std::string& unit) override { ShowFullScreen(AdKind::Interstitial, unit); }

  void LoadRewardedAd(const std::string& unit) override { Load(AdKind::Rewarded, unit); }
  bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(AdKind::Rewarded, unit); }
  void ShowRewardedAd(const std::string& unit) override { ShowFullScreen(AdKind::Rewarded, unit); }

  void ShowMediationDebugger() override;

  // What the player does on the advertisement (its buttons call these; so do tests).
  void PressClose();
  void PressBody();
  void PressBanner();

  bool IsShowingFullScreen() const { return m_FullScreen != nullptr; }
  bool IsBannerVisible() const;
  host::SceneObject* FullScreen() const { return m_FullScreen; }
  host::SceneObject* Banner() const { return m_Banner; }
  // How often the game asked for an ad of this unit to be loaded or made (a banner), whether or
  // not a load was already running.
  int LoadRequests(const std::string& unit) const;
  bool HasUserConsent() const { return m_Consent; }
  bool DoNotSell() const { return m_DoNotSell; }

  // The outcomes of the next loads ("fill", "no_fill", "fail_display"), before the setting.
  void ScriptFills(std::vector<std::string> outcomes);
  // Forgets the SDK's state, its subscribers and its screens (tests; a new world) and reads the
  // settings again.
  void Reset();

 private:
  struct Unit {
    AdKind kind = AdKind::Rewarded;
    bool loading = false;
    bool ready = false;
    bool failsDisplay = false;
  };
  enum class Fill { Fill, NoFill, FailDisplay };

  AdsStandIn() { Reset(); }
  void Load(AdKind kind, const std::string& unit);
  bool IsReady(AdKind kind, const std::string& unit) const;
  void ShowFullScreen(AdKind kind, const std::string& unit);
  void Raise(AdKind kind, AdEventType type, const std::string& unit, int errorCode = 0);
  void RaiseLater(AdKind kind, AdEventType type, const std::string& unit, int errorCode = 0);
  Fill NextFill();
  void RunCountdown(double total);
  void ShowConsent(host::SceneObject* overlay) const;
  void SaveConsent() const;

  AdsStandInSettings m_Settings;
  std::deque<std::string> m_ScriptedFills;
  std::string m_SdkKey;
  bool m_Initializing = false;
  bool m_Initialized = false;
  bool m_Consent = true;
  bool m_DoNotSell = false;
  std::map<std::string, Unit> m_Units;
  std::map<std::string, int> m_LoadRequests;
  host::SceneObject* m_FullScreen = nullptr;
  AdKind m_FullScreenKind = AdKind::Rewarded;
  std::string m_FullScreenUnit;
  int m_Showing = 0;  // counts shows, so a countdown of a closed ad stops
  host::SceneObject* m_Banner = nullptr;
  std::string m_BannerUnit;
  bool m_BannerWanted = false;
};

}  // namespace standin
