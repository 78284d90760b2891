#include "platform/CustomChromeTab.h"

#include "host/Device.h"
#include "host/Log.h"

bool CustomChromeTab::LoadPlugin() {
  // Only a found class is kept; after a failed lookup the next call searches again.
  if (!s_PluginClass) s_PluginClass = standin::NativeBridge::Main().FindClass(PLUGIN_CLASS);
  return s_PluginClass != nullptr;
}

void CustomChromeTab::OpenUrl(std::string_view url, std::string_view toolbarColorHex, bool showTitle, bool urlBarHidingEnabled,
                              ErrorCallback onError) {
  if (url.empty()) {
    if (onError) onError(std::string(kERROR_EMPTY_URL));
    return;
  }
  m_OnError = std::move(onError);
  // Links come from server data and content: the tab gets only what the system browser would open.
  if (!host::Device::IsOpenableLink(url)) {
    host::log::Warn("browser tab: the link '{}' is refused (only http, https and mailto links open)", url);
    OnError(std::string(kERROR_NOT_OPENABLE));
    return;
  }
  if (!LoadPlugin()) {
    OpenInSystemBrowser(url);
    return;
  }
  standin::NativeBridge::Main().SetReceiver("CustomChromeTab", [](std::string_view method, const std::string& text) {
    if (method == "OnError" && CustomChromeTab::HasInstance()) CustomChromeTab::Instance().OnError(text);
  });
  std::string error;
  if (!s_PluginClass->Invoke("openUrl", {std::string(url), std::string(toolbarColorHex), showTitle, urlBarHidingEnabled},
                             &error)) {
    host::log::Warn("browser tab: {}; opening the system browser", error);
    OpenInSystemBrowser(url);
  }
}

void CustomChromeTab::OpenInSystemBrowser(std::string_view url) {
  if (host::Device::OpenLink(url)) return;
  host::log::Warn("browser tab: the system browser did not open '{}'", url);
  OnError("the system browser could not be started");
}

bool CustomChromeTab::IsSupported() {
  if (!LoadPlugin()) return false;
  std::string error;
  const std::optional<standin::NativeValue> answer = s_PluginClass->Invoke("isCustomTabsSupported", {}, &error);
  if (!answer) host::log::Warn("browser tab: {}", error);
  // A failed call and an answer that is not a boolean both count as unsupported.
  return answer && standin::NativeAs<bool>(*answer).value_or(false);
}

void CustomChromeTab::OnError(const std::string& message) {
  if (ErrorCallback callback = std::exchange(m_OnError, nullptr)) callback(message);
}

void CustomChromeTab::DisposeObject() {
  m_OnError = nullptr;
  SingletonSceneObject::DisposeObject();
}
