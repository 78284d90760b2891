#include "ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "ui/Canvas.h"
#include "ui/Fonts.h"

namespace ui {

Label::~Label() {
  if (m_Texture) SDL_DestroyTexture(m_Texture);
}

void Label::SetText(std::string text) { m_Text = std::move(text); }

void Label::Rebuild(SDL_Renderer* renderer) {
  if (m_Texture) SDL_DestroyTexture(m_Texture);
  m_Texture = nullptr;
  m_TexW = m_TexH = 0;
  m_BuiltText = m_Text;
  m_BuiltSize = m_FontSize;
  if (m_Text.empty() || !renderer) return;
  const Canvas* canvas = Canvas::Main();
  const float scale = canvas ? canvas->pixelScale().y : 1.f;
  TTF_Font* font = Fonts::Get(std::max(1, static_cast<int>(std::lround(m_FontSize * scale))));
  if (!font) return;
  const SDL_Color white{255, 255, 255, 255};  // tinted by the widget colour when drawn
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, m_Text.c_str(), white);
  if (!surface) return;
  m_Texture = SDL_CreateTextureFromSurface(renderer, surface);
  m_TexW = surface->w;
  m_TexH = surface->h;
  SDL_FreeSurface(surface);
}

host::Vec2 Label::TextSize() {
  const Canvas* canvas = Canvas::Main();
  if (canvas && (m_BuiltText != m_Text || m_BuiltSize != m_FontSize)) Rebuild(canvas->renderer());
  const host::Vec2 k = canvas ? canvas->pixelScale() : host::Vec2{1, 1};
  return {m_TexW / k.x, m_TexH / k.y};
}

void Label::Draw(Canvas& canvas) {
  if (m_BuiltText != m_Text || m_BuiltSize != m_FontSize) Rebuild(canvas.renderer());
  if (!m_Texture) return;
  const host::Vec2 k = canvas.pixelScale();
  const float w = m_TexW / k.x, h = m_TexH / k.y;
  // Place the text inside the widget box: aligned horizontally, centred vertically.
  const float boxX0 = -m_Pivot.x * m_Width, boxY0 = -m_Pivot.y * m_Height;
  float x0 = boxX0 + (m_Width - w) * 0.5f;
  if (m_Alignment < 0) x0 = boxX0;
  if (m_Alignment > 0) x0 = boxX0 + m_Width - w;
  const float y0 = boxY0 + (m_Height - h) * 0.5f;
  const host::Affine2 m = transform().WorldMatrix();
  const host::Vec2 q[4] = {m.Apply({x0, y0}), m.Apply({x0 + w, y0}), m.Apply({x0 + w, y0 + h}), m.Apply({x0, y0 + h})};
  host::Color tint = m_Color;
  tint.a = finalAlpha();
  canvas.DrawTexture(m_Texture, q, tint);
}

}  // namespace ui
