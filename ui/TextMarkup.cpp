/*
 * Converts label text into styled characters and the matching plain UTF-8. ParseMarkup walks the
 * bytes once: a complete tag changes the running style, and everything else goes through Next,
 * which yields one code point and moves the index. DecodeUtf8 uses the same decoder without
 * looking for tags, and AppendUtf8 does the reverse. Next moves at least one byte forward on each
 * call, which is what makes these loops end.
 */
#include "ui/TextMarkup.h"

#include <cctype>

namespace ui {

namespace {

// Decodes one code point at `i`, advancing it; malformed input gives U+FFFD and one byte.
char32_t Next(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The top bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A stray
  // continuation byte gives 0.
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  // A sequence cut short by the end of the text is refused here, which keeps s[i + k] below in
  // range.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: E2 41
    // 42 gives U+FFFD, then A and B.
    if ((b >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // A well-formed sequence with a forbidden value is consumed whole: C0 80 gives a single U+FFFD,
  // not two.
  const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  i += len;
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// With six digits alpha stays 255: "ff8000" gives 255, 128, 0, 255 before scaling to 0..1. `out`
// is untouched on failure.
bool ParseColour(std::string_view hex, host::Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  int v[4] = {0, 0, 0, 255};
  for (std::size_t k = 0; k < hex.size() / 2; ++k) {
    const int hi = Hex(hex[2 * k]), lo = Hex(hex[2 * k + 1]);
    if (hi < 0 || lo < 0) return false;
    v[k] = hi * 16 + lo;
  }
  out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
  return true;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // There are never more code points than bytes, so this one reservation is enough.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out.push_back(Next(text, i));
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

ParsedText ParseMarkup(std::string_view text) {
  ParsedText out;
  // A stack, so that [-] returns to the enclosing colour. Bold and italic are counters for the
  // same reason: in [b][b]x[/b]y the y is still bold.
  std::vector<host::Color> colours;
  int bold = 0, italic = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '[') {
      const auto close = text.find(']', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        host::Color c;
        bool consumed = true;
        if (tag == "-") {
          if (!colours.empty()) colours.pop_back();
        } else if (tag == "b") {
          ++bold;
        } else if (tag == "/b") {
          bold = bold > 0 ? bold - 1 : 0;
        } else if (tag == "i") {
          ++italic;
        } else if (tag == "/i") {
          italic = italic > 0 ? italic - 1 : 0;
        } else if (ParseColour(tag, c)) {
          colours.push_back(c);
        } else {
          consumed = false;  // not a tag: the bracket is text
        }
        if (consumed) {
          i = close + 1;
          continue;
        }
      }
    }
    // After a bracket that is not a tag, only the '[' is taken as text and scanning goes on right
    // behind it, so "[x[b]y" shows "[xy" with a bold y.
    StyledChar ch;
    ch.code = Next(text, i);
    if (!colours.empty()) {
      ch.color = colours.back();
      ch.hasColor = true;
    }
    ch.bold = bold > 0;
    ch.italic = italic > 0;
    out.chars.push_back(ch);
    AppendUtf8(out.plain, ch.code);
  }
  return out;
}

std::string StripMarkup(std::string_view text) { return ParseMarkup(text).plain; }

}  // namespace ui
