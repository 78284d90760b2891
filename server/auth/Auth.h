#pragma once

// Sign-in: anonymous accounts, provider sign-in and linking, session tokens and their refresh,
// sign-out and deletion. Session tokens are HS256 and name the user's token generation, which
// sign-out and deletion move on, so older tokens stop working at once.

#include "server/auth/ProviderTokens.h"
#include "server/store/Store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace server {

// A sign-in failure, answered with the HTTP status it names.
struct AuthFailure {
  int http_status;
  std::string status;  // "UNAUTHENTICATED", "INVALID_ARGUMENT", ...
  std::string message;
};

// The session a signed token names: its user and the token generation it was issued for.
struct SignedSession {
  std::string uid;
  std::int64_t generation = 0;
};

// The user a valid bearer token stands for, with the session's generation and the account's ban.
struct VerifiedCaller {
  std::string uid;
  std::int64_t generation = 0;
  bool banned = false;
};

class Auth {
 public:
  static constexpr std::int64_t kTokenLifetimeS = 3600;

  Auth(Store& store, std::string signing_key, const ProviderTokens& providers,
       std::function<std::int64_t()> now_s);

  // The user a bearer token stands for, or nothing when it is not valid now.
  std::optional<VerifiedCaller> Verified(const std::string& id_token) const;
  // The session of a token whose signature, issuer and lifetime hold, without asking the store
  // whether the session is still current: a caller that edits the user's row checks the
  // generation there, under the row's lock (Store::EditUser).
  std::optional<SignedSession> SignedSessionOf(const std::string& id_token) const;

  using Answer = std::variant<boost::json::object, AuthFailure>;
  Answer SignUp();
  // body: {"providerId": "google.com", "idToken" | "accessToken": ...}; with a signed-in caller
  // the provider account is linked to that user.
  Answer SignInWithIdp(const boost::json::object& body, const std::optional<std::string>& caller);
  Answer Refresh(const boost::json::object& body);
  Answer SignOut(const std::string& uid);
  Answer Delete(const std::string& uid);

  std::string IssueIdToken(const std::string& uid, std::int64_t generation) const;

 private:
  boost::json::object Session(const std::string& uid, std::int64_t generation,
                              const std::string& refresh_token);
  boost::json::object NewSession(const std::string& uid);

  Store& store_;
  std::string key_;
  const ProviderTokens& providers_;
  std::function<std::int64_t()> now_s_;
};

}  // namespace server
