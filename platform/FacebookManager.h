#pragma once
// The social network's manager: starts the social SDK, gets the access token the cloud backend
// signs in and links with, shares a picture through the native sharing bridge, signs out, logs
// app events and opens the maker's page. The app id and the page address are settings
// (section "social"); the SDK is the stand-in of platform/standin.
#include <boost/describe.hpp>
#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/Singleton.h"
#include "framework/UtilManager.h"
#include "host/json/Json.h"

class FacebookManager : public Farlane::SingletonSceneObject<FacebookManager> {
 public:
  enum class kPOST_RESULT { Success = 0, Cancel = 1, Error = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kPOST_RESULT, Success, Cancel, Error)

  static constexpr const char* kPERMISSION_PUBLIC_PROFILE = "public_profile";
  static constexpr const char* kPERMISSION_EMAIL = "email";
  static constexpr const char* kNATIVE_INIT = "InitFacebook";
  static constexpr const char* kNATIVE_SHARE = "ShareWithFacebook";

  // How the manager reaches the native plug-ins: the method's name and its text arguments;
  // false when the call could not be made (no plug-in). Without a bridge every call fails.
  using NativeCall = std::function<bool(std::string_view method, const std::vector<std::string>& args)>;
  static void SetNativeBridge(NativeCall call);

  // Keeps the id (the settings' "social"."app_id" when empty) and starts the SDK when it is not
  // started, reporting an app activation once it is.
  void Initialization(std::string_view appId);
  const std::string& AppId() const { return m_AppID; }
  bool IsInitialized() const;

  // The access token after a log-in when needed; empty when there is none (cancelled, failed).
  void Authenticate(std::function<void(const std::string& token)> callback);
  void CheckAuthenticate(std::function<void(bool)> callback);
  std::string GetToken() const;
  bool HasToken() const;

  // Writes the picture as a PNG in the persistent folder and hands it to the sharing bridge;
  // the answer comes through OnPostResult, or at once as Error when it cannot be shared.
  void Post(const Farlane::TextureData& picture, std::function<void(kPOST_RESULT)> callback);
  // The sharing bridge's answer: "Success", "Cancel" or "Error" (anything else is an Error).
  void OnPostResult(const std::string& result);
  bool IsPostPending() const { return static_cast<bool>(m_PostCallback); }
  const std::string& TmpImagePath() const { return m_TmpImagePath; }

  void SignOut();
  void OpenURL();

  // App events, dropped while the SDK is not initialised.
  void LogAppEvent(std::string_view name);
  void LogAppEvent(std::string_view name, float value);
  void LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters, float value);
  template <class E>
  requires std::is_enum_v<E>
  void LogAppEvent(E member, float value) { LogAppEvent(host::json::EnumName(member), value); }

  void DisposeObject() override;

 private:
  void LogIn(std::function<void(bool)> done);
  void DeleteTmpImage();

  std::string m_AppID;
  std::function<void(kPOST_RESULT)> m_PostCallback;
  std::string m_TmpImagePath;
  bool m_StartRequested = false;
};
