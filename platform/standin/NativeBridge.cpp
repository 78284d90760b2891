#include "platform/standin/NativeBridge.h"

#include <algorithm>

#include "host/Device.h"
#include "host/Log.h"
#include "host/json/Json.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/NativeFakes.h"

namespace standin {

namespace {

struct NativeSettings {
  std::vector<std::string> installed_packages;
  std::map<std::string, std::string> permission_answers;
  std::vector<std::string> fake_plugins;
  std::string share_answer = "Success";
};
// A new field has to be listed here too, or Boost.Describe does not see it.
BOOST_DESCRIBE_STRUCT(NativeSettings, (), (installed_packages, permission_answers, fake_plugins, share_answer))

constexpr std::string_view kActivityClass = "com.mossgrove.glimmerhaven.MainActivity";

}  // namespace

std::optional<NativeValue> NativeObject::Invoke(std::string_view method, const NativeArgs& args, std::string* error) const {
  const auto found = m_Methods.find(method);
  if (found == m_Methods.end()) {
    if (error) *error = m_ClassName + " has no method " + std::string(method);
    return std::nullopt;
  }
  std::optional<NativeValue> answer = found->second(args);
  if (!answer && error) *error = m_ClassName + "." + std::string(method) + " raised a native exception";
  return answer;
}

NativeBridge& NativeBridge::Main() {
  static NativeBridge bridge;
  return bridge;
}

std::shared_ptr<NativeObject> NativeBridge::FindClass(std::string_view className) const {
  const auto found = m_Classes.find(className);
  return found == m_Classes.end() ? nullptr : found->second;
}

void NativeBridge::RegisterClass(std::shared_ptr<NativeObject> pluginClass) {
  if (!pluginClass) return;
  std::string name = pluginClass->ClassName();
  m_Classes[std::move(name)] = std::move(pluginClass);
}

bool NativeBridge::HasLaunchIntent(std::string_view packageId) const {
  if (m_Installed.contains(packageId)) return true;
  const std::vector<std::string> configured = PlatformSettings::Section<NativeSettings>("native").installed_packages;
  return std::find(configured.begin(), configured.end(), packageId) != configured.end();
}

NativePermissionAnswer NativeBridge::AnswerFor(const std::string& permission) {
  if (!m_ScriptedAnswers.empty()) {
    const NativePermissionAnswer answer = m_ScriptedAnswers.front();
    m_ScriptedAnswers.pop_front();
    return answer;
  }
  const NativeSettings settings = PlatformSettings::Section<NativeSettings>("native");
  const auto found = settings.permission_answers.find(permission);
  if (found == settings.permission_answers.end()) return NativePermissionAnswer::Denied;
  if (found->second == "granted") return NativePermissionAnswer::Granted;
  if (found->second == "denied_for_good") return NativePermissionAnswer::DeniedForGood;
  if (found->second != "denied")
    host::log::Warn(
        "platform settings, section \"native\", \"permission_answers\".\"{}\": '{}' is not granted, "
        "denied or denied_for_good; the dialog answers denied",
        permission, found->second);
  return NativePermissionAnswer::Denied;
}

void NativeBridge::RequestPermission(std::string permission, std::function<void(NativePermissionAnswer)> answer) {
  // Decided at request time, so scripted answers are used up in the order of the requests.
  const NativePermissionAnswer outcome = AnswerFor(permission);
  MainThreadQueue::Main().Post([permission = std::move(permission), outcome, answer = std::move(answer)] {
    // Recorded before the callback, so the grant is already in place when the callback runs.
    if (outcome == NativePermissionAnswer::Granted) host::Device::SetPermission(permission, true);
    if (answer) answer(outcome);
  });
}

void NativeBridge::SetReceiver(std::string objectName, Receiver receiver) {
  m_Receivers[std::move(objectName)] = std::move(receiver);
}

void NativeBridge::SendMessage(std::string objectName, std::string method, std::string text) {
  MainThreadQueue::Main().Post([this, objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
    const auto found = m_Receivers.find(objectName);
    if (found == m_Receivers.end() || !found->second) {
      host::log::Warn("native bridge: no scene object {} to receive {}", objectName, method);
      return;
    }
    found->second(method, text);
  });
}

void NativeBridge::Reset() {
  m_Activity = std::make_shared<NativeObject>(std::string(kActivityClass));
  m_Classes.clear();
  m_Installed.clear();
  m_ScriptedAnswers.clear();
  m_Receivers.clear();
  const NativeSettings settings = PlatformSettings::Section<NativeSettings>("native");
  // Comes after the clears, which would wipe what it puts into this bridge.
  InstallFakePlugins(*this, settings.fake_plugins, settings.share_answer);
}

}  // namespace standin
