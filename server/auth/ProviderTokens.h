#pragma once

// Identity-provider tokens (Google id tokens, social access tokens): RS256 tokens checked
// against the keys, issuer and audience configured for each provider.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

using EVP_PKEY = struct evp_pkey_st;

namespace server {

struct KeyFree {
  void operator()(EVP_PKEY* key) const;
};
using KeyPointer = std::unique_ptr<EVP_PKEY, KeyFree>;

// Reads a PEM public key (or private key when private_part is set). Throws std::runtime_error.
KeyPointer ReadPemKey(const std::string& pem, bool private_part);

class ProviderTokens {
 public:
  struct Provider {
    std::string issuer;
    std::string audience;
    std::map<std::string, KeyPointer> keys;  // by key id
  };

  // A JSON file {"google.com": {"issuer": ..., "audience": ..., "keys": {"<kid>": "<PEM>"}}, ...}.
  // Throws std::runtime_error naming the file and the entry that is wrong.
  void LoadFile(const std::filesystem::path& path);
  void AddKey(const std::string& provider, const std::string& issuer, const std::string& audience,
              const std::string& key_id, KeyPointer key);

  // The provider's account id ("sub") when the token is good.
  std::optional<std::string> Verify(const std::string& provider, const std::string& token,
                                    std::int64_t now_s) const;

 private:
  std::map<std::string, Provider> providers_;
};

// Issues provider tokens for development, under a key it keeps in the data folder.
class TestIdentityProvider {
 public:
  static constexpr const char* kIssuer = "glimmerhaven-test-idp";
  static constexpr const char* kKeyId = "test-idp";

  TestIdentityProvider(const std::filesystem::path& key_file, std::string audience);
  std::string Issue(const std::string& provider, const std::string& subject,
                    std::int64_t now_s) const;
  // Lets tokens from this provider be accepted for every given provider name.
  void Trust(ProviderTokens& tokens, const std::string& provider) const;

 private:
  KeyPointer key_;
  std::string public_pem_;
  std::string audience_;
};

}  // namespace server
