/*
 * Cuts a line of talk into the pieces that are typed one by one. The text is first split into code
 * points, so that all later positions count characters and not bytes. A single pass from left to
 * right then queues tags whole and other characters singly, while emoticon markers go into a map
 * keyed by the number of pieces queued so far.
 */
#include "vn/stage/TalkText.h"

#include <array>
#include <cctype>

namespace Farlane {

namespace {

constexpr std::size_t kMARKER_LENGTH = 7;  // "$%", three digits, two unread characters
constexpr std::size_t kCOLOR_TAG_LENGTH = 8;

// The code points of a UTF-8 text, each as its own string; a stray byte is a character alone.
std::vector<std::string> CodePoints(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    // A sequence cut off by the end of the text falls back to one byte, which also keeps the reads
    // below in range.
    if (i + length > text.size()) length = 1;
    // Continuation bytes have the form 10xxxxxx; at the first other byte the lead stands alone,
    // and setting the length to 1 also ends the loop.
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
    out.emplace_back(text.substr(i, length));
    i += length;
  }
  return out;
}

// A multi-byte character is never a digit, and the cast keeps a negative char out of isdigit.
bool IsDigit(const std::string& c) { return c.size() == 1 && std::isdigit(static_cast<unsigned char>(c[0])); }
bool IsHex(const std::string& c) { return c.size() == 1 && std::isxdigit(static_cast<unsigned char>(c[0])); }

// The caller makes sure that from + count does not pass the end.
std::string Join(const std::vector<std::string>& chars, std::size_t from, std::size_t count) {
  std::string s;
  for (std::size_t k = from; k < from + count; ++k) s += chars[k];
  return s;
}

bool IsShortTag(std::string_view tag) {
  static constexpr std::array<std::string_view, 6> kTags{"[b]", "[i]", "[u]", "[s]", "[c]", "[-]"};
  for (std::string_view t : kTags)
    if (t == tag) return true;
  return false;
}

bool IsClosingTag(std::string_view tag) {
  static constexpr std::array<std::string_view, 5> kTags{"[/b]", "[/i]", "[/u]", "[/s]", "[/c]"};
  for (std::string_view t : kTags)
    if (t == tag) return true;
  return false;
}

}  // namespace

TalkPieces SplitTalkText(std::string_view text) {
  TalkPieces pieces;
  const std::vector<std::string> chars = CodePoints(text);
  const std::size_t n = chars.size();
  // Returns the count so that the caller can advance by what it queued.
  auto queue = [&](std::size_t from, std::size_t count) {
    pieces.tokens.push_back(Join(chars, from, count));
    return count;
  };
  for (std::size_t i = 0; i < n;) {
    const std::size_t left = n - i;
    if (chars[i] != "[") {
      // The length test comes first because the tests after it index ahead.
      const bool marker = chars[i] == "$" && left >= kMARKER_LENGTH && chars[i + 1] == "%" && IsDigit(chars[i + 2]) &&
                          IsDigit(chars[i + 3]) && IsDigit(chars[i + 4]);
      if (marker) {
        const int number = std::stoi(Join(chars, i + 2, 3));
        // In "ab$%012xyc" two pieces precede the marker, so the entry is 2 → 12 and "c" becomes
        // piece 2. An existing key is not overwritten.
        pieces.emoticons.emplace(static_cast<int>(pieces.tokens.size()), number);
        i += kMARKER_LENGTH;
      } else {
        i += queue(i, 1);
      }
      continue;
    }
    if (left >= 3 && IsShortTag(Join(chars, i, 3))) {
      i += queue(i, 3);
    } else if (left >= 4 && IsClosingTag(Join(chars, i, 4))) {
      i += queue(i, 4);
    } else if (left >= kCOLOR_TAG_LENGTH && IsHex(chars[i + 1]) && IsHex(chars[i + 2]) && IsHex(chars[i + 3]) &&
               IsHex(chars[i + 4]) && IsHex(chars[i + 5]) && IsHex(chars[i + 6])) {
      i += queue(i, kCOLOR_TAG_LENGTH);
    } else {
      // Only the bracket is taken, so a tag right behind it is still found: "[[b]" gives "[" and
      // "[b]".
      i += queue(i, 1);
    }
  }
  return pieces;
}

}  // namespace Farlane
