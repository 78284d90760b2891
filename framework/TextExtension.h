#pragma once

#include <string>
#include <string_view>

namespace Farlane {

class TextExtension {
 public:
  TextExtension() = delete;

  // Thousands grouped with commas, no decimals: 1234567 -> "1,234,567", -1000 -> "-1,000".
  static std::string ParseToCashFormat(int value);
  // The text formatted as above when it is a 32-bit integer (surrounding spaces and a leading
  // sign allowed), otherwise the text unchanged ("12a" stays "12a").
  static std::string ParseToCashFormat(std::string_view text);

  // One or more of A-Z, a-z, 0-9 and nothing else.
  static bool IsEnglishAndNumber(std::string_view text);
  // Every character of the UTF-8 text is a letter, a decimal digit, a non-spacing mark or a
  // spacing combining mark, of any script. Empty text passes; malformed UTF-8 does not.
  static bool IsUnicodeCategory(std::string_view utf8);

  // The part after the last '/' ('\' for the second); the whole text when there is none.
  static std::string LastOfSlashString(std::string_view text);
  static std::string LastOfBackSlashString(std::string_view text);
  // "" stays ""; otherwise the text ending with exactly the '/' it had or one added.
  static std::string AppendLastSlash(std::string_view text);

  static void Clear(std::string& builder);
};

}  // namespace Farlane
