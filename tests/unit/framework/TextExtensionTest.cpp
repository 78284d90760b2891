#include "framework/TextExtension.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Farlane {
namespace {

TEST(TextExtension, CashFormatGroupsThousands) {
  struct Case {
    int value;
    const char* text;
  };
  // Groups are counted from the right and the sign is not a digit, so -123456 becomes "-123,456"
  // without a comma after the minus. INT_MIN needs care because its positive counterpart does not
  // fit in an int.
  const std::vector<Case> cases = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {100000, "100,000"},
      {-1, "-1"},
      {-1000, "-1,000"},
      {-123456, "-123,456"},
      {INT_MAX, "2,147,483,647"},
      {INT_MIN, "-2,147,483,648"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(TextExtension::ParseToCashFormat(value), text) << value;
  }
}

TEST(TextExtension, CashFormatOfTextOnlyTouchesInt32Numbers) {
  struct Case {
    const char* text;
    const char* formatted;
  };
  const std::vector<Case> cases = {
      {"1234567", "1,234,567"},
      {"-5000", "-5,000"},
      {"+5000", "5,000"},
      {" 42 ", "42"},
      {"12a", "12a"},
      {"", ""},
      {"1,000", "1,000"},
      {"1.5", "1.5"},
      {"2147483648", "2147483648"},
      {"-2147483648", "-2,147,483,648"},
      {"+-1", "+-1"},
      {"abc", "abc"},
  };
  for (const auto& [text, formatted] : cases) {
    EXPECT_EQ(TextExtension::ParseToCashFormat(std::string_view(text)), formatted) << "\"" << text << "\"";
  }
}

TEST(TextExtension, EnglishAndNumber) {
  for (const char* text : {"a", "Z", "9", "Player01"}) {
    EXPECT_TRUE(TextExtension::IsEnglishAndNumber(text)) << text;
  }
  // Only ASCII letters and digits pass, so accented letters fail, as does the minus of a number.
  // Empty text is refused, while IsUnicodeCategory accepts it.
  for (const char* text : {"", "a b", "under_score", "\xC3\xA9t\xC3\xA9", "abc!", "-1"}) {
    EXPECT_FALSE(TextExtension::IsEnglishAndNumber(text)) << text;
  }
}

TEST(TextExtension, UnicodeCategoryTakesLettersDigitsAndMarksOfAnyScript) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"abcXYZ019", true},
      {"\xED\x95\x9C\xEA\xB8\x80", true},  // Hangul syllables
      {"\xE3\x81\x8B\xE3\x82\x99", true},  // hiragana KA with a combining voiced mark (Mn)
      {"\xE0\xA4\x95\xE0\xA4\xBE", true},  // Devanagari KA with the vowel sign AA (Mc)
      {"\xD9\xA3", true},                  // Arabic-Indic digit three (Nd)
      {"\xD0\x96\xC3\xA9", true},          // Cyrillic ZHE, e acute
      {"\xF0\x9D\x90\x80", true},          // mathematical bold A, outside the BMP
      {"a b", false},                      // space
      {"a_b", false},                      // connector punctuation
      {"\xE2\x85\xA0", false},             // Roman numeral one is Nl, not Nd
      {"\xC2\xB2", false},                 // superscript two is No
      {"\xF0\x9F\x98\x80", false},         // an emoji
      {"\xE2\x83\x9D", false},             // enclosing circle is Me
      {"\xC3", false},                     // cut-off sequence
      {"\xC0\x81", false},                 // overlong form of U+0001
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // past U+10FFFF
      {"\x80", false},                     // stray continuation byte
  };
  for (const auto& [text, accepted] : cases) {
    EXPECT_EQ(TextExtension::IsUnicodeCategory(text), accepted) << text;
  }
}

TEST(TextExtension, PathPieces) {
  // Each function knows only its own separator. Without one the whole text is returned, and with
  // one at the very end the last piece is empty.
  EXPECT_EQ(TextExtension::LastOfSlashString("Sound/BGM/main"), "main");
  EXPECT_EQ(TextExtension::LastOfSlashString("main"), "main");
  EXPECT_EQ(TextExtension::LastOfSlashString("Sound/"), "");
  EXPECT_EQ(TextExtension::LastOfSlashString("Sound\\BGM"), "Sound\\BGM");
  EXPECT_EQ(TextExtension::LastOfBackSlashString("C:\\data\\file.txt"), "file.txt");
  EXPECT_EQ(TextExtension::LastOfBackSlashString("a/b"), "a/b");

  // Empty text stays empty, since adding a slash would turn "no folder" into a root path. A slash
  // already at the end is not doubled.
  EXPECT_EQ(TextExtension::AppendLastSlash(""), "");
  EXPECT_EQ(TextExtension::AppendLastSlash("a"), "a/");
  EXPECT_EQ(TextExtension::AppendLastSlash("a/"), "a/");
  EXPECT_EQ(TextExtension::AppendLastSlash("/"), "/");
}

TEST(TextExtension, ClearEmptiesTheBuilder) {
  std::string builder = "line one\nline two";
  // Empties the caller's string in place through a reference.
  TextExtension::Clear(builder);
  EXPECT_TRUE(builder.empty());
}

}  // namespace
}  // namespace Farlane
