#include "ui/LineBreaker.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

namespace ui {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

bool IsNewline(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// Characters that must not start a line (Japanese closing marks, small kana, prolonged sound).
bool NoLineStart(char32_t c) {
  static const char32_t kList[] = {U'、', U'。', U'，', U'．', U'・', U'：', U'；', U'？', U'！', U'ー', U'」', U'』', U'）',
                                   U'］', U'｝', U'〉', U'》', U'〕', U'】', U'〟', U'’',  U'”',  U'ぁ', U'ぃ', U'ぅ', U'ぇ',
                                   U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ',
                                   U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ', U'々', U'ゝ', U'ゞ', U'ヽ', U'ヾ', U'…',
                                   U'‥',  U'〜', U'?',  U'!',  U')',  U']',  U'}',  U',',  U'.',  U':',  U';'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// Characters that must not end a line (opening brackets and quotes).
bool NoLineEnd(char32_t c) {
  static const char32_t kList[] = {U'「', U'『', U'（', U'［', U'｛', U'〈', U'《', U'〔',
                                   U'【', U'〝', U'‘',  U'“',  U'(',  U'[',  U'{'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

bool IsWordChar(char32_t c) { return IsHangul(c) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

std::vector<Break> LineBreakOpportunities(const std::vector<char32_t>& text) {
  std::vector<Break> out(text.size(), Break::No);
  if (text.empty()) return out;
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });
  std::vector<char> raw(text.size());
  std::vector<utf32_t> codes(text.begin(), text.end());
  set_linebreaks_utf32(codes.data(), codes.size(), "", raw.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    Break b = raw[i] == LINEBREAK_MUSTBREAK ? Break::Must : raw[i] == LINEBREAK_ALLOWBREAK ? Break::Allow : Break::No;
    if (b == Break::Allow && i + 1 < text.size()) {
      const char32_t a = text[i], n = text[i + 1];
      // Keep-all: no break inside a Korean word (between Hangul and letters or digits).
      if ((IsHangul(a) || IsHangul(n)) && IsWordChar(a) && IsWordChar(n)) b = Break::No;
      // Kinsoku.
      if (NoLineStart(n) || NoLineEnd(a)) b = Break::No;
    }
    out[i] = b;
  }
  // The end of the text is a mandatory break for libunibreak; it is not a line of its own.
  if (!IsNewline(text.back())) out.back() = Break::Allow;
  return out;
}

std::vector<LineSpan> WrapLines(const std::vector<char32_t>& text, const std::vector<float>& advances,
                                const std::vector<Break>& breaks, float maxWidth) {
  std::vector<LineSpan> lines;
  const int n = static_cast<int>(text.size());
  int start = 0;
  while (start <= n) {
    float width = 0;
    int lastBreak = -1;  // index of the last char after which we may break
    int i = start;
    int end = n;
    bool forced = false;
    for (; i < n; ++i) {
      if (IsNewline(text[i])) {
        end = i;
        forced = true;
        break;
      }
      const float w = advances[i];
      if (maxWidth > 0 && width + w > maxWidth && !IsSpace(text[i]) && i > start) {
        end = lastBreak >= start ? lastBreak + 1 : i;  // at the last opportunity, else mid-word
        break;
      }
      width += w;
      if (breaks[i] != Break::No) lastBreak = i;
    }
    if (i == n && !forced) end = n;
    LineSpan line{start, end, 0};
    while (line.end > line.first && IsSpace(text[line.end - 1])) --line.end;
    for (int k = line.first; k < line.end; ++k) line.width += advances[k];
    lines.push_back(line);
    if (forced) {
      start = end + 1;
      if (start == n) {  // a final newline ends the text with an empty line
        lines.push_back({n, n, 0});
        break;
      }
      continue;
    }
    if (end >= n) break;
    start = end;
    while (start < n && IsSpace(text[start])) ++start;  // spaces at a wrap do not start the next line
    if (start >= n) break;
  }
  return lines;
}

}  // namespace ui
