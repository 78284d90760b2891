#include "framework/EncryptManager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace Farlane {

namespace {

// OpenSSL takes int lengths, so long texts go through in pieces: whole groups of three bytes
// to encode, of four characters to decode.
constexpr std::size_t kEncodeChunk = 3 * 4096;
constexpr std::size_t kDecodeChunk = 4 * 4096;

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsIgnoredSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

EncryptManager& EncryptManager::Instance() {
  static EncryptManager instance;
  return instance;
}

std::string EncryptManager::EncryptBase64(std::string_view text) const {
  std::string encoded;
  encoded.reserve((text.size() + 2) / 3 * 4);
  std::string block(kEncodeChunk / 3 * 4 + 1, '\0');
  for (std::size_t at = 0; at < text.size(); at += kEncodeChunk) {
    const std::string_view piece = text.substr(at, kEncodeChunk);
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(block.data()), Bytes(piece), static_cast<int>(piece.size()));
    encoded.append(block.data(), static_cast<std::size_t>(written));
  }
  return encoded;
}

std::optional<std::string> EncryptManager::DecryptBase64(std::string_view base64) const {
  std::string letters;
  letters.reserve(base64.size());
  std::copy_if(base64.begin(), base64.end(), std::back_inserter(letters), [](char c) { return !IsIgnoredSpace(c); });
  if (letters.size() % 4 != 0) {
    return std::nullopt;
  }
  const std::size_t padding = letters.ends_with("==") ? 2 : (letters.ends_with('=') ? 1 : 0);
  if (!std::all_of(letters.begin(), letters.end() - static_cast<std::ptrdiff_t>(padding), IsBase64Letter)) {
    return std::nullopt;
  }

  std::string decoded;
  std::string block(kDecodeChunk / 4 * 3, '\0');
  const std::string_view all = letters;
  for (std::size_t at = 0; at < all.size(); at += kDecodeChunk) {
    const std::string_view piece = all.substr(at, kDecodeChunk);
    const int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(block.data()), Bytes(piece), static_cast<int>(piece.size()));
    if (written < 0) {
      return std::nullopt;
    }
    decoded.append(block.data(), static_cast<std::size_t>(written));
  }
  // OpenSSL decodes padding as zero bytes; they are not part of the data.
  decoded.resize(decoded.size() - padding);
  return decoded;
}

}  // namespace Farlane
