#include "platform/FirebaseManager.h"

#include <utility>

#include "platform/FacebookManager.h"
#include "platform/standin/MainThreadQueue.h"

#include "framework/LocalizationSettings.h"
#include "host/Log.h"
#include "host/Settings.h"

using kAUTH_STATE = FirebaseManager::kAUTH_STATE;

void FirebaseManager::Initialization() {
  m_Initialized = true;
  Farlane::LocalizationSettings::SetTopicHandler(
      [](std::string_view topic, bool subscribe) { standin::CloudSdk::Main().SetTopic(std::string(topic), subscribe); });
  // The messaging service hands its token over once it is ready.
  m_TokenPending = true;
}

// Once Complete, the callback runs inside this call; before that it is stored and runs from
// OnUpdate. An empty callback is accepted in both cases.
void FirebaseManager::CheckAndFixDependenciesAsync(std::function<void(bool)> callback) {
  if (m_InitState == kINIT_STATE::Complete) {
    if (callback) callback(true);
    return;
  }
  m_CheckCallback = std::move(callback);
  // The stand-in completes at once; the answer is handed over on the next frame tick, as the
  // real check completes on another thread.
  m_CheckResult = host::Settings::Main().GetString("platform.cloud.dependencies").value_or("ok") != "fail";
  // Any setting other than "fail" passes the check, including a missing one.
  m_Check = Check::Running;
}

void FirebaseManager::Later(std::function<void()> task) { m_Queue.push_back(std::move(task)); }

void FirebaseManager::OnUpdate(float) {
  standin::CloudSdk::Main().Poll();
  // The other platform stand-ins answer through the shared queue; this manager lives from the
  // boot to the end, so it is the one that empties the queue each frame.
  standin::MainThreadQueue::Main().Pump();
  // The batch is taken out first because a task may call Later: its push_back would invalidate a
  // loop over the member. Tasks added that way run on the next frame.
  std::vector<std::function<void()>> due = std::move(m_Queue);
  m_Queue.clear();
  for (auto& task : due) task();

  if (m_Check == Check::Running) {
    // A successful start spreads over frames: the first tick moves to Ing, the second to Complete
    // with callback(true), and the push token, if pending, is raised on the third. After a failure
    // the state does not advance, so a new check can be requested.
    m_Check = Check::Done;
    if (m_CheckResult) {
      m_InitState = kINIT_STATE::Ing;
    } else {
      host::log::Error("cloud backend: the dependency check failed");
      // The callback leaves the member before it runs, so it may itself ask for another check.
      if (auto cb = std::move(m_CheckCallback)) cb(false);
    }
    return;  // readiness is announced on the tick after the check
  }
  if (m_InitState == kINIT_STATE::Ing) {
    m_InitState = kINIT_STATE::Complete;
    if (auto cb = std::move(m_CheckCallback)) cb(true);
  }
  // Needs both Initialization and a completed check, in either order. Clearing the flag makes the
  // token go out once for each Initialization.
  if (m_TokenPending && m_InitState == kINIT_STATE::Complete) {
    m_TokenPending = false;
    GetIdToken([](const std::string& token) { OnPushTokenReceived.Raise(token); });
  }
}

void FirebaseManager::SignInGuest(AuthCallback callback) { SignIn(nullptr, std::move(callback)); }
void FirebaseManager::SignInWithGoogle(AuthCallback callback) { SignIn(kPROVIDER_GOOGLE, std::move(callback)); }
void FirebaseManager::SignInWithFacebook(AuthCallback callback) { SignIn(kPROVIDER_FACEBOOK, std::move(callback)); }

void FirebaseManager::SignIn(const char* providerId, AuthCallback callback) {
  if (m_InitState != kINIT_STATE::Complete) {
    host::log::Error("cloud backend: sign-in refused, the SDK is not ready");
    Later([callback] { callback(kAUTH_STATE::Failure); });
    return;
  }
  standin::CloudSdk& sdk = GetAuthInstance();
  const std::string provider = providerId ? providerId : "";
  sdk.ReloadUser([this, &sdk, provider, callback](const std::string& reloadError) {
    const std::optional<standin::CloudUser>& user = sdk.CurrentUser();
    // Only a user signed in the way that was asked for counts as already signed in.
    const bool sameKind =
        user && (provider.empty() ? user->anonymous
                                  : std::find(user->providers.begin(), user->providers.end(), provider) != user->providers.end());
    if (reloadError.empty() && sameKind) {
      callback(kAUTH_STATE::Success);
      return;
    }
    OnConnect.Raise(true);
    const auto finish = [&sdk, callback](const std::string& error) {
      OnConnect.Raise(false);
      if (!error.empty()) host::log::Warn("cloud backend: sign-in failed: {}", error);
      // Success needs a user: a task that ended without an error text but without one (cut
      // short, cancelled) is a failure.
      callback(error.empty() && sdk.CurrentUser() ? kAUTH_STATE::Success : kAUTH_STATE::Failure);
    };
    if (provider.empty()) {
      sdk.SignInAnonymously(finish);
      return;
    }
    RequestProviderToken(provider.c_str(), [&sdk, provider, callback, finish](kAUTH_STATE outcome, const std::string& token) {
      if (outcome != kAUTH_STATE::Success) {
        OnConnect.Raise(false);
        callback(outcome);
        return;
      }
      sdk.SignInWithProvider(provider, token, finish);
    });
  });
}

