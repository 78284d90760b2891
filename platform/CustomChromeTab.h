#pragma once
// Opens web pages in an in-app browser tab through the native tab plug-in, and in the system
// browser when the plug-in is missing or fails. Only http, https and mailto links open, either
// way; the system browser is started without a shell (host::Device::OpenLink).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "platform/standin/NativeBridge.h"

class CustomChromeTab : public Farlane::SingletonSceneObject<CustomChromeTab> {
 public:
  using ErrorCallback = std::function<void(const std::string&)>;

  static constexpr std::string_view PLUGIN_CLASS = "com.farlane.customchrometab.CustomChromeTabPlugin";
  static constexpr std::string_view DEFAULT_TOOLBAR_COLOR = "#3F51B5";
  static constexpr std::string_view kERROR_EMPTY_URL = "URL is null or empty";
  static constexpr std::string_view kERROR_NOT_OPENABLE = "only http, https and mailto links open";

  void OpenUrl(std::string_view url) { OpenUrl(url, DEFAULT_TOOLBAR_COLOR, true, true, nullptr); }
  void OpenUrl(std::string_view url, std::string_view toolbarColorHex) { OpenUrl(url, toolbarColorHex, true, true, nullptr); }
  void OpenUrl(std::string_view url, ErrorCallback onError) {
    OpenUrl(url, DEFAULT_TOOLBAR_COLOR, true, true, std::move(onError));
  }
  void OpenUrl(std::string_view url, std::string_view toolbarColorHex, bool showTitle, bool urlBarHidingEnabled,
               ErrorCallback onError);

  // Whether the plug-in can show a tab; false when it is missing or the call fails.
  bool IsSupported();
  // The plug-in's error report; runs the pending error callback once.
  void OnError(const std::string& message);

  void DisposeObject() override;
  // Forgets the loaded plug-in class (tests, a fresh process state).
  static void UnloadPlugin() { s_PluginClass.reset(); }

 private:
  static bool LoadPlugin();
  void OpenInSystemBrowser(std::string_view url);

  static inline std::shared_ptr<standin::NativeObject> s_PluginClass;
  ErrorCallback m_OnError;
};
