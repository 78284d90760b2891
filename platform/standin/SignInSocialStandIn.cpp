#include "platform/standin/SignInSocialStandIn.h"

#include <chrono>
#include <fstream>

#include <boost/json.hpp>

#include "host/Files.h"
#include "host/Log.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AdsOverlay.h"
#include "platform/standin/CloudSdk.h"
#include "platform/standin/MainThreadQueue.h"

namespace standin {

namespace {

constexpr const char* kTokenFile = "social_token.json";
constexpr const char* kEventFile = "social_events.jsonl";
constexpr const char* kActivationFile = "social_activations.jsonl";

// Uses the wall clock, not a steady one, because expiry times are saved and compared again in a
// later run.
std::int64_t NowS() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives an empty path when there is no persistent folder. Callers test for that and skip their
// file work, so the token then lives in memory only.
std::filesystem::path InPersistent(const char* name) {
  const std::filesystem::path& dir = host::Files::PersistentDir();
  return dir.empty() ? std::filesystem::path() : dir / name;
}

}  // namespace

SignInSocialSdk& Social() { return SignInSocialStandIn::Main(); }

SignInSocialStandIn& SignInSocialStandIn::Main() {
  static SignInSocialStandIn sdk;
  return sdk;
}

void SignInSocialStandIn::Reset() {
  m_Settings = PlatformSettings::Section<SocialSettings>("social");
  m_Scripted.assign(m_Settings.scripted.begin(), m_Settings.scripted.end());
  m_Initialized = m_Initializing = false;
  m_InitCallbacks.clear();
  // LoadToken leaves m_Token untouched when the file is missing or malformed, so the old token has
  // to go first.
  m_Token.reset();
  LoadToken();
}

// Replaces all outcomes still waiting, including those copied from the settings; Reset brings the
// settings' list back.
void SignInSocialStandIn::Script(std::vector<std::string> outcomes) { m_Scripted.assign(outcomes.begin(), outcomes.end()); }

void SignInSocialStandIn::Init(const std::string& appId, std::function<void()> onInitComplete) {
  if (m_Initialized) {
    // Posted rather than called here, so the caller does not get its answer inside its own Init
    // call.
    MainThreadQueue::Main().Post([onInitComplete] {
      if (onInitComplete) onInitComplete();
    });
    return;
  }
  // Queued before the m_Initializing test, so a caller arriving during start-up is answered by the
  // timer already running.
  m_InitCallbacks.push_back(std::move(onInitComplete));
  if (m_Initializing) return;  // one start-up answers every caller
  m_Initializing = true;
  if (appId.empty()) host::log::Warn("social stand-in: started without an app id (settings \"social\".\"app_id\")");
  // With "init_fails" the start-up ends without the SDK being ready; callers find it not
  // initialised.
  if (m_Settings.init_fails) host::log::Warn("social stand-in: start-up fails (setting \"social\".\"init_fails\")");
  overlay::After(m_Settings.init_latency_s, [this] {
    // Both flags are final before the callbacks run, so a callback can log in straight away. After
    // a failed start-up both are false, and the next Init tries again.
    m_Initializing = false;
    m_Initialized = !m_Settings.init_fails;
    // After a failed start-up a callback may call Init again, which appends to m_InitCallbacks.
    // Looping over a moved-out list keeps that from invalidating the iteration.
    std::vector<std::function<void()>> waiting = std::move(m_InitCallbacks);
    m_InitCallbacks.clear();
    for (auto& callback : waiting)
      if (callback) callback();
  });
}

void SignInSocialStandIn::ActivateApp() {
  if (m_Initialized) Record(kActivationFile, "APP_ACTIVATED", std::nullopt, {});
}

void SignInSocialStandIn::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                   std::function<void(const SocialLoginResult&)> done) {
  if (!m_Initialized) {
    MainThreadQueue::Main().Post([done] { done(SocialLoginResult{"the SDK is not initialised", false, std::nullopt}); });
    return;
  }
  std::string asked;
  for (const std::string& p : permissions) asked += (asked.empty() ? "" : ", ") + p;
  AccountPicker::Pick(
      "Log in to the social network (" + asked + ")", m_Settings.test_accounts, m_Scripted,
      [this, done](const PickerOutcome& outcome) {
        switch (outcome.kind) {
          case PickerOutcome::Kind::Cancel: done(SocialLoginResult{{}, true, std::nullopt}); return;
          case PickerOutcome::Kind::Fail:
          case PickerOutcome::Kind::NoToken: done(SocialLoginResult{"the log-in failed", false, std::nullopt}); return;
          case PickerOutcome::Kind::Account: break;
        }
        const std::string subject = outcome.subject;
        CloudSdk::Main().RequestTestProviderToken(
            kPROVIDER_ID, subject, [this, done, subject](const std::string& error, const std::string& token) {
              if (!error.empty()) {
                host::log::Warn("social stand-in: no access token from the identity provider: {}", error);
                done(SocialLoginResult{"no access token: " + error, false, std::nullopt});
                return;
              }
              m_Token = SocialAccessToken{token, subject, NowS() + static_cast<std::int64_t>(m_Settings.token_lifetime_s)};
              SaveToken();
              done(SocialLoginResult{{}, false, m_Token});
            });
      });
}

