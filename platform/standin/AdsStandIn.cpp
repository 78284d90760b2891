#include "platform/standin/AdsStandIn.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include <boost/json.hpp>

#include "host/Files.h"
#include "host/Log.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AdsOverlay.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/ServiceReport.h"
#include "ui/Rect.h"

namespace standin {

namespace {

constexpr const char* kConsentFile = "ads_consent.json";
constexpr int kNoFillCode = 204;
// Reported for a load or a banner requested before the SDK has finished starting.
constexpr int kNotInitializedCode = -5601;
// Reported for each display failure: no ready ad, another ad on screen, an outcome of
// "fail_display", or a template that cannot be made.
constexpr int kNotReadyCode = -5602;

const char* KindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

std::filesystem::path ConsentPath() {
  const std::filesystem::path& dir = host::Files::PersistentDir();
  return dir.empty() ? std::filesystem::path() : dir / kConsentFile;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

AdsSdk& Ads() { return AdsStandIn::Main(); }

AdsStandIn& AdsStandIn::Main() {
  static AdsStandIn sdk;
  return sdk;
}

// Also runs from the constructor, so the settings and the saved consent are in place before first
// use. Subscribers are dropped, so the game must subscribe again afterwards.
void AdsStandIn::Reset() {
  OnSdkInitialized.Clear();
  OnAdEvent.Clear();
  m_Settings = PlatformSettings::Section<AdsStandInSettings>("ads");
  m_ScriptedFills.assign(m_Settings.scripted_fills.begin(), m_Settings.scripted_fills.end());
  m_SdkKey.clear();
  m_Initializing = m_Initialized = false;
  m_Units.clear();
  m_LoadRequests.clear();
  // The screens belonged to the world that is gone; they are not touched.
  m_FullScreen = nullptr;
  m_Banner = nullptr;
  m_BannerUnit.clear();
  m_BannerWanted = false;
  // A countdown still queued from before compares its number with this one and stops.
  ++m_Showing;
  // Defaults for a first run or an unreadable file; the values saved in the file replace them
  // below.
  m_Consent = true;
  m_DoNotSell = false;
  const std::filesystem::path path = ConsentPath();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  std::string error;
  const std::optional<std::string> text = host::Files::ReadFile(path, &error);
  std::optional<boost::json::value> saved = text ? host::ParseJson(*text, &error) : std::nullopt;
  if (!saved || !saved->is_object()) {
    host::log::Warn("ads stand-in: {} is unreadable ({}); consent starts afresh", path.string(), error);
    return;
  }
  // A missing flag or one that is not a boolean keeps its default, independently of the other
  // flag.
  if (const auto* v = saved->as_object().if_contains("consent"); v && v->is_bool()) m_Consent = v->as_bool();
  if (const auto* v = saved->as_object().if_contains("do_not_sell"); v && v->is_bool()) m_DoNotSell = v->as_bool();
}

void AdsStandIn::ScriptFills(std::vector<std::string> outcomes) { m_ScriptedFills.assign(outcomes.begin(), outcomes.end()); }

void AdsStandIn::InitializeSdk() {
  // The second flag covers the wait of init_latency_s: without it, a repeated call in that time
  // would raise OnSdkInitialized twice.
  if (m_Initialized || m_Initializing) return;
  if (m_SdkKey.empty()) {
    host::log::Error("ads stand-in: no SDK key is set (settings \"ads\".\"sdk_key\"); the SDK stays off");
    return;
  }
  m_Initializing = true;
  overlay::After(m_Settings.init_latency_s, [this] {
    m_Initializing = false;
    m_Initialized = true;
    OnSdkInitialized.Raise();
  });
}

void AdsStandIn::SetHasUserConsent(bool consent) {
  m_Consent = consent;
  SaveConsent();
  // Refreshes the line on an advertisement that is already open; with none open this does nothing.
  ShowConsent(m_FullScreen);
}

void AdsStandIn::SetDoNotSell(bool doNotSell) {
  m_DoNotSell = doNotSell;
  SaveConsent();
  ShowConsent(m_FullScreen);
}

void AdsStandIn::SaveConsent() const {
  const std::filesystem::path path = ConsentPath();
  if (path.empty()) return;
  std::string error;
  const std::string text = boost::json::serialize(boost::json::object{{"consent", m_Consent}, {"do_not_sell", m_DoNotSell}});
  if (!host::Files::WriteFileAtomic(path, text, &error)) host::log::Warn("ads stand-in: consent not saved: {}", error);
}

void AdsStandIn::ShowConsent(host::SceneObject* screen) const {
  if (!screen) return;
  overlay::SetText(screen, "Consent",
                   fmt::format("Personalised ads: {}   ·   Do not sell: {}", YesNo(m_Consent), YesNo(m_DoNotSell)));
}

// Called when a load finishes, not when it is requested, so a refused or repeated request uses up
// no scripted outcome. With "no_fill" scripted and "fill" in the settings, the first load fails
// and the second one fills.
AdsStandIn::Fill AdsStandIn::NextFill() {
  std::string outcome = m_Settings.fill;
  if (!m_ScriptedFills.empty()) {
    outcome = m_ScriptedFills.front();
    m_ScriptedFills.pop_front();
  }
  if (outcome == "no_fill") return Fill::NoFill;
  if (outcome == "fail_display") return Fill::FailDisplay;
  if (outcome != "fill") host::log::Warn("ads stand-in: unknown fill outcome \"{}\"; the ad fills", outcome);
  return Fill::Fill;
}

void AdsStandIn::Raise(AdKind kind, AdEventType type, const std::string& unit, int errorCode) {
  OnAdEvent.Raise(AdEvent{kind, type, unit, errorCode});
}

// Keeps events out of the game's own call, so a subscriber is not entered while the caller is
// still running. The unit is copied into the task, since the argument may refer to
// m_FullScreenUnit, which the next ad overwrites.
void AdsStandIn::RaiseLater(AdKind kind, AdEventType type, const std::string& unit, int errorCode) {
  MainThreadQueue::Main().Post([this, kind, type, unit, errorCode] { Raise(kind, type, unit, errorCode); });
}

int AdsStandIn::LoadRequests(const std::string& unit) const {
  // Uses find because indexing would add an entry, which a const map does not allow; a unit never
  // asked for gives 0.
  const auto it = m_LoadRequests.find(unit);
  return it == m_LoadRequests.end() ? 0 : it->second;
}

void AdsStandIn::Load(AdKind kind, const std::string& unit) {
  // Counted before the checks, so refused and repeated requests are included.
  ++m_LoadRequests[unit];
  if (!m_Initialized) {
    RaiseLater(kind, AdEventType::LoadFailed, unit, kNotInitializedCode);
    return;
  }
  Unit& state = m_Units[unit];
  state.kind = kind;
  // A load while one runs or an ad waits changes nothing, as the SDK keeps one ad per unit.
  if (state.loading || state.ready) return;
  state.loading = true;
  overlay::After(m_Settings.load_latency_s, [this, kind, unit] {
    // Looked up again by name: Reset may have cleared the map during the delay, and a reference
    // kept from before would dangle.
    Unit& done = m_Units[unit];
    done.loading = false;
    const Fill fill = NextFill();
    if (fill == Fill::NoFill) {
      Raise(kind, AdEventType::LoadFailed, unit, kNoFillCode);
      // The unit is now neither loading nor ready, so a new Load can start.
      return;
    }
    done.ready = true;
    // Such an ad still loads and reports ready; the failure appears only when it is shown.
    done.failsDisplay = fill == Fill::FailDisplay;
    Raise(kind, AdEventType::Loaded, unit);
  });
}

bool AdsStandIn::IsReady(AdKind kind, const std::string& unit) const {
  const auto it = m_Units.find(unit);
  return it != m_Units.end() && it->second.kind == kind && it->second.ready;
}

void AdsStandIn::ShowFullScreen(AdKind kind, const std::string& unit) {
  auto it = m_Units.find(unit);
  // The ad must exist, be of the requested kind and be loaded, and no other full-screen ad may be
  // open.
  if (it == m_Units.end() || it->second.kind != kind || !it->second.ready || m_FullScreen) {
    RaiseLater(kind, AdEventType::DisplayFailed, unit, kNotReadyCode);
    return;
  }
  // The ad is used up before the display is attempted, so after a failed display the game has to
  // load again.
  it->second.ready = false;
  if (it->second.failsDisplay) {
    RaiseLater(kind, AdEventType::DisplayFailed, unit, kNotReadyCode);
    return;
  }
  m_FullScreen = overlay::Show(kFULL_SCREEN_TEMPLATE);
  if (!m_FullScreen) {
    RaiseLater(kind, AdEventType::DisplayFailed, unit, kNotReadyCode);
    return;
  }
  // Set before RunCountdown, which reads the kind, and kept after closing for the Hidden event.
  m_FullScreenKind = kind;
  m_FullScreenUnit = unit;
  overlay::SetText(m_FullScreen, "Kind", kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial");
  overlay::SetText(m_FullScreen, "Unit", "Ad unit " + unit);
  ShowConsent(m_FullScreen);
  overlay::OnClick(m_FullScreen, "Body", [this] { PressBody(); });
  overlay::OnClick(m_FullScreen, "Close", [this] { PressClose(); });
  if (m_Settings.raise_focus_events) overlay::RaiseFocus(false);
  // Posted before the countdown posts its first step, so Displayed is requested ahead of the
  // reward even when the duration is 0.
  RaiseLater(kind, AdEventType::Displayed, unit);
  RunCountdown(kind == AdKind::Rewarded ? m_Settings.rewarded_duration_s : m_Settings.interstitial_skip_s);
}

void AdsStandIn::RunCountdown(double total) {
  const int show = ++m_Showing;
  const bool rewarded = m_FullScreenKind == AdKind::Rewarded;
  overlay::SetActive(m_FullScreen, "Close", rewarded || total <= 0);
  auto remaining = std::make_shared<double>(total);
  auto update = [this, rewarded](double left) {
    if (left > 0)
      overlay::SetText(m_FullScreen, "Countdown",
                       fmt::format("{} {} s", rewarded ? "Reward in" : "You can skip in", static_cast<int>(std::ceil(left))));
    else
      // A rewarded view is earned once the ads service told the game's server (below): closing
      // before that would lose it, so the text does not say so yet.
      overlay::SetText(m_FullScreen, "Countdown", rewarded ? "Confirming the reward..." : "Close the advertisement");
  };
  update(total);
  overlay::EachFrame([this, show, rewarded, remaining, update](double dt) {
    if (show != m_Showing || !m_FullScreen) return true;  // closed, or another ad
    *remaining -= dt;
    update(*remaining);
    if (*remaining > 0) return false;
    if (rewarded)
      // The reward is given once the ads service told the game's server about the view.
      ReportRewardedView(m_FullScreenUnit, [this, show, unit = m_FullScreenUnit] {
        if (show != m_Showing) return;
        overlay::SetText(m_FullScreen, "Countdown", "Reward earned: close the advertisement");
        Raise(AdKind::Rewarded, AdEventType::ReceivedReward, unit);
      });
    else
      overlay::SetActive(m_FullScreen, "Close", true);
    return true;
  });
}

void AdsStandIn::PressClose() {
  if (!m_FullScreen) return;
  // This nulls m_FullScreen, so a second press returns above and Hidden is raised once per ad.
  overlay::Close(m_FullScreen);
  // Ends the countdown: after an early close its next step stops before it can raise the reward.
  ++m_Showing;
  // Focus goes back to the game before the queued Hidden event arrives.
  if (m_Settings.raise_focus_events) overlay::RaiseFocus(true);
  RaiseLater(m_FullScreenKind, AdEventType::Hidden, m_FullScreenUnit);
}

void AdsStandIn::PressBody() {
  if (m_FullScreen) RaiseLater(m_FullScreenKind, AdEventType::Clicked, m_FullScreenUnit);
}

void AdsStandIn::CreateBanner(const std::string& unit, AdColor background) {
  ++m_LoadRequests[unit];
  if (!m_Initialized) {
    RaiseLater(AdKind::Banner, AdEventType::LoadFailed, unit, kNotInitializedCode);
    return;
  }
  // Asking again for the same unit keeps the existing strip and its load; another unit closes the
  // old banner first.
  if (m_Banner && m_BannerUnit == unit) return;
  overlay::Close(m_Banner);
  m_Banner = overlay::Show(kBANNER_TEMPLATE);
  if (!m_Banner) return;
  m_BannerUnit = unit;
  // Only the strip is hidden, not the whole template, so ShowBanner and HideBanner can switch it
  // by path.
  overlay::SetActive(m_Banner, "Strip", false);
  if (host::SceneObject* strip = m_Banner->Find("Strip"))
    if (auto* back = strip->GetComponent<ui::Rect>()) back->SetColor({background.r, background.g, background.b, background.a});
  overlay::OnClick(m_Banner, "Strip", [this] { PressBanner(); });
  Unit& state = m_Units[unit];
  state.kind = AdKind::Banner;
  state.loading = true;
  overlay::After(m_Settings.load_latency_s, [this, unit] {
    Unit& done = m_Units[unit];
    done.loading = false;
    // A banner has no separate display step, so "fail_display" counts as loaded here.
    if (NextFill() == Fill::NoFill) {
      Raise(AdKind::Banner, AdEventType::LoadFailed, unit, kNoFillCode);
      return;
    }
    done.ready = true;
    Raise(AdKind::Banner, AdEventType::Loaded, unit);
  });
}

void AdsStandIn::ShowBanner(const std::string& unit) {
  // Calls for a unit other than the current banner's are ignored.
  if (unit != m_BannerUnit) return;
  m_BannerWanted = true;
  overlay::SetActive(m_Banner, "Strip", true);
}

void AdsStandIn::HideBanner(const std::string& unit) {
  if (unit != m_BannerUnit) return;
  m_BannerWanted = false;
  overlay::SetActive(m_Banner, "Strip", false);
}

bool AdsStandIn::IsBannerVisible() const {
  const host::SceneObject* strip = m_Banner ? m_Banner->Find("Strip") : nullptr;
  // Checks the whole hierarchy, so a strip under an inactive parent counts as hidden and its
  // clicks are dropped.
  return strip && strip->activeInHierarchy();
}

void AdsStandIn::PressBanner() {
  if (IsBannerVisible()) RaiseLater(AdKind::Banner, AdEventType::Clicked, m_BannerUnit);
}

void AdsStandIn::ShowMediationDebugger() {
  if (!m_Initialized) return;
  host::SceneObject* screen = overlay::Show(kDEBUGGER_TEMPLATE);
  if (!screen) return;
  std::string units;
  for (const auto& [unit, state] : m_Units)
    units += fmt::format("{} {}: {}\n", KindName(state.kind), unit, state.ready ? "ready" : state.loading ? "loading" : "empty");
  overlay::SetText(screen, "Text",
                   fmt::format("SDK initialised: yes\nPersonalised ads: {}\nDo not sell: {}\n{}", YesNo(m_Consent),
                               YesNo(m_DoNotSell), units));
  overlay::OnClick(screen, "Close", [screen] {
    host::SceneObject* closing = screen;
    overlay::Close(closing);
  });
}

}  // namespace standin
