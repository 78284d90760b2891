#pragma once
// Inline markup of labels: [rrggbb] or [rrggbbaa] starts a colour and [-] ends it (colours nest),
// [b]...[/b] bold, [i]...[/i] italic. Anything else in brackets is text. Parsing gives one
// styled character per code point of the visible text, so typing counts characters that show
// and a tag is never half typed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Math.h"

namespace ui {

struct StyledChar {
  char32_t code = 0;
  host::Color color{};
  bool hasColor = false;  // false: the label's own colour
  bool bold = false;
  bool italic = false;
};

struct ParsedText {
  std::vector<StyledChar> chars;
  std::string plain;  // the visible text as UTF-8, markup removed
};

// Invalid UTF-8 bytes become U+FFFD; unclosed tags simply run to the end of the text.
ParsedText ParseMarkup(std::string_view text);
// The visible text, markup removed.
std::string StripMarkup(std::string_view text);

// UTF-8 helpers shared by the text code.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);

}  // namespace ui
