/*
 * Forwards local-push calls to a native plug-in object fetched by class name. Initialization has
 * to come first, as it stores the activity and the plug-in instance that the later calls use.
 * Without an instance, CallPlugin drops those calls silently.
 */
#include "platform/LocalPushManager.h"

#include "host/Log.h"

void LocalPushManager::Initialization(std::string_view packageId) {
  m_PackageId = std::string(packageId);
  standin::NativeBridge& bridge = standin::NativeBridge::Main();
  m_Activity = bridge.CurrentActivity();
  // Cleared before the lookup, so a repeated call that finds no plug-in does not leave HasPlugin
  // true with the earlier object.
  m_PluginObject.reset();
  const std::shared_ptr<standin::NativeObject> pluginClass = bridge.FindClass(kPLUGIN_CLASS);
  if (!pluginClass) {
    host::log::Debug("local push: the plug-in {} is not present", kPLUGIN_CLASS);
    return;
  }
  std::string error;
  const std::optional<standin::NativeValue> instance = pluginClass->Invoke("Instance", {}, &error);
  // A value that is not an object becomes null here, so the check below handles it together with a
  // failed call.
  if (instance) m_PluginObject = standin::NativeAs<std::shared_ptr<standin::NativeObject>>(*instance).value_or(nullptr);
  if (!m_PluginObject) {
    host::log::Warn("local push: the plug-in gave no instance ({})", error.empty() ? "not an object" : error);
    return;
  }
  CallPlugin("Initialization", {m_PackageId});
}

void LocalPushManager::LocalPushSetting(std::string_view name, std::string_view text, int id, int seconds) {
  CallPlugin("LocalPushSetting", {m_Activity, std::string(name), std::string(text), std::int64_t{id}, std::int64_t{seconds}});
}

void LocalPushManager::LocalPushCancel(int id) { CallPlugin("LocalPushCancel", {m_Activity, std::int64_t{id}}); }

void LocalPushManager::CallPlugin(std::string_view method, standin::NativeArgs args) const {
  if (!m_PluginObject) return;
  std::string error;
  // A failed call ends as a log line; the public methods return nothing to tell the caller.
  if (!m_PluginObject->Invoke(method, args, &error)) host::log::Warn("local push: {}", error);
}

void LocalPushManager::DisposeObject() {
  m_Activity.reset();
  m_PluginObject.reset();
  SingletonSceneObject::DisposeObject();
}
