#include "platform/standin/NativeFakes.h"

#include <filesystem>

#include "framework/TimeExtension.h"
#include "host/Device.h"
#include "host/Log.h"
#include "platform/standin/NativeBridge.h"
#include "platform/standin/NotificationCentre.h"

namespace standin {

namespace {

using Method = NativeObject::Method;

std::string TextArg(const NativeArgs& args, std::size_t at) {
  return at < args.size() ? NativeAs<std::string>(args[at]).value_or("") : std::string();
}
// A bool counts as another type here, so true reads as 0, not 1.
std::int64_t IntArg(const NativeArgs& args, std::size_t at) {
  return at < args.size() ? NativeAs<std::int64_t>(args[at]).value_or(0) : 0;
}

// A share that reports to `receiver` once it has seen the picture file at `pathAt`.
Method Share(NativeBridge& bridge, std::string receiver, std::size_t pathAt, std::string answer) {
  return [&bridge, receiver = std::move(receiver), pathAt,
          answer = std::move(answer)](const NativeArgs& args) -> std::optional<NativeValue> {
    std::error_code ec;
    const std::string path = TextArg(args, pathAt);
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;  // as the app would throw
    host::log::Info("native fake: {} shares {}", receiver, path);
    bridge.SendMessage(receiver, "OnPostResult", answer);
    return NativeValue{};
  };
}

Method Nothing() {
  return [](const NativeArgs&) -> std::optional<NativeValue> { return NativeValue{}; };
}

// The lambda shares ownership of the instance, so it lives as long as the class does, and repeated
// "Instance" calls give the same object.
std::shared_ptr<NativeObject> WithInstance(std::string className, std::shared_ptr<NativeObject> instance) {
  auto pluginClass = std::make_shared<NativeObject>(std::move(className));
  pluginClass->Define("Instance", [instance](const NativeArgs&) -> std::optional<NativeValue> { return instance; });
  return pluginClass;
}

// Must stay on the scale of LocalNotification::FIRE_TIME, because a delay in ms is added to it.
std::int64_t LocalNowMs() { return Farlane::TimeExtension::ParseToLocalEpoch(Farlane::DateTime::Now()); }

}  // namespace

void InstallFakePlugins(NativeBridge& bridge, const std::vector<std::string>& names, const std::string& shareAnswer) {
  for (const std::string& name : names) {
    if (name == "com.mossgrove.instagramplugin.Plugin") {
      auto plugin = std::make_shared<NativeObject>(name);
      plugin->Define("ShareWithInstagram", Share(bridge, "ShareInstagram", 1, shareAnswer));
      bridge.RegisterClass(plugin);
    } else if (name == "com.quillbird.sharefacebook.Sharing") {
      auto instance = std::make_shared<NativeObject>(name + " instance");
      instance->Define("ShareWithFacebook", Share(bridge, "FacebookManager", 0, shareAnswer));
      bridge.RegisterClass(WithInstance(name, instance));
    } else if (name == "com.farlane.customchrometab.CustomChromeTabPlugin") {
      auto plugin = std::make_shared<NativeObject>(name);
      plugin->Define("openUrl", [](const NativeArgs& args) -> std::optional<NativeValue> {
        if (!host::Device::OpenLink(TextArg(args, 0))) return std::nullopt;
        return NativeValue{};
      });
      plugin->Define("isCustomTabsSupported", [](const NativeArgs&) -> std::optional<NativeValue> { return true; });
      bridge.RegisterClass(plugin);
    } else if (name == "com.quillbird.localpushplugin.LocalPush") {
      auto instance = std::make_shared<NativeObject>(name + " instance");
      instance->Define("Initialization", Nothing());
      instance->Define("LocalPushSetting", [](const NativeArgs& args) -> std::optional<NativeValue> {
        NotificationCentre::Main().Schedule(
            {static_cast<int>(IntArg(args, 3)), TextArg(args, 1), TextArg(args, 2), LocalNowMs() + IntArg(args, 4) * 1000});
        return NativeValue{};
      });
      instance->Define("LocalPushCancel", [](const NativeArgs& args) -> std::optional<NativeValue> {
        NotificationCentre::Main().Cancel(static_cast<int>(IntArg(args, 1)));
        return NativeValue{};
      });
      bridge.RegisterClass(WithInstance(name, instance));
    } else if (name == "activity") {
      for (const char* method : {"InitFacebook", "RegistLocalPush", "UnregistLocalPush"})
        bridge.CurrentActivity()->Define(method, Nothing());
    } else {
      host::log::Warn("platform settings, section \"native\", \"fake_plugins\": no fake plug-in '{}'; skipped", name);
    }
  }
}

}  // namespace standin
