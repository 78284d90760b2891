#include "server/auth/Auth.h"

#include "server/auth/Crypto.h"
#include "server/auth/Jwt.h"

#include <spdlog/spdlog.h>

namespace server {
namespace {

namespace json = boost::json;

constexpr const char* kIssuer = "glimmerhaven";

AuthFailure Unauthenticated(std::string message) {
  return {401, "UNAUTHENTICATED", std::move(message)};
}

AuthFailure InvalidArgument(std::string message) {
  return {400, "INVALID_ARGUMENT", std::move(message)};
}

std::optional<std::string> TextField(const json::object& body, std::string_view key) {
  const auto* value = body.if_contains(key);
  if (value == nullptr || !value->is_string() || value->as_string().empty()) {
    return std::nullopt;
  }
  return std::string(value->as_string());
}

}  // namespace

Auth::Auth(Store& store, std::string signing_key, const ProviderTokens& providers,
           std::function<std::int64_t()> now_s)
    : store_(store),
      key_(std::move(signing_key)),
      providers_(providers),
      now_s_(std::move(now_s)) {}

std::string Auth::IssueIdToken(const std::string& uid, std::int64_t generation) const {
  const std::int64_t now = now_s_();
  return jwt::SignHs256({{"iss", kIssuer},
                         {"sub", uid},
                         {"gen", generation},
                         {"iat", now},
                         {"exp", now + kTokenLifetimeS}},
                        key_);
}

std::optional<SignedSession> Auth::SignedSessionOf(const std::string& id_token) const {
  const std::optional<json::object> claims = jwt::VerifyHs256(id_token, key_, now_s_());
  if (!claims) {
    return std::nullopt;
  }
  const auto* uid = claims->if_contains("sub");
  const auto* generation = claims->if_contains("gen");
  const auto* issuer = claims->if_contains("iss");
  if (uid == nullptr || !uid->is_string() || generation == nullptr || !generation->is_int64() ||
      issuer == nullptr || !issuer->is_string() || issuer->as_string() != kIssuer) {
    return std::nullopt;
  }
  return SignedSession{std::string(uid->as_string()), generation->as_int64()};
}

std::optional<VerifiedCaller> Auth::Verified(const std::string& id_token) const {
  std::optional<SignedSession> session = SignedSessionOf(id_token);
  if (!session) {
    return std::nullopt;
  }
  // One look-up answers both whether the session is current and whether the account is banned.
  const std::optional<AccountState> account = store_.Account(session->uid);
  if (!account || account->generation != session->generation) {
    return std::nullopt;
  }
  return VerifiedCaller{std::move(session->uid), session->generation, account->banned};
}

json::object Auth::Session(const std::string& uid, std::int64_t generation,
                           const std::string& refresh_token) {
  return {{"idToken", IssueIdToken(uid, generation)},
          {"refreshToken", refresh_token},
          {"localId", uid},
          {"expiresIn", std::to_string(kTokenLifetimeS)}};
}

json::object Auth::NewSession(const std::string& uid) {
  const std::string refresh_token = RandomHex(32);
  store_.SaveRefreshToken(Sha256Hex(refresh_token), uid);
  return Session(uid, store_.TokenGeneration(uid).value_or(0), refresh_token);
}

Auth::Answer Auth::SignUp() {
  std::string uid = RandomHex(16);
  while (!store_.CreateUser(uid)) {
    uid = RandomHex(16);
  }
  spdlog::info("signUp: new user {}", uid);
  return NewSession(uid);
}

Auth::Answer Auth::SignInWithIdp(const json::object& body,
                                 const std::optional<std::string>& caller) {
  const std::optional<std::string> provider = TextField(body, "providerId");
  std::optional<std::string> token = TextField(body, "idToken");
  if (!token) {
    token = TextField(body, "accessToken");
  }
  if (!provider || !token) {
    return InvalidArgument("providerId and idToken or accessToken are needed");
  }
  const std::optional<std::string> subject = providers_.Verify(*provider, *token, now_s_());
  if (!subject) {
    return Unauthenticated("the provider token is not valid");
  }
  const std::optional<std::string> linked = store_.LinkedUser(*provider, *subject);
  if (caller) {
    if (linked && *linked != *caller) {
      return AuthFailure{409, "ALREADY_EXISTS", "the provider account belongs to another user"};
    }
    store_.LinkProvider(*provider, *subject, *caller);
    spdlog::info("signInWithIdp: {} linked to {}", *provider, *caller);
    return NewSession(*caller);
  }
  if (linked) {
    return NewSession(*linked);
  }
  std::string uid = RandomHex(16);
  while (!store_.CreateUser(uid)) {
    uid = RandomHex(16);
  }
  if (!store_.LinkProvider(*provider, *subject, uid)) {
    // Another call linked the same provider account a moment ago: that user is the one.
    store_.DeleteUser(uid);
    const std::optional<std::string> winner = store_.LinkedUser(*provider, *subject);
    if (!winner) {
      return AuthFailure{500, "INTERNAL", "the provider link could not be stored"};
    }
    return NewSession(*winner);
  }
  spdlog::info("signInWithIdp: new user {} from {}", uid, *provider);
  return NewSession(uid);
}

Auth::Answer Auth::Refresh(const json::object& body) {
  const std::optional<std::string> refresh_token = TextField(body, "refreshToken");
  if (!refresh_token) {
    return InvalidArgument("refreshToken is needed");
  }
  const std::optional<std::string> uid = store_.RefreshTokenOwner(Sha256Hex(*refresh_token));
  const std::optional<std::int64_t> generation = uid ? store_.TokenGeneration(*uid) : std::nullopt;
  if (!generation) {
    return Unauthenticated("the refresh token is not valid");
  }
  return Session(*uid, *generation, *refresh_token);
}

Auth::Answer Auth::SignOut(const std::string& uid) {
  store_.RevokeSessions(uid);
  spdlog::info("signOut: {}", uid);
  return json::object();
}

Auth::Answer Auth::Delete(const std::string& uid) {
  store_.DeleteUser(uid);
  spdlog::info("delete: {}", uid);
  return json::object();
}

}  // namespace server
