#include "server/auth/Jwt.h"

#include "server/auth/Crypto.h"

#include <openssl/evp.h>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>
#include <vector>

namespace server::jwt {
namespace {

std::string Encode(const boost::json::object& header, const boost::json::object& claims) {
  return Base64UrlEncode(boost::json::serialize(header)) + "." +
         Base64UrlEncode(boost::json::serialize(claims));
}

std::optional<boost::json::object> DecodeObject(std::string_view part) {
  const std::optional<std::string> text = Base64UrlDecode(part);
  if (!text) {
    return std::nullopt;
  }
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(*text, error);
  if (error || !value.is_object()) {
    return std::nullopt;
  }
  return std::move(value.as_object());
}

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

}  // namespace

namespace detail {

std::optional<DecodedToken> Split(std::string_view token) {
  const std::size_t first = token.find('.');
  const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  std::optional<boost::json::object> header = DecodeObject(token.substr(0, first));
  std::optional<boost::json::object> claims =
      DecodeObject(token.substr(first + 1, second - first - 1));
  std::optional<std::string> signature = Base64UrlDecode(token.substr(second + 1));
  if (!header || !claims || !signature) {
    return std::nullopt;
  }
  return DecodedToken{std::move(*header), std::move(*claims), std::string(token.substr(0, second)),
                      std::move(*signature)};
}

bool HasLiveExpiry(const boost::json::object& claims, std::int64_t now_s) {
  const auto* exp = claims.if_contains("exp");
  return exp != nullptr && exp->is_int64() && exp->as_int64() > now_s;
}

bool VerifyRsaSignature(const DecodedToken& decoded, EVP_PKEY* key) {
  DigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1) {
    return false;
  }
  return EVP_DigestVerify(context.get(),
                          reinterpret_cast<const unsigned char*>(decoded.signature.data()),
                          decoded.signature.size(),
                          reinterpret_cast<const unsigned char*>(decoded.signed_text.data()),
                          decoded.signed_text.size()) == 1;
}

std::string KeyId(const DecodedToken& decoded) {
  const auto* kid = decoded.header.if_contains("kid");
  return kid != nullptr && kid->is_string() ? std::string(kid->as_string()) : std::string();
}

}  // namespace detail

std::string SignHs256(const boost::json::object& claims, std::string_view key) {
  const std::string text = Encode({{"alg", "HS256"}, {"typ", "JWT"}}, claims);
  return text + "." + Base64UrlEncode(HmacSha256(key, text));
}

std::optional<boost::json::object> VerifyHs256(std::string_view token, std::string_view key,
                                               std::int64_t now_s) {
  std::optional<detail::DecodedToken> decoded = detail::Split(token);
  if (!decoded) {
    return std::nullopt;
  }
  const auto* alg = decoded->header.if_contains("alg");
  if (alg == nullptr || !alg->is_string() || alg->as_string() != "HS256" ||
      !ConstantTimeEquals(HmacSha256(key, decoded->signed_text), decoded->signature) ||
      !detail::HasLiveExpiry(decoded->claims, now_s)) {
    return std::nullopt;
  }
  return std::move(decoded->claims);
}

std::string SignRs256(const boost::json::object& claims, const std::string& key_id, EVP_PKEY* key) {
  const std::string text = Encode({{"alg", "RS256"}, {"typ", "JWT"}, {"kid", key_id}}, claims);
  DigestContext context(EVP_MD_CTX_new());
  std::size_t size = 0;
  if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &size,
                     reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1) {
    throw std::runtime_error("RS256 signing failed");
  }
  std::vector<unsigned char> signature(size);
  if (EVP_DigestSign(context.get(), signature.data(), &size,
                     reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1) {
    throw std::runtime_error("RS256 signing failed");
  }
  return text + "." +
         Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(signature.data()), size));
}

}  // namespace server::jwt
