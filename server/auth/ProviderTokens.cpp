#include "server/auth/ProviderTokens.h"

#include "host/json/Json.h"
#include "server/auth/Jwt.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using BioPointer = std::unique_ptr<BIO, BioFree>;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error(fmt::format("cannot read {}", path.string()));
  }
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PublicPem(EVP_PKEY* key) {
  BioPointer bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1) {
    throw std::runtime_error("cannot write a public key");
  }
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

void KeyFree::operator()(EVP_PKEY* key) const {
  EVP_PKEY_free(key);
}

KeyPointer ReadPemKey(const std::string& pem, bool private_part) {
  BioPointer bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  EVP_PKEY* key = private_part ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                               : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
  if (key == nullptr || EVP_PKEY_base_id(key) != EVP_PKEY_RSA) {
    EVP_PKEY_free(key);
    throw std::runtime_error("not an RSA key in PEM form");
  }
  return KeyPointer(key);
}

void ProviderTokens::LoadFile(const std::filesystem::path& path) {
  host::json::Errors errors;
  const std::optional<boost::json::value> document = host::json::Parse(ReadAll(path), &errors);
  if (!document || !document->is_object()) {
    throw std::runtime_error(
        fmt::format("{}: not a JSON object: {}", path.string(), errors.ToString()));
  }
  for (const auto& provider : document->as_object()) {
    const auto fail = [&](std::string_view what) {
      return std::runtime_error(fmt::format("{}: {}: {}", path.string(), provider.key(), what));
    };
    const auto* entry = provider.value().if_object();
    const auto text = [&](std::string_view key) {
      const auto* value = entry != nullptr ? entry->if_contains(key) : nullptr;
      if (value == nullptr || !value->is_string()) {
        throw fail(fmt::format("\"{}\" must be a text", key));
      }
      return std::string(value->as_string());
    };
    const std::string issuer = text("issuer");
    const std::string audience = text("audience");
    const auto* keys = entry->if_contains("keys");
    if (keys == nullptr || !keys->is_object()) {
      throw fail("\"keys\" must map key ids to PEM public keys");
    }
    for (const auto& key : keys->as_object()) {
      if (!key.value().is_string()) {
        throw fail(fmt::format("key {} is not a text", std::string_view(key.key())));
      }
      try {
        AddKey(provider.key(), issuer, audience, key.key(),
               ReadPemKey(std::string(key.value().as_string()), false));
      } catch (const std::runtime_error& error) {
        throw fail(fmt::format("key {}: {}", std::string_view(key.key()), error.what()));
      }
    }
  }
}

void ProviderTokens::AddKey(const std::string& provider, const std::string& issuer,
                            const std::string& audience, const std::string& key_id,
                            KeyPointer key) {
  Provider& entry = providers_[provider];
  entry.issuer = issuer;
  entry.audience = audience;
  entry.keys[key_id] = std::move(key);
}

std::optional<std::string> ProviderTokens::Verify(const std::string& provider,
                                                  const std::string& token,
                                                  std::int64_t now_s) const {
  const auto entry = providers_.find(provider);
  if (entry == providers_.end()) {
    return std::nullopt;
  }
  const std::optional<boost::json::object> claims =
      jwt::VerifyRs256(token, now_s, [&](const std::string& key_id) -> EVP_PKEY* {
        const auto key = entry->second.keys.find(key_id);
        return key != entry->second.keys.end() ? key->second.get() : nullptr;
      });
  if (!claims) {
    return std::nullopt;
  }
  const auto is = [&](std::string_view key, const std::string& wanted) {
    const auto* value = claims->if_contains(key);
    return value != nullptr && value->is_string() && value->as_string() == wanted;
  };
  const auto* subject = claims->if_contains("sub");
  if (!is("iss", entry->second.issuer) || !is("aud", entry->second.audience) ||
      subject == nullptr || !subject->is_string() || subject->as_string().empty()) {
    return std::nullopt;
  }
  return std::string(subject->as_string());
}

TestIdentityProvider::TestIdentityProvider(const std::filesystem::path& key_file,
                                           std::string audience)
    : audience_(std::move(audience)) {
  if (std::filesystem::exists(key_file)) {
    key_ = ReadPemKey(ReadAll(key_file), true);
  } else {
    key_.reset(EVP_RSA_gen(2048));
    if (!key_) {
      throw std::runtime_error("cannot make an RSA key");
    }
    BioPointer bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    std::filesystem::create_directories(key_file.parent_path());
    const int fd = ::open(key_file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool written = fd >= 0 && ::write(fd, data, static_cast<std::size_t>(size)) == size;
    if (fd >= 0) {
      ::close(fd);
    }
    if (!written) {
      throw std::runtime_error(fmt::format("cannot write {}", key_file.string()));
    }
  }
  public_pem_ = PublicPem(key_.get());
}

std::string TestIdentityProvider::Issue(const std::string& provider, const std::string& subject,
                                        std::int64_t now_s) const {
  return jwt::SignRs256({{"iss", kIssuer},
                         {"aud", audience_ + ":" + provider},
                         {"sub", subject},
                         {"iat", now_s},
                         {"exp", now_s + 3600}},
                        kKeyId, key_.get());
}

void TestIdentityProvider::Trust(ProviderTokens& tokens, const std::string& provider) const {
  tokens.AddKey(provider, kIssuer, audience_ + ":" + provider, kKeyId,
                ReadPemKey(public_pem_, false));
}

}  // namespace server
