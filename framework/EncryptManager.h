#pragma once

#include <boost/describe/enum.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Farlane {

// Base64 for stored settings. It is an encoding, not a cipher: nothing secret may be stored
// through it.
class EncryptManager {
 public:
  // How a stored record is encoded. MD5 is named by stored data of older builds; nothing
  // encodes with it.
  enum class kTYPE { None = 0, Base64 = 1, MD5 = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kTYPE, None, Base64, MD5)

  static EncryptManager& Instance();

  EncryptManager(const EncryptManager&) = delete;
  EncryptManager& operator=(const EncryptManager&) = delete;

  // Base64 (standard alphabet, with padding) of the text's bytes.
  std::string EncryptBase64(std::string_view text) const;
  // The decoded bytes; spaces, tabs and line breaks are ignored. nullopt when the text is not
  // Base64 (a character outside the alphabet, a length that is not a multiple of four, or
  // padding anywhere but at the end).
  std::optional<std::string> DecryptBase64(std::string_view base64) const;

 private:
  EncryptManager() = default;
};

}  // namespace Farlane
