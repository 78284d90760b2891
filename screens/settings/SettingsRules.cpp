#include "screens/settings/SettingsRules.h"

#include <algorithm>

namespace SettingsRules {

std::size_t LanguageToggleIndex(Farlane::SystemLanguage current) {
  const auto it = std::find(kLANGUAGES.begin(), kLANGUAGES.end(), current);
  return it == kLANGUAGES.end() ? 0 : static_cast<std::size_t>(it - kLANGUAGES.begin());
}

std::optional<std::string> PushTokenReport(bool push, std::string_view serverToken, std::string_view deviceToken) {
  if (!push) {
    if (serverToken.empty()) return std::nullopt;
    return std::string();
  }
  if (deviceToken.empty() || deviceToken == serverToken) return std::nullopt;
  return std::string(deviceToken);
}

int BundleVersionOf(const ServerData* serverData, int versionCode) {
  if (!serverData) return 0;
  for (const VERSION_DATA& row : serverData->PLATFORM_DATA.VERSION)
    if (row.VERSION_CODE == versionCode) return row.BUNDLE_VERSION;
  return 0;
}

}  // namespace SettingsRules
