#pragma once
// The cloud backend's manager: starts the SDK, signs the player in (as a guest, or with a Google
// or social account), links a guest to such an account, signs out, gives the user's id, keeps
// the push topic of the language, hands out the messaging token and logs analytics events.
//
// The SDK here is the stand-in over our server (platform/standin). The dependency check answers
// from the setting "platform.cloud.dependencies" ("ok", the default, or "fail"). Provider tokens
// come from the Google sign-in client and from the social SDK (their account pickers and test
// accounts are in the platform settings, sections "google" and "social").
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Event.h"
#include "framework/Singleton.h"
#include "platform/GoogleSignIn.h"
#include "platform/standin/CloudSdk.h"

class FirebaseManager : public Farlane::SingletonSceneObject<FirebaseManager> {
 public:
  enum class kAUTH_STATE { Failure = 0, Success = 1, Cancel = 2, CallGameCenter = 3 };
  enum class kINIT_STATE { None = 0, Ing = 1, Complete = 2 };
  using AuthCallback = std::function<void(kAUTH_STATE)>;

  static constexpr const char* kPROVIDER_GOOGLE = "google.com";
  static constexpr const char* kPROVIDER_FACEBOOK = "facebook.com";

  // True when an interactive sign-in or link starts, false when it ends.
  static inline Farlane::Event<bool> OnConnect;
  // The messaging token changed; the data sync reports it as the push token.
  static inline Farlane::Event<const std::string&> OnPushTokenReceived;

  void Initialization();
  void CheckAndFixDependenciesAsync(std::function<void(bool)> callback);
  void OnUpdate(float dt) override;

  void SignInGuest(AuthCallback callback);
  void SignInWithGoogle(AuthCallback callback);
  void SignInWithFacebook(AuthCallback callback);
  // Not offered on this platform: the callback is never invoked.
  void SignInWithGameCenter(AuthCallback) {}
  void SignInWithApple(AuthCallback) {}
  void LinkWithGoogle(std::function<void(bool)> callback);
  void LinkWithFacebook(std::function<void(bool)> callback);
  void SignOut();

  // The signed-in user's id; empty when nobody is signed in.
  std::string GetUUID() const;
  standin::CloudSdk& GetAuthInstance() const { return standin::CloudSdk::Main(); }
  // The token the server keeps for push messages (the messaging token), on a later frame.
  void GetIdToken(std::function<void(const std::string&)> callback);
  void SetPushable(bool enable);
  bool IsPushable() const { return m_bPush; }
  void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});

  bool IsInitialized() const { return m_Initialized; }
  kINIT_STATE InitState() const { return m_InitState; }
  void DisposeObject() override;

 private:
  enum class Check { None, Running, Done };
  // The account picker's answer: a provider token, or the outcome when there is none.
  using TokenCallback = std::function<void(kAUTH_STATE outcome, const std::string& token)>;

  void SignIn(const char* providerId, AuthCallback callback);
  void RequestProviderToken(const char* providerId, TokenCallback callback);
  void Link(const char* providerId, std::function<void(bool)> callback);
  void Later(std::function<void()> task);

  bool m_Initialized = false;
  bool m_bPush = false;
  bool m_TokenPending = false;
  kINIT_STATE m_InitState = kINIT_STATE::None;
  Check m_Check = Check::None;
  bool m_CheckResult = false;  // set when the check completes; read on the next tick
  std::function<void(bool)> m_CheckCallback;
  std::vector<std::function<void()>> m_Queue;
  // Kept while it may still answer; made on the first Google sign-in.
  std::unique_ptr<GoogleSignIn> m_GoogleAuth;
};

// Starts the host's online services (environment "production"); nothing waits for it. How the
// start ended is raised once, on a later frame, as one of the three events.
class HostServicesInitializer : public Farlane::SingletonSceneObject<HostServicesInitializer> {
 public:
  static inline Farlane::Event<> OnInitCompleted;
  static inline Farlane::Event<> OnInitCanceled;
  static inline Farlane::Event<> OnInitFaulted;

  void Initialization();
  bool IsStarted() const { return m_Started; }
  void OnUpdate(float dt) override;

 private:
  bool m_Started = false;
  bool m_Reported = false;
};
