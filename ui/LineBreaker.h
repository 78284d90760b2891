#pragma once
// Where a line of text may break: the Unicode line-breaking rules (libunibreak), plus two rules
// of our own that the phone texts need. Korean keeps words whole ("keep-all": Hangul breaks only
// where there is a space or punctuation), and Japanese follows kinsoku: no closing mark, small
// kana or prolonged sound mark at the start of a line, no opening bracket at its end.
#include <vector>

namespace ui {

enum class Break : unsigned char { Must, Allow, No };

// One entry per character: may the line break after it?
std::vector<Break> LineBreakOpportunities(const std::vector<char32_t>& text);

struct LineSpan {
  int first = 0;  // first character
  int end = 0;    // one past the last character (trailing spaces excluded)
  float width = 0;
};

// Greedy wrapping of characters with the given advances into lines of at most `maxWidth`
// (no limit when maxWidth <= 0). A word longer than the line is broken between characters.
std::vector<LineSpan> WrapLines(const std::vector<char32_t>& text, const std::vector<float>& advances,
                                const std::vector<Break>& breaks, float maxWidth);

bool IsHangul(char32_t c);

}  // namespace ui
