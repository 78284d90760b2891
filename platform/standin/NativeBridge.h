#pragma once
// The phone's own code as the game's bridges see it here: the host activity, plug-in classes
// found by their full name in a registry of compiled-in objects (never loaded by name from
// disk), installed apps and runtime permissions. The registry is empty and the activity has no
// methods by default, so every bridge call takes its failure path at once; tests register fake
// plug-ins and give the activity methods.
//
// Installed apps: the setting "native.installed_packages" (a list of package ids) plus those a
// test adds. Permission dialogs answer from "native.permission_answers" (permission name ->
// "granted", "denied" or "denied_for_good"; denied when unset) or the next of a scripted list.
// "native.fake_plugins" lists compiled-in pretend plug-ins to register (NativeFakes.h), so a
// tester can walk the paths that need native code.
//
// Native code answers a scene object by name with a method and a text ("ShareInstagram",
// "OnPostResult", "Success"); the manager behind that name listens for it. Messages arrive on
// a later frame, through the main-thread queue.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace standin {

class NativeObject;
using NativeValue = std::variant<std::monostate, bool, std::int64_t, std::string, std::shared_ptr<NativeObject>>;
using NativeArgs = std::vector<NativeValue>;

// A native object or class: methods by name. A method answers nullopt when it raises a native
// exception.
class NativeObject {
 public:
  using Method = std::function<std::optional<NativeValue>(const NativeArgs&)>;

  explicit NativeObject(std::string className) : m_ClassName(std::move(className)) {}

  void Define(std::string name, Method method) { m_Methods[std::move(name)] = std::move(method); }
  // The method's answer; nullopt, with `error` set, when there is no such method or it raised.
  std::optional<NativeValue> Invoke(std::string_view method, const NativeArgs& args, std::string* error) const;
  const std::string& ClassName() const { return m_ClassName; }

 private:
  std::string m_ClassName;
  std::map<std::string, Method, std::less<>> m_Methods;
};

enum class NativePermissionAnswer { Granted, Denied, DeniedForGood };

class NativeBridge {
 public:
  static NativeBridge& Main();

  // The host's current activity: always there.
  const std::shared_ptr<NativeObject>& CurrentActivity() const { return m_Activity; }
  // A plug-in class by its full name; nullptr when none is registered under it.
  std::shared_ptr<NativeObject> FindClass(std::string_view className) const;
  void RegisterClass(std::shared_ptr<NativeObject> pluginClass);

  // Whether the package manager has a launch intent for the package.
  bool HasLaunchIntent(std::string_view packageId) const;
  void AddInstalledPackage(std::string packageId) { m_Installed.insert(std::move(packageId)); }

  // Shows the permission dialog; the answer comes on a later frame, and a granted one is kept
  // as the platform's permission.
  void RequestPermission(std::string permission, std::function<void(NativePermissionAnswer)> answer);
  void ScriptPermissionAnswers(std::deque<NativePermissionAnswer> answers) { m_ScriptedAnswers = std::move(answers); }

  using Receiver = std::function<void(std::string_view method, const std::string& text)>;
  void SetReceiver(std::string objectName, Receiver receiver);
  void SendMessage(std::string objectName, std::string method, std::string text);

  // Back to a bare activity and the registry of the settings' fake plug-ins (none by default),
  // with no receivers (tests, a fresh process state).
  void Reset();

 private:
  NativeBridge() { Reset(); }
  NativePermissionAnswer AnswerFor(const std::string& permission);

  std::shared_ptr<NativeObject> m_Activity;
  std::map<std::string, std::shared_ptr<NativeObject>, std::less<>> m_Classes;
  std::set<std::string, std::less<>> m_Installed;
  std::deque<NativePermissionAnswer> m_ScriptedAnswers;
  std::map<std::string, Receiver, std::less<>> m_Receivers;
};

// A native answer read as the type the caller expects; nullopt when it has another type.
template <class T>
std::optional<T> NativeAs(const NativeValue& value) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  return std::nullopt;
}

}  // namespace standin
