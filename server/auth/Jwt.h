#pragma once

// Compact JSON web tokens: HS256 for our own session tokens, RS256 for identity-provider tokens.
// Verification pins the algorithm (the header's "alg" must be the one expected) and requires an
// integer "exp" in the future.

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using EVP_PKEY = struct evp_pkey_st;

namespace server::jwt {

std::string SignHs256(const boost::json::object& claims, std::string_view key);
std::optional<boost::json::object> VerifyHs256(std::string_view token, std::string_view key,
                                               std::int64_t now_s);

// key must be an RSA key holding its private part.
std::string SignRs256(const boost::json::object& claims, const std::string& key_id, EVP_PKEY* key);
// The key is picked by the header's "kid" through find_key, which answers nullptr when unknown.
template <class FindKey>
std::optional<boost::json::object> VerifyRs256(std::string_view token, std::int64_t now_s,
                                               FindKey&& find_key);

namespace detail {
struct DecodedToken {
  boost::json::object header;
  boost::json::object claims;
  std::string signed_text;
  std::string signature;
};
std::optional<DecodedToken> Split(std::string_view token);
bool HasLiveExpiry(const boost::json::object& claims, std::int64_t now_s);
bool VerifyRsaSignature(const DecodedToken& decoded, EVP_PKEY* key);
std::string KeyId(const DecodedToken& decoded);
}  // namespace detail

template <class FindKey>
std::optional<boost::json::object> VerifyRs256(std::string_view token, std::int64_t now_s,
                                               FindKey&& find_key) {
  std::optional<detail::DecodedToken> decoded = detail::Split(token);
  if (!decoded) {
    return std::nullopt;
  }
  const auto* alg = decoded->header.if_contains("alg");
  if (alg == nullptr || !alg->is_string() || alg->as_string() != "RS256") {
    return std::nullopt;
  }
  EVP_PKEY* key = find_key(detail::KeyId(*decoded));
  if (key == nullptr || !detail::VerifyRsaSignature(*decoded, key) ||
      !detail::HasLiveExpiry(decoded->claims, now_s)) {
    return std::nullopt;
  }
  return std::move(decoded->claims);
}

}  // namespace server::jwt
