#pragma once
// The decisions of the settings screens that depend on nothing but their inputs: which push
// token to report when the settings close, which language toggle starts on, the content version
// the support mail names, and which store addresses the review may open.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/ServerData.h"
#include "framework/Language.h"

namespace SettingsRules {

// The languages the game is written in, in the order of the language pop-up's toggles.
inline constexpr std::array<Farlane::SystemLanguage, 4> kLANGUAGES{
    Farlane::SystemLanguage::Korean, Farlane::SystemLanguage::English, Farlane::SystemLanguage::Spanish,
    Farlane::SystemLanguage::Russian};

// The toggle that starts on: the current language's, the first one for any other language.
std::size_t LanguageToggleIndex(Farlane::SystemLanguage current);

// What to report as the push token when the settings close, nothing when the server already
// holds it. With push on the device's token is reported once it differs from the server's; with
// push off the server's token is taken away only while it still has one.
std::optional<std::string> PushTokenReport(bool push, std::string_view serverToken, std::string_view deviceToken);

// The content version that goes with this application version in the server data, 0 when the
// data has no row for it (or there is no server data).
int BundleVersionOf(const ServerData* serverData, int versionCode);

}  // namespace SettingsRules
