#pragma once

// Small wrappers over OpenSSL for what the sign-in needs: random ids, digests, MACs, base64url.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Hex text of `bytes` random bytes from the system's CSPRNG.
std::string RandomHex(std::size_t bytes);

// Lowercase hex SHA-256 of text.
std::string Sha256Hex(std::string_view text);

// Raw HMAC-SHA256 of text under key.
std::string HmacSha256(std::string_view key, std::string_view text);

// Compares in time that does not depend on where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

// Reads the key file at path, or creates it (mode 0600) with 32 fresh random bytes as hex.
// Throws std::runtime_error when the file cannot be read or written, or is too short.
std::string LoadOrCreateKey(const std::filesystem::path& path);

}  // namespace server
