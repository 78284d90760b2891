#pragma once
// The bridge to the phone's own code: the host activity, one loaded plug-in object, and calls
// that answer through text callbacks from native code. Every call is guarded: a missing plug-in,
// a missing method or a native exception never stops the game, and a call that waits for an
// answer gets its failure value (false, or an empty text) at once when the call cannot be made.
// Native code here is the registry of platform/standin/NativeBridge.h (empty by default).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "platform/standin/NativeBridge.h"

class AndroidManager : public Farlane::SingletonSceneObject<AndroidManager> {
 public:
  using BoolCallback = std::function<void(bool)>;
  using TextCallback = std::function<void(const std::string&)>;

  static constexpr std::string_view kPLUGIN_PACKAGE_PREFIX = "com.quillbird.";

  // Takes the host's current activity and becomes the social SDK's native bridge.
  void Initialization();
  bool IsInitialized() const { return m_JavaObject != nullptr; }
  // Loads "com.quillbird.<pluginName>.<className>" and keeps the object its static "Instance"
  // gives for the activity. False when it cannot.
  bool Initialization(std::string_view pluginName, std::string_view className);
  bool HasPlugin() const { return pluginObject != nullptr; }

  // Methods of the activity. The forms without a callback say whether the call was made.
  bool CallMethod(std::string_view methodName, const standin::NativeArgs& args = {});
  void CallMethod(std::string_view methodName, BoolCallback callback);
  void CallMethod(std::string_view methodName, standin::NativeValue arg, BoolCallback callback);
  void CallMethod(std::string_view methodName, TextCallback callback);
  void CallMethod(std::string_view methodName, standin::NativeValue arg, TextCallback callback);
  // A method of the loaded plug-in object; false when it could not be called, so a flow that
  // waits for the plug-in's answer can answer its failure at once.
  bool CallAARMethod(std::string_view methodName, const standin::NativeArgs& args);

  // Native code's answers. Only the exact text "true" is true.
  void ReceiveBooleanCallback(const std::string& result);
  void ReceiveStringCallback(const std::string& result);

  bool IsInstalled(std::string_view bundleID) const;

  void RegistLocalPush(int uid, std::string_view title, std::string_view content, std::int64_t addSec);
  void UnregistLocalPush(int uid);

  void DisposeObject() override;

 private:
  bool CallOn(const std::shared_ptr<standin::NativeObject>& target, std::string_view methodName,
              const standin::NativeArgs& args) const;

  std::shared_ptr<standin::NativeObject> m_JavaObject;
  BoolCallback m_ResultBoolean;
  TextCallback m_ResultString;
  std::shared_ptr<standin::NativeObject> HostActivity;
  std::shared_ptr<standin::NativeObject> pluginClass;
  std::shared_ptr<standin::NativeObject> pluginObject;
};