std::optional<SocialAccessToken> SignInSocialStandIn::CurrentAccessToken() const {
  // An expired token is hidden, not erased: it stays in m_Token and on disk until a log-in, LogOut
  // or Reset replaces or clears it.
  if (m_Token && m_Token->expiresAt > NowS()) return m_Token;
  return std::nullopt;
}

// Memory and file are cleared together, since a file left behind would log the player in again at
// the next LoadToken.
void SignInSocialStandIn::LogOut() {
  m_Token.reset();
  const std::filesystem::path path = InPersistent(kTokenFile);
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove(path, ec);
}

void SignInSocialStandIn::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                      const std::map<std::string, std::string>& parameters) {
  if (m_Initialized) Record(kEventFile, name, valueToSum, parameters);
}

void SignInSocialStandIn::Record(const char* file, const std::string& name, std::optional<float> valueToSum,
                                 const std::map<std::string, std::string>& parameters) {
  const std::filesystem::path path = InPersistent(file);
  if (path.empty()) return;
  boost::json::object params;
  for (const auto& [key, value] : parameters) params[key] = value;
  boost::json::object line{{"time", NowS()}, {"name", name}, {"params", params}};
  // Written only when given, so an event without a sum differs from one with a sum of 0.
  if (valueToSum) line["value"] = *valueToSum;
  std::ofstream out(path, std::ios::app);
  out << boost::json::serialize(line) << '\n';
  // A failed open shows up here too, because the stream stays in its failed state through the
  // write.
  if (!out) host::log::Warn("social stand-in: app event '{}' could not be written to {}", name, path.string());
}

void SignInSocialStandIn::SaveToken() const {
  const std::filesystem::path path = InPersistent(kTokenFile);
  if (path.empty() || !m_Token) return;
  const std::string text = boost::json::serialize(
      boost::json::object{{"token", m_Token->tokenString}, {"user_id", m_Token->userId}, {"expires_at", m_Token->expiresAt}});
  std::string error;
  if (!host::Files::WriteFileAtomic(path, text, &error)) host::log::Warn("social stand-in: the token is not kept: {}", error);
}

void SignInSocialStandIn::LoadToken() {
  const std::filesystem::path path = InPersistent(kTokenFile);
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  std::string error;
  const std::optional<std::string> text = host::Files::ReadFile(path, &error);
  // Reading and parsing share one error string. It stays empty when the text is valid JSON of the
  // wrong shape, and the warning then names the expected fields.
  const std::optional<boost::json::value> saved = text ? host::ParseJson(*text, &error) : std::nullopt;
  const boost::json::object* o = saved && saved->is_object() ? &saved->as_object() : nullptr;
  const boost::json::value* token = o ? o->if_contains("token") : nullptr;
  const boost::json::value* user = o ? o->if_contains("user_id") : nullptr;
  const boost::json::value* expires = o ? o->if_contains("expires_at") : nullptr;
  // Boost.JSON reads a whole number that fits as int64, the form SaveToken writes; 4600.0 would be
  // a double and is refused.
  if (!token || !token->is_string() || !user || !user->is_string() || !expires || !expires->is_int64()) {
    host::log::Warn("social stand-in: {} is not a saved token ({}); logged out", path.string(),
                    error.empty() ? "fields token, user_id, expires_at expected" : error);
    return;
  }
  // Expiry is not checked here; CurrentAccessToken does that on each call.
  m_Token = SocialAccessToken{std::string(token->as_string()), std::string(user->as_string()), expires->as_int64()};
}

}  // namespace standin