void FirebaseManager::RequestProviderToken(const char* providerId, TokenCallback callback) {
  if (std::string_view(providerId) == kPROVIDER_GOOGLE) {
    if (!m_GoogleAuth) m_GoogleAuth = std::make_unique<GoogleSignIn>();
    m_GoogleAuth->GetTokenResponse(
        [callback](bool success, const std::string& error, const std::optional<GoogleSignInTokenResponse>& response) {
          if (success && response && !response->IdToken.empty()) {
            callback(kAUTH_STATE::Success, response->IdToken);
          } else {
            // The client's error text is set when the player closed the picker.
            callback(error.empty() ? kAUTH_STATE::Failure : kAUTH_STATE::Cancel, {});
          }
        });
    return;
  }
  FacebookManager::Instance().Authenticate([callback](const std::string& token) {
    if (token.empty()) {
      callback(kAUTH_STATE::Cancel, {});
    } else {
      callback(kAUTH_STATE::Success, token);
    }
  });
}

void FirebaseManager::LinkWithGoogle(std::function<void(bool)> callback) { Link(kPROVIDER_GOOGLE, std::move(callback)); }
void FirebaseManager::LinkWithFacebook(std::function<void(bool)> callback) { Link(kPROVIDER_FACEBOOK, std::move(callback)); }

// Raises OnConnect(true) before the provider is asked for a token, so the whole exchange is
// covered. Cancel and Failure both reach the caller as false.
void FirebaseManager::Link(const char* providerId, std::function<void(bool)> callback) {
  OnConnect.Raise(true);
  const std::string provider = providerId;
  RequestProviderToken(providerId, [this, provider, callback](kAUTH_STATE outcome, const std::string& token) {
    if (outcome != kAUTH_STATE::Success) {
      OnConnect.Raise(false);
      callback(false);
      return;
    }
    GetAuthInstance().LinkWithProvider(provider, token, [callback](const std::string& error) {
      OnConnect.Raise(false);
      callback(error.empty());
    });
  });
}

void FirebaseManager::SignOut() {
  GetAuthInstance().SignOut();
  // The client may not exist yet if no Google sign-in ran in this session; it is made here so the
  // sign-out still reaches it. The social account is not touched: that is
  // FacebookManager::SignOut.
  if (!m_GoogleAuth) m_GoogleAuth = std::make_unique<GoogleSignIn>();
  m_GoogleAuth->SignOut(false);
}

std::string FirebaseManager::GetUUID() const {
  const std::optional<standin::CloudUser>& user = GetAuthInstance().CurrentUser();
  return user ? user->uid : std::string();
}

void FirebaseManager::GetIdToken(std::function<void(const std::string&)> callback) {
  // Read now but delivered on a later tick, so a token that changes in between is not the one
  // handed over.
  std::string token = GetAuthInstance().MessagingToken();
  Later([callback = std::move(callback), token] { callback(token); });
}

void FirebaseManager::SetPushable(bool enable) {
  // Subscribes to or leaves the topic of the language current at this moment; the flag itself is
  // held in memory only.
  m_bPush = enable;
  GetAuthInstance().SetTopic(Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString(), enable);
}

void FirebaseManager::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  GetAuthInstance().LogEvent(name, parameters);
}

void FirebaseManager::DisposeObject() {
  // OnConnect is static and would otherwise keep its listeners after the object is gone.
  OnConnect.Clear();
  SingletonSceneObject::DisposeObject();
}

// Repeated calls do nothing; the first sets the flag and writes a log line.
void HostServicesInitializer::Initialization() {
  if (m_Started) return;
  m_Started = true;
  host::log::Debug("host services: starting (environment \"production\")");
}

// The desktop host's online services have nothing to start: the start completes on the next frame.
void HostServicesInitializer::OnUpdate(float) {
  if (!m_Started || std::exchange(m_Reported, true)) return;
  host::log::Debug("host services: ready");
  OnInitCompleted.Raise();
}
