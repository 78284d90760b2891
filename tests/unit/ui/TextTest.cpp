// Label text: markup parsing and line breaking, without a font (advances are given).
#include <gtest/gtest.h>

#include "ui/LineBreaker.h"
#include "ui/TextMarkup.h"

namespace {

using ui::Break;

TEST(Markup, ColoursNestStylesToggleAndUnknownTagsStayText) {
  const ui::ParsedText t = ui::ParseMarkup("a[ff0000]b[00ff0080]c[-]d[-]e[b]f[/b][i]g[x]h");
  EXPECT_EQ(t.plain, "abcdefg[x]h");
  ASSERT_EQ(t.chars.size(), 11u);
  EXPECT_FALSE(t.chars[0].hasColor);
  EXPECT_TRUE(t.chars[1].hasColor);
  EXPECT_FLOAT_EQ(t.chars[1].color.r, 1.f);
  EXPECT_FLOAT_EQ(t.chars[2].color.g, 1.f);
  EXPECT_NEAR(t.chars[2].color.a, 128 / 255.f, 1e-6);
  EXPECT_FLOAT_EQ(t.chars[3].color.r, 1.f);  // back to the outer colour
  EXPECT_FALSE(t.chars[4].hasColor);
  EXPECT_TRUE(t.chars[5].bold);
  EXPECT_FALSE(t.chars[6].bold);
  EXPECT_TRUE(t.chars[6].italic);
  EXPECT_TRUE(t.chars[10].italic);  // an unclosed tag runs to the end
}

TEST(Markup, EdgeCases) {
  struct Case {
    const char* in;
    const char* plain;
  };
  const Case cases[] = {
      {"[-]x", "x"},                 // a stray close is ignored
      {"[ff00]x", "[ff00]x"},        // not a colour: text
      {"[gg0000]x", "[gg0000]x"},    // not hex: text
      {"x[", "x["},                  // a bracket that never closes
      {"[b][b]x[/b]y[/b]z", "xyz"},  // counted, not toggled
      {"안녕[ff0000]하세요[-]", "안녕하세요"},
      {"\xff"
       "a",
       "\xEF\xBF\xBD"
       "a"},  // a broken byte becomes U+FFFD
  };
  for (const Case& c : cases) EXPECT_EQ(ui::StripMarkup(c.in), c.plain) << c.in;
  const ui::ParsedText nested = ui::ParseMarkup("[b][b]x[/b]y[/b]z");
  EXPECT_TRUE(nested.chars[1].bold);
  EXPECT_FALSE(nested.chars[2].bold);
}

// Lines as text, for readable expectations: every character is one unit wide.
std::vector<std::string> Wrap(const std::string& utf8, float width) {
  const std::vector<char32_t> text = ui::DecodeUtf8(utf8);
  const std::vector<float> advances(text.size(), 1.f);
  std::vector<std::string> out;
  for (const ui::LineSpan& l : ui::WrapLines(text, advances, ui::LineBreakOpportunities(text), width)) {
    std::string s;
    for (int i = l.first; i < l.end; ++i) ui::AppendUtf8(s, text[i]);
    out.push_back(s);
  }
  return out;
}

TEST(LineBreaking, WrapsAsTheLanguagesExpect) {
  struct Case {
    const char* what;
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"english at spaces", "the quick brown fox", 10, {"the quick", "brown fox"}},
      {"a word longer than the line", "abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
      {"korean keeps words whole", "오늘은 날씨가 좋네요", 6, {"오늘은", "날씨가", "좋네요"}},
      {"korean word too long breaks inside", "가나다라마바", 4, {"가나다라", "마바"}},
      {"japanese breaks between characters", "あいうえおかきく", 4, {"あいうえ", "おかきく"}},
      {"no closing mark at a line start", "あいう。えお", 3, {"あい", "う。え", "お"}},
      {"no small kana at a line start", "あいっうえ", 2, {"あ", "いっ", "うえ"}},
      {"no opening bracket at a line end", "あい「うえ」", 3, {"あい", "「う", "え」"}},
      {"newlines are kept", "ab\ncd", 10, {"ab", "cd"}},
      {"no width: one line", "a b c", 0, {"a b c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.what;
}

TEST(LineBreaking, EmptyTextIsOneEmptyLine) { EXPECT_EQ(Wrap("", 5), std::vector<std::string>{""}); }

}  // namespace
