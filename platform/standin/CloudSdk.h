#pragma once
// The cloud backend SDK as the game sees it, standing in over our own server: anonymous and
// provider sign-in, linking, the current user with its provider entries, sign-out, callable
// functions, the messaging token and topics, and analytics. Every answer is handed over on a
// later Poll (the frame tick), never from inside the call that asked for it.
//
// The saved sign-in lives in "cloud_session.json" of the persistent folder, readable by its
// owner only, so the player stays signed in across runs; the id token is refreshed shortly
// before it expires. Analytics events go to "analytics.jsonl" there, one JSON object a line.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "platform/standin/CloudTransport.h"

namespace standin {

struct CloudUser {
  std::string uid;
  bool anonymous = true;
  std::vector<std::string> providers;  // provider ids in link order: "google.com", ...
};

class CloudSdk {
 public:
  // An empty error text means the task succeeded.
  using Done = std::function<void(const std::string& error)>;
  using CallDone = std::function<void(const std::string& error, const std::string& result)>;

  // The process-wide SDK. Its transport is HTTP to the setting "net.server_url" (default
  // "http://127.0.0.1:8787"), made on first use.
  static CloudSdk& Main();

  // Replaces the transport (tests); the saved sign-in is read again on the next ReloadUser.
  void SetTransport(std::unique_ptr<CloudTransport> transport);
  // Forgets the user, the tokens, topics and the transport (tests, and a fresh process state).
  void Reset();
  void Poll();

  const std::optional<CloudUser>& CurrentUser() const { return m_User; }
  // Reads the saved sign-in and checks it with the server (a token refresh). The error is
  // "no user" when nobody is signed in.
  void ReloadUser(Done done);
  void SignInAnonymously(Done done);
  // Signs in with a provider's token (a Google id token or a social access token).
  void SignInWithProvider(const std::string& providerId, const std::string& token, Done done);
  // Adds the provider to the signed-in user.
  void LinkWithProvider(const std::string& providerId, const std::string& token, Done done);
  // Revokes the session on the server (fire-and-forget) and forgets it here at once.
  void SignOut();
  // Calls a server function with `data`; the result is the function's JSON answer text.
  void CallFunction(const std::string& name, const boost::json::object& data, CallDone done);
  // A token from the development identity provider of the server (`subject` names the
  // pretend account); the error is set when the server does not offer one.
  void RequestTestProviderToken(const std::string& providerId, const std::string& subject, CallDone done);

  // The messaging token of this installation, made once and kept in the settings.
  std::string MessagingToken();
  void SetTopic(const std::string& topic, bool subscribe);
  const std::set<std::string>& Topics() const { return m_Topics; }

  void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});

 private:
  struct Session {
    CloudUser user;
    std::string idToken;
    std::string refreshToken;
    std::int64_t expiresAt = 0;  // seconds since 1970
  };

  CloudTransport& Transport();
  void Later(std::function<void()> task);
  void Post(const std::string& path, const boost::json::object& body, const std::string& bearer,
            std::function<void(const std::string& error, const boost::json::object& answer)> done);
  // Runs `then` with a fresh id token (refreshed first when it is about to expire).
  void WithFreshToken(std::function<void(const std::string& error)> then);
  void TakeSession(const boost::json::object& answer, CloudUser user);
  bool LoadSavedSession();
  void SaveSession() const;
  void ForgetSession();

  std::unique_ptr<CloudTransport> m_Transport;
  std::vector<std::function<void()>> m_Queue;
  std::optional<Session> m_Session;
  std::optional<CloudUser> m_User;
  bool m_SavedSessionRead = false;
  std::set<std::string> m_Topics;
};

}  // namespace standin
