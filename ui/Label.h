#pragma once
// Text in the UI font with inline markup ([ff0000]red[-], [b], [i]), wrapped to the widget's
// width by the line breaker, with an overflow mode and a visible-character count for typing.
// Layout is redone only when the text, size, width or overflow change (or the glyph atlas was
// restarted): showing one more typed character re-lays out nothing.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "ui/TextMarkup.h"
#include "ui/Widget.h"

namespace ui {

class Label : public Widget {
 public:
  enum class kOVERFLOW { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(kOVERFLOW, ShrinkContent, ClampContent, ResizeFreely, ResizeHeight)

  const std::string& text() const { return m_Text; }
  void SetText(std::string text);
  // The visible text with the markup removed.
  const std::string& PlainText();
  // Characters of the visible text (markup excluded).
  int CharacterCount();
  // How many characters show; -1 shows them all.
  void SetVisibleCount(int count) { m_VisibleCount = count; }
  int VisibleCount() const { return m_VisibleCount; }

  // Measured synchronously (design units), after wrapping.
  float TextHeight();
  float NaturalWidth();  // the widest line without wrapping
  host::Vec2 TextSize();
  int LineCount();

  void Draw(Canvas& canvas) override;
  // How many layouts all labels have made (benchmarks and tests check that typing makes none).
  static long long LayoutCount() { return s_Layouts; }

  std::string m_Text;
  int m_FontSize = 32;
  int m_Alignment = 0;  // -1 left, 0 centre, 1 right
  kOVERFLOW m_Overflow = kOVERFLOW::ClampContent;
  float m_SpacingY = 0;  // extra space between lines, design units
  int m_VisibleCount = -1;

  BOOST_DESCRIBE_CLASS(Label, (Widget), (m_Text, m_FontSize, m_Alignment, m_Overflow, m_SpacingY, m_VisibleCount), (), ())

 private:
  struct Quad {
    float x0, y0, x1, y1;  // local design units, y up
    float u0, v0, u1, v1;
    host::Color color;
    bool ownColor;
    int index;  // character index in the visible text
  };
  void EnsureLayout();
  bool LayoutAt(int fontSize, float maxWidth, bool keep);

  static inline long long s_Layouts = 0;
  void EnsureParsed();
  ParsedText m_Parsed;
  std::string m_ParsedFor;
  bool m_ParsedOnce = false;
  std::vector<Quad> m_Quads;
  std::vector<SDL_Vertex> m_Vertices;
  std::vector<int> m_Indices;
  float m_LaidHeight = 0;
  float m_LaidWidth = 0;
  float m_NaturalWidth = 0;
  int m_LineCount = 0;
  // What the current layout was made for.
  std::string m_LaidText;
  int m_LaidFontSize = -1;
  float m_LaidBoxWidth = -1;
  float m_LaidBoxHeight = -1;
  kOVERFLOW m_LaidOverflow = kOVERFLOW::ClampContent;
  float m_LaidScale = 0;
  std::uint32_t m_LaidGeneration = 0;
};

}  // namespace ui
