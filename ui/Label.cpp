#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "ui/Canvas.h"
#include "ui/GlyphAtlas.h"
#include "ui/LineBreaker.h"

namespace ui {

void Label::SetText(std::string text) { m_Text = std::move(text); }

void Label::EnsureParsed() {
  // m_ParsedOnce forces the first parse even if the text equals the initial m_ParsedFor.
  if (m_ParsedFor == m_Text && m_ParsedOnce) return;
  m_Parsed = ParseMarkup(m_Text);
  m_ParsedFor = m_Text;
  m_ParsedOnce = true;
}

const std::string& Label::PlainText() {
  EnsureParsed();
  return m_Parsed.plain;
}

int Label::CharacterCount() {
  EnsureParsed();
  return static_cast<int>(m_Parsed.chars.size());
}

float Label::TextHeight() {
  EnsureLayout();
  return m_LaidHeight;
}

float Label::NaturalWidth() {
  EnsureLayout();
  return m_NaturalWidth;
}

host::Vec2 Label::TextSize() {
  EnsureLayout();
  return {m_LaidWidth, m_LaidHeight};
}

int Label::LineCount() {
  EnsureLayout();
  return m_LineCount;
}

void Label::EnsureLayout() {
  Canvas* canvas = Canvas::Main();
  if (!canvas) return;
  GlyphAtlas& atlas = GlyphAtlas::For(canvas->renderer());
  const float scale = canvas->pixelScale().y;
  // Whatever affects the layout must be compared here and recorded below, or a change to it would
  // go unnoticed.
  if (m_LaidText == m_Text && m_LaidFontSize == m_FontSize && m_LaidBoxWidth == m_Width && m_LaidBoxHeight == m_Height &&
      m_LaidOverflow == m_Overflow && m_LaidScale == scale && m_LaidGeneration == atlas.generation())
    return;
  ++s_Layouts;
  m_LaidText = m_Text;
  EnsureParsed();
  m_LaidFontSize = m_FontSize;
  m_LaidOverflow = m_Overflow;
  m_LaidScale = scale;
  const float wrapWidth = m_Overflow == kOVERFLOW::ResizeFreely ? 0.f : m_Width;
  if (m_Overflow == kOVERFLOW::ShrinkContent) {
    // The largest size, down from the label's own, at which the text fits the box.
    int size = m_FontSize;
    while (size > 4 && !LayoutAt(size, wrapWidth, false)) size = std::max(4, int(size * 0.9f));
    // Sizes step down by a tenth, cut to whole numbers: 24, 21, 18, 16. The search ends at 4, and
    // keep stores that layout even if it is still too tall.
    LayoutAt(size, wrapWidth, true);
  } else {
    LayoutAt(m_FontSize, wrapWidth, true);
  }
  if (m_Overflow == kOVERFLOW::ResizeFreely) {
    m_Width = m_LaidWidth;
    m_Height = m_LaidHeight;
  } else if (m_Overflow == kOVERFLOW::ResizeHeight) {
    m_Height = m_LaidHeight;
  }
  // Recorded after the resizing above; otherwise the label's own new size would look like a change
  // and trigger another layout.
  m_LaidBoxWidth = m_Width;
  m_LaidBoxHeight = m_Height;
  m_LaidGeneration = atlas.generation();
}

// Lays the text out at a font size; false when it does not fit the box height (the layout is
// kept only when `keep`, or when it fits).
bool Label::LayoutAt(int fontSize, float maxWidth, bool keep) {
  Canvas* canvas = Canvas::Main();
  GlyphAtlas& atlas = GlyphAtlas::For(canvas->renderer());
  const float scale = canvas->pixelScale().y;
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  const float toUnits = 1.f / scale;

  const std::size_t n = m_Parsed.chars.size();
  std::vector<char32_t> codes(n);
  std::vector<float> advances(n);
  std::vector<const Glyph*> glyphs(n);
  for (std::size_t i = 0; i < n; ++i) {
    const StyledChar& c = m_Parsed.chars[i];
    codes[i] = c.code;
    glyphs[i] = (c.code == '\n' || c.code == '\r') ? nullptr : atlas.Get(px, c.bold, c.italic, c.code);
    advances[i] = glyphs[i] ? glyphs[i]->advance * toUnits : 0.f;
  }
  const std::vector<LineSpan> lines = WrapLines(codes, advances, LineBreakOpportunities(codes), maxWidth);
  const float lineHeight = atlas.LineHeight(px) * toUnits + m_SpacingY;
  const float height = lines.empty() ? 0 : lines.size() * lineHeight - m_SpacingY;
  const bool clamp = m_Overflow == kOVERFLOW::ClampContent || m_Overflow == kOVERFLOW::ShrinkContent;
  const bool fits = height <= m_Height + 0.5f || !clamp;
  if (!keep && !fits) return false;

  m_Quads.clear();
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, l.width);
  m_NaturalWidth = widest;
  const float boxWidth = m_Overflow == kOVERFLOW::ResizeFreely ? widest : m_Width;
  const float boxHeight = m_Overflow == kOVERFLOW::ClampContent || m_Overflow == kOVERFLOW::ShrinkContent ? m_Height : height;
  const float left = -m_Pivot.x * boxWidth, bottom = -m_Pivot.y * boxHeight;
  // Lines are centred vertically in the box; clamped text keeps the lines that fit from the top.
  float top = bottom + boxHeight - std::max(0.f, (boxHeight - height) * 0.5f);
  const float ascent = atlas.Ascent(px) * toUnits;
  const float invW = 1.f / GlyphAtlas::kSize;
  int shownLines = 0;
  for (const LineSpan& line : lines) {
    if (clamp && top - lineHeight + m_SpacingY < bottom - 0.5f && shownLines > 0) break;
    ++shownLines;
    float x = left;
    if (m_Alignment == 0) x = left + (boxWidth - line.width) * 0.5f;
    if (m_Alignment > 0) x = left + boxWidth - line.width;
    const float baseline = top - ascent;
    for (int i = line.first; i < line.end; ++i) {
      const Glyph* g = glyphs[i];
      if (!g) continue;
      if (g->rect.w > 0) {
        const float gx = x + g->minX * toUnits, gyTop = baseline + g->maxY * toUnits;
        const StyledChar& c = m_Parsed.chars[i];
        m_Quads.push_back({gx, gyTop - g->rect.h * toUnits, gx + g->rect.w * toUnits, gyTop, g->rect.x * invW,
                           (g->rect.y + g->rect.h) * invW, (g->rect.x + g->rect.w) * invW, g->rect.y * invW, c.color, c.hasColor,
                           i});
      }
      x += advances[i];
    }
    top -= lineHeight;
  }
  m_LineCount = shownLines;
  m_LaidHeight = height;
  m_LaidWidth = widest;
  m_Vertices.reserve(m_Quads.size() * 4);
  m_Indices.reserve(m_Quads.size() * 6);
  return fits;
}

