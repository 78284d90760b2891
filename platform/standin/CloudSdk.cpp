#include "platform/standin/CloudSdk.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "host/Files.h"
#include "host/Log.h"
#include "host/Settings.h"

namespace standin {
namespace json = boost::json;

namespace {

constexpr const char* kSessionFile = "cloud_session.json";
constexpr const char* kAnalyticsFile = "analytics.jsonl";
constexpr const char* kDefaultServer = "http://127.0.0.1:8787";
// A token this close to its expiry is refreshed before it is used.
constexpr std::int64_t kRefreshMarginS = 60;

std::int64_t NowS() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string Text(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The error text of a failed answer, or empty when the answer is a success.
std::string AnswerError(const CloudResponse& response, json::object& answer) {
  // The order matters: without an answer there is no status or body to judge, and a status other
  // than 200 is reported even when its body is not JSON. Status 401 with {"error": {"message":
  // "expired"}} gives "server answered 401: expired".
  if (!response.transportError.empty()) return "network: " + response.transportError;
  std::string parseError;
  std::optional<json::value> parsed = host::ParseJson(response.body, &parseError);
  // Moving the members out leaves `parsed` holding an empty object, so the is_object test further
  // down still passes.
  if (parsed && parsed->is_object()) answer = std::move(parsed->as_object());
  if (response.status != 200) {
    const json::value* error = answer.if_contains("error");
    const std::string message = error && error->is_object() ? Text(error->as_object(), "message") : "";
    return fmt::format("server answered {}{}{}", response.status, message.empty() ? "" : ": ", message);
  }
  if (!parsed || !parsed->is_object()) return "the server's answer is not a JSON object: " + parseError;
  return {};
}

std::filesystem::path SessionPath() { return host::Files::PersistentDir() / kSessionFile; }

}  // namespace

CloudSdk& CloudSdk::Main() {
  static CloudSdk sdk;
  return sdk;
}

void CloudSdk::SetTransport(std::unique_ptr<CloudTransport> transport) {
  m_Transport = std::move(transport);
  m_SavedSessionRead = false;
}

// The saved file is left in place, so a later ReloadUser can bring the same user back. Queued
// tasks are dropped without running.
void CloudSdk::Reset() {
  m_Transport.reset();
  m_Queue.clear();
  m_Session.reset();
  m_User.reset();
  m_SavedSessionRead = false;
  m_Topics.clear();
}

CloudTransport& CloudSdk::Transport() {
  // The address is read once, when the transport is made; a changed setting takes effect only
  // after the transport was dropped.
  if (!m_Transport) {
    const std::string url = host::Settings::Main().GetString("net.server_url").value_or(kDefaultServer);
    host::log::Info("cloud: backend at {}", url);
    m_Transport = MakeHttpTransport(url);
  }
  return *m_Transport;
}

void CloudSdk::Later(std::function<void()> task) { m_Queue.push_back(std::move(task)); }

void CloudSdk::Poll() {
  // The transport goes first, so a task that one of its callbacks queues with Later still runs in
  // this same Poll.
  if (m_Transport) m_Transport->Poll();
  // Tasks queued by these callbacks wait for the next poll.
  std::vector<std::function<void()>> due = std::move(m_Queue);
  m_Queue.clear();
  for (auto& task : due) task();
}

void CloudSdk::Post(const std::string& path, const json::object& body, const std::string& bearer,
                    std::function<void(const std::string&, const json::object&)> done) {
  Transport().Send({path, json::serialize(body), bearer}, [path, done = std::move(done)](CloudResponse response) {
    json::object answer;
    const std::string error = AnswerError(response, answer);
    if (!error.empty()) host::log::Warn("cloud: {} failed: {}", path, error);
    done(error, answer);
  });
}

// The caller supplies what is not read from the answer: whether the user is anonymous, and the
// provider list. Both tokens are overwritten from the answer, so a refresh answer has to carry a
// refreshToken as well.
void CloudSdk::TakeSession(const json::object& answer, CloudUser user) {
  Session session;
  session.idToken = Text(answer, "idToken");
  session.refreshToken = Text(answer, "refreshToken");
  const std::string uid = Text(answer, "localId");
  if (!uid.empty()) user.uid = uid;
  std::int64_t lifetime = 0;
  // The lifetime arrives as text in seconds: "3600" gives NowS() + 3600, and WithFreshToken
  // refreshes once 60 seconds or less are left, so from 3540 seconds on. Missing or non-numeric
  // text makes std::stoll throw.
  try {
    lifetime = std::stoll(Text(answer, "expiresIn"));
  } catch (const std::exception&) {
    lifetime = 0;  // a token without a usable lifetime is refreshed before its first use
  }
  session.expiresAt = NowS() + lifetime;
  session.user = std::move(user);
  m_User = session.user;
  m_Session = std::move(session);
  SaveSession();
  host::log::Info("cloud: signed in as {} (token {})", m_User->uid, host::log::Redact(m_Session->idToken));
}

void CloudSdk::SaveSession() const {
  if (!m_Session) return;
  // LoadSavedSession reads these keys back, so a renamed key has to change in both places.
  json::object saved{{"uid", m_Session->user.uid},
                     {"anonymous", m_Session->user.anonymous},
                     {"providers", json::value_from(m_Session->user.providers)},
                     {"idToken", m_Session->idToken},
                     {"refreshToken", m_Session->refreshToken},
                     {"expiresAt", m_Session->expiresAt}};
  std::string error;
  if (!host::Files::WriteFileAtomic(SessionPath(), json::serialize(saved), &error))
    host::log::Error("cloud: the sign-in could not be saved: {}", error);
}

bool CloudSdk::LoadSavedSession() {
  std::string error;
  const std::filesystem::path path = SessionPath();
  if (!std::filesystem::exists(path)) return false;
  const std::optional<std::string> text = host::Files::ReadFile(path, &error);
  std::optional<json::value> parsed = text ? host::ParseJson(*text, &error) : std::nullopt;
  if (!parsed || !parsed->is_object()) {
    host::log::Error("cloud: saved sign-in '{}' is unreadable ({}); signing in afresh", path.string(), error);
    return false;
  }
  const json::object& o = parsed->as_object();
  Session session;
  session.user.uid = Text(o, "uid");
  session.idToken = Text(o, "idToken");
  session.refreshToken = Text(o, "refreshToken");
  const json::value* anonymous = o.if_contains("anonymous");
  // Anything but an explicit false counts as anonymous, the same default as in CloudUser.
  session.user.anonymous = !(anonymous && anonymous->is_bool()) || anonymous->as_bool();
  if (const json::value* providers = o.if_contains("providers"); providers && providers->is_array())
    for (const json::value& p : providers->as_array())
      if (p.is_string()) session.user.providers.emplace_back(p.as_string());
  const json::value* expires = o.if_contains("expiresAt");
  session.expiresAt = expires && expires->is_int64() ? expires->as_int64() : 0;
  // The id token can be renewed, but not without a refresh token. The members are assigned only
  // after this check, so a rejected file leaves the current state as it was.
  if (session.user.uid.empty() || session.refreshToken.empty()) {
    host::log::Error("cloud: saved sign-in '{}' lacks its user or refresh token; signing in afresh", path.string());
    return false;
  }
  m_User = session.user;
  m_Session = std::move(session);
  return true;
}

void CloudSdk::ForgetSession() {
  m_Session.reset();
  m_User.reset();
  std::error_code ec;
  std::filesystem::remove(SessionPath(), ec);
}

void CloudSdk::WithFreshToken(std::function<void(const std::string&)> then) {
  // Even an outcome known at once goes through Later, so `then` never runs inside this call.
  if (!m_Session) {
    Later([then = std::move(then)] { then("no user"); });
    return;
  }
  // With expiresAt 1000 the token is used as it is up to second 939; at 940 the test 940 > 940
  // fails and it is refreshed.
  if (m_Session->expiresAt - kRefreshMarginS > NowS()) {
    Later([then = std::move(then)] { then({}); });
    return;
  }
  Post("/auth/token", {{"refreshToken", m_Session->refreshToken}}, {},
       [this, then = std::move(then)](const std::string& error, const json::object& answer) {
         // The user may have signed out while the request was under way, and taking the answer
         // then would sign them in again. The 401 test matches the start of the text built by
         // AnswerError, so the two wordings have to stay in step. Other failures, such as a lost
         // connection, keep the session for a later try.
         if (!error.empty() || !m_Session) {
           // A refused refresh means the session was revoked or the account deleted.
           if (error.rfind("server answered 401", 0) == 0) ForgetSession();
           then(error.empty() ? "signed out meanwhile" : error);
           return;
         }
         TakeSession(answer, m_Session->user);
         then({});
       });
}

void CloudSdk::ReloadUser(Done done) {
  if (!m_SavedSessionRead) {
    // Set before the read, so a missing or broken file is tried once and not again on every
    // reload.
    m_SavedSessionRead = true;
    if (!m_Session) LoadSavedSession();
  }
  if (!m_Session) {
    Later([done = std::move(done)] { done("no user"); });
    return;
  }
  // A reload always asks the server, so a revoked or deleted account is noticed here.
  m_Session->expiresAt = 0;
  // The expiry of 0 sends WithFreshToken into its refresh branch. A network failure leaves it at
  // 0, so the next use tries the refresh again.
  WithFreshToken(std::move(done));
}

void CloudSdk::SignInAnonymously(Done done) {
  Post("/auth/signUp", {}, {}, [this, done = std::move(done)](const std::string& error, const json::object& answer) {
    if (error.empty()) TakeSession(answer, CloudUser{{}, true, {}});
    done(error);
  });
}

void CloudSdk::SignInWithProvider(const std::string& providerId, const std::string& token, Done done) {
  Post("/auth/signInWithIdp", {{"providerId", providerId}, {"idToken", token}}, {},
       [this, providerId, done = std::move(done)](const std::string& error, const json::object& answer) {
         if (error.empty()) TakeSession(answer, CloudUser{{}, false, {providerId}});
         done(error);
       });
}

void CloudSdk::LinkWithProvider(const std::string& providerId, const std::string& token, Done done) {
  WithFreshToken([this, providerId, token, done = std::move(done)](const std::string& tokenError) {
    if (!tokenError.empty()) {
      done(tokenError);
      return;
    }
    Post("/auth/signInWithIdp", {{"providerId", providerId}, {"idToken", token}}, m_Session->idToken,
         [this, providerId, done](const std::string& error, const json::object& answer) {
           if (error.empty() && m_Session) {
             // Starting from the current user carries the earlier providers over; linking
             // "google.com" twice still leaves one entry.
             CloudUser user = m_Session->user;
             user.anonymous = false;
             if (std::find(user.providers.begin(), user.providers.end(), providerId) == user.providers.end())
               user.providers.push_back(providerId);
             TakeSession(answer, std::move(user));
           }
           done(error);
         });
  });
}

void CloudSdk::SignOut() {
  // The request has to be made before ForgetSession, which drops the id token it carries. The
  // local sign-out does not wait for the answer, so the callback is empty.
  if (m_Session) Post("/auth/signOut", {}, m_Session->idToken, [](const std::string&, const json::object&) {});
  ForgetSession();
}

void CloudSdk::CallFunction(const std::string& name, const json::object& data, CallDone done) {
  WithFreshToken([this, name, data, done = std::move(done)](const std::string& tokenError) {
    // Functions that need no sign-in (the server data) are called without a token.
    const std::string bearer = tokenError.empty() && m_Session ? m_Session->idToken : std::string();
    Post("/functions/" + name, {{"data", data}}, bearer, [done](const std::string& error, const json::object& answer) {
      if (!error.empty()) {
        done(error, {});
        return;
      }
      const json::value* result = answer.if_contains("result");
      if (!result || !result->is_string()) {
        done("the answer has no result text", {});
        return;
      }
      done({}, std::string(result->as_string()));
    });
  });
}

void CloudSdk::RequestTestProviderToken(const std::string& providerId, const std::string& subject, CallDone done) {
  Post("/testidp/token", {{"providerId", providerId}, {"subject", subject}}, {},
       [done = std::move(done)](const std::string& error, const json::object& answer) {
         const std::string token = Text(answer, "idToken");
         done(error.empty() && token.empty() ? "no token in the answer" : error, token);
       });
}

std::string CloudSdk::MessagingToken() {
  constexpr std::string_view kKey = "platform.messaging.token";
  if (std::optional<std::string> token = host::Settings::Main().GetString(kKey)) return *token;
  std::random_device random;
  std::string token;
  // Each draw gives 8 hex digits with leading zeros kept (0x1a becomes "0000001a"), so the token
  // has 4 * 8 = 32 characters.
  for (int i = 0; i < 4; ++i) token += fmt::format("{:08x}", random());
  host::Settings::Main().SetString(kKey, token);
  return token;
}

void CloudSdk::SetTopic(const std::string& topic, bool subscribe) {
  // Topics live in memory only and no request is sent; subscribing twice or dropping an unknown
  // topic changes nothing.
  if (subscribe)
    m_Topics.insert(topic);
  else
    m_Topics.erase(topic);
  host::log::Debug("cloud: {} topic '{}'", subscribe ? "subscribed to" : "unsubscribed from", topic);
}

void CloudSdk::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  json::object params;
  for (const auto& [key, value] : parameters) params[key] = value;
  const std::string line = json::serialize(json::object{{"time", NowMs()}, {"name", name}, {"params", params}});
  std::ofstream out(host::Files::PersistentDir() / kAnalyticsFile, std::ios::app);
  out << line << '\n';
  if (!out) host::log::Warn("cloud: analytics event '{}' could not be written", name);
}

}  // namespace standin
