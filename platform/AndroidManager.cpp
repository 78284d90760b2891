#include "platform/AndroidManager.h"

#include "host/Log.h"
#include "platform/FacebookManager.h"

void AndroidManager::Initialization() {
  standin::NativeBridge& bridge = standin::NativeBridge::Main();
  m_JavaObject = bridge.CurrentActivity();
  bridge.SetReceiver("AndroidManager", [](std::string_view method, const std::string& text) {
    if (!AndroidManager::HasInstance()) return;
    if (method == "ReceiveBooleanCallback") AndroidManager::Instance().ReceiveBooleanCallback(text);
    if (method == "ReceiveStringCallback") AndroidManager::Instance().ReceiveStringCallback(text);
  });
  bridge.SetReceiver("FacebookManager", [](std::string_view method, const std::string& text) {
    if (method == "OnPostResult" && FacebookManager::HasInstance()) FacebookManager::Instance().OnPostResult(text);
  });
  // The social SDK starts its native side on the activity and shares through the sharing plug-in.
  FacebookManager::SetNativeBridge([](std::string_view method, const std::vector<std::string>& args) {
    if (!AndroidManager::HasInstance()) return false;
    AndroidManager& self = AndroidManager::Instance();
    const standin::NativeArgs nativeArgs(args.begin(), args.end());
    return method == FacebookManager::kNATIVE_INIT ? self.CallMethod(method, nativeArgs) : self.CallAARMethod(method, nativeArgs);
  });
}

bool AndroidManager::Initialization(std::string_view pluginName, std::string_view className) {
  const std::string fullName = std::string(kPLUGIN_PACKAGE_PREFIX) + std::string(pluginName) + "." + std::string(className);
  // Loading a plug-in also works before the other Initialization has run, since the activity is
  // fetched here when it is not yet held.
  if (!m_JavaObject) m_JavaObject = standin::NativeBridge::Main().CurrentActivity();
  HostActivity = m_JavaObject;
  // Dropped before the lookup, so that after a failed load HasPlugin says false instead of still
  // reporting the previous plug-in.
  pluginObject.reset();
  pluginClass = standin::NativeBridge::Main().FindClass(fullName);
  if (!pluginClass) {
    host::log::Warn("native bridge: the plug-in {} is not present", fullName);
    return false;
  }
  std::string error;
  const std::optional<standin::NativeValue> instance = pluginClass->Invoke("Instance", {HostActivity}, &error);
  // An answer that is not an object becomes null here. Invoke may then have left no error text,
  // which is why the warning below has its own words for that case.
  if (instance) pluginObject = standin::NativeAs<std::shared_ptr<standin::NativeObject>>(*instance).value_or(nullptr);
  if (!pluginObject) {
    host::log::Warn("native bridge: {} gave no instance ({})", fullName, error.empty() ? "not an object" : error);
    return false;
  }
  return true;
}

bool AndroidManager::CallOn(const std::shared_ptr<standin::NativeObject>& target, std::string_view methodName,
                            const standin::NativeArgs& args) const {
  if (!target) {
    host::log::Warn("native bridge: {} called with nothing loaded to call it on", methodName);
    return false;
  }
  std::string error;
  if (target->Invoke(methodName, args, &error)) return true;
  host::log::Warn("native bridge: {}", error);
  return false;
}

bool AndroidManager::CallMethod(std::string_view methodName, const standin::NativeArgs& args) {
  return CallOn(m_JavaObject, methodName, args);
}

void AndroidManager::CallMethod(std::string_view methodName, BoolCallback callback) {
  // Stored before the call, so an answer given while the native method is still running finds it.
  // There is one slot for boolean answers: a new request replaces one that is still waiting.
  m_ResultBoolean = std::move(callback);
  if (CallMethod(methodName)) return;
  // The slot is emptied before the callback runs, so the callback may start another CallMethod
  // without its new entry being wiped. If native code already answered, the slot is empty and
  // nothing runs twice.
  if (BoolCallback answer = std::exchange(m_ResultBoolean, nullptr)) answer(false);
}

void AndroidManager::CallMethod(std::string_view methodName, standin::NativeValue arg, BoolCallback callback) {
  m_ResultBoolean = std::move(callback);
  if (CallMethod(methodName, {std::move(arg)})) return;
  if (BoolCallback answer = std::exchange(m_ResultBoolean, nullptr)) answer(false);
}

void AndroidManager::CallMethod(std::string_view methodName, TextCallback callback) {
  m_ResultString = std::move(callback);
  if (CallMethod(methodName)) return;
  if (TextCallback answer = std::exchange(m_ResultString, nullptr)) answer(std::string());
}

void AndroidManager::CallMethod(std::string_view methodName, standin::NativeValue arg, TextCallback callback) {
  m_ResultString = std::move(callback);
  if (CallMethod(methodName, {std::move(arg)})) return;
  if (TextCallback answer = std::exchange(m_ResultString, nullptr)) answer(std::string());
}

bool AndroidManager::CallAARMethod(std::string_view methodName, const standin::NativeArgs& args) {
  return CallOn(pluginObject, methodName, args);
}

void AndroidManager::ReceiveBooleanCallback(const std::string& result) {
  // One request takes one answer: a repeated or unrequested message finds the slot empty and is
  // ignored.
  if (BoolCallback answer = std::exchange(m_ResultBoolean, nullptr)) answer(result == "true");
}

void AndroidManager::ReceiveStringCallback(const std::string& result) {
  if (TextCallback answer = std::exchange(m_ResultString, nullptr)) answer(result);
}

bool AndroidManager::IsInstalled(std::string_view bundleID) const {
  return standin::NativeBridge::Main().HasLaunchIntent(bundleID);
}

void AndroidManager::RegistLocalPush(int uid, std::string_view title, std::string_view content, std::int64_t addSec) {
  // The id is widened so that both integers travel as 64-bit values. The result is not passed on,
  // so a failed call shows only as the warning from CallOn.
  CallMethod("RegistLocalPush", {std::int64_t{uid}, std::string(title), std::string(content), addSec});
}

void AndroidManager::UnregistLocalPush(int uid) { CallMethod("UnregistLocalPush", {std::int64_t{uid}}); }

void AndroidManager::DisposeObject() {
  // Waiting callbacks are dropped without being run, so callers get no failure value on disposal.
  m_ResultBoolean = nullptr;
  m_ResultString = nullptr;
  m_JavaObject.reset();
  HostActivity.reset();
  pluginClass.reset();
  pluginObject.reset();
  SingletonSceneObject::DisposeObject();
}