void Label::Draw(Canvas& canvas) {
  EnsureLayout();
  SDL_Texture* texture = GlyphAtlas::For(canvas.renderer()).texture();
  if (m_Quads.empty() || !texture) return;
  const host::Affine2 m = transform().WorldMatrix();
  const float alpha = finalAlpha();
  auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  m_Vertices.clear();
  m_Indices.clear();
  for (const Quad& q : m_Quads) {
    // A negative count shows everything. Blanks count as characters too: a count of 5 shows the
    // quads with index 0 to 4.
    if (m_VisibleCount >= 0 && q.index >= m_VisibleCount) break;  // quads are in text order
    const host::Color c = q.ownColor ? host::Color{q.color.r, q.color.g, q.color.b, q.color.a * alpha}
                                     : host::Color{m_Color.r, m_Color.g, m_Color.b, alpha};
    const SDL_Color sc{u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
    const host::Vec2 corners[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
    const SDL_FPoint uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
    const int base = static_cast<int>(m_Vertices.size());
    // Glyphs are drawn pixel for pixel from the atlas: corners on whole pixels keep strokes even.
    const host::Vec2 origin = canvas.UiToPixel(m.Apply(corners[3]));
    // All four corners shift by the same amount, so the glyph keeps its size: a left edge at 100.4
    // moves everything by -0.4.
    const float dx = std::round(origin.x) - origin.x, dy = std::round(origin.y) - origin.y;
    for (int k = 0; k < 4; ++k) {
      const host::Vec2 p = canvas.UiToPixel(m.Apply(corners[k]));
      m_Vertices.push_back({{p.x + dx, p.y + dy}, sc, uv[k]});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) m_Indices.push_back(base + k);
  }
  if (!m_Vertices.empty())
    SDL_RenderGeometry(canvas.renderer(), texture, m_Vertices.data(), int(m_Vertices.size()), m_Indices.data(),
                       int(m_Indices.size()));
}

}  // namespace ui
