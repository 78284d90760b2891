#include "ui/Sprite.h"

#include <algorithm>

#include "host/ComponentRegistry.h"
#include "ui/Canvas.h"

namespace ui {

void Sprite::SetAtlas(std::string atlasPath) { m_Atlas = std::move(atlasPath); }

// A non-null result implies that atlas is non-null too, so callers need only check the sprite.
const AtlasSprite* Sprite::Resolve(const Atlas*& atlas) {
  atlas = m_Atlas.empty() ? nullptr : Textures::LoadAtlas(m_Atlas);
  return atlas ? atlas->Find(m_SpriteName) : nullptr;
}

host::Vec2 Sprite::SpriteSize() {
  const Atlas* atlas = nullptr;
  const AtlasSprite* s = Resolve(atlas);
  return s ? host::Vec2{float(s->w), float(s->h)} : host::Vec2{};
}

void Sprite::MakePixelPerfect() {
  const host::Vec2 s = SpriteSize();
  // A missing sprite reports (0, 0), and the widget then keeps its size.
  if (s.x > 0) SetSize(s.x, s.y);
}

void Sprite::DrawPart(Canvas& canvas, const host::Affine2& m, const TextureRef& tex, float x0, float y0, float x1, float y1,
                      float u0, float v0, float u1, float v1, host::Color tint) {
  if (x1 <= x0 || y1 <= y0) return;
  const host::Vec2 q[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
  canvas.DrawTextureRegion(tex.texture, q, {u0 / tex.width, v0 / tex.height}, {u1 / tex.width, v1 / tex.height}, tint);
}

void Sprite::Draw(Canvas& canvas) {
  const Atlas* atlas = nullptr;
  const AtlasSprite* s = Resolve(atlas);
  if (!s || !atlas->texture.texture) return;
  const TextureRef& tex = atlas->texture;
  host::Color tint = m_Color;
  tint.a = finalAlpha();
  const host::Affine2 m = transform().WorldMatrix();
  // The pivot is the local origin: width 100 with pivot 0.5 spans -50 to 50.
  float x0 = -m_Pivot.x * m_Width, y0 = -m_Pivot.y * m_Height;
  float x1 = x0 + m_Width, y1 = y0 + m_Height;
  // Texture rows go down, UI y goes up: v of the bottom edge is the sprite's bottom row.
  float u0 = float(s->x), u1 = float(s->x + s->w), vTop = float(s->y), vBottom = float(s->y + s->h);

  if (m_Type == kTYPE::Filled) {
    // Edges and texels are cut by the same share, so the picture is cropped and not squeezed. At
    // 0.25 a span of -50 to 50 becomes -50 to -25, or 25 to 50 when inverted.
    const float k = std::clamp(m_FillAmount, 0.f, 1.f);
    if (m_FillDirection == kFILL::Horizontal) {
      if (!m_Invert) {
        x1 = x0 + (x1 - x0) * k;
        u1 = u0 + (u1 - u0) * k;
      } else {
        x0 = x1 - (x1 - x0) * k;
        u0 = u1 - (u1 - u0) * k;
      }
    } else if (!m_Invert) {
      y1 = y0 + (y1 - y0) * k;
      // Filling upwards keeps the bottom row: rows 10 to 50 at 0.25 leave 40 to 50.
      vTop = vBottom - (vBottom - vTop) * k;
    } else {
      y0 = y1 - (y1 - y0) * k;
      vBottom = vTop + (vBottom - vTop) * k;
    }
    DrawPart(canvas, m, tex, x0, y0, x1, y1, u0, vBottom, u1, vTop, tint);
    return;
  }
  // A sliced sprite without exactly four border values is drawn whole.
  if (m_Type == kTYPE::Simple || s->border.size() != 4) {
    DrawPart(canvas, m, tex, x0, y0, x1, y1, u0, vBottom, u1, vTop, tint);
    return;
  }
  // Sliced: corners keep their size (shrunk evenly when the widget is smaller than them).
  float l = float(s->border[0]), b = float(s->border[1]), r = float(s->border[2]), t = float(s->border[3]);
  // Borders of 20 and 20 in a width of 30 scale by 0.75 to 15 each, which leaves the middle column
  // empty. The texel borders below stay unscaled, so corners shrink without being cropped.
  const float sx = std::min(1.f, m_Width / std::max(1.f, l + r)), sy = std::min(1.f, m_Height / std::max(1.f, b + t));
  const float xs[4] = {x0, x0 + l * sx, x1 - r * sx, x1};
  const float ys[4] = {y0, y0 + b * sy, y1 - t * sy, y1};
  const float us[4] = {u0, u0 + l, u1 - r, u1};
  // Listed bottom to top to pair with ys, hence the falling v values.
  const float vs[4] = {vBottom, vBottom - b, vTop + t, vTop};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      DrawPart(canvas, m, tex, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1], tint);
}

void Texture::Draw(Canvas& canvas) {
  if (m_LoadedPath != m_Path) {
    // Stored before loading, so a path that yields no texture is not tried again at each draw. A
    // reference given to SetTexture stays in use while m_Path equals m_LoadedPath.
    m_LoadedPath = m_Path;
    m_Ref = m_Path.empty() ? TextureRef{} : Textures::Load(m_Path);
  }
  if (!m_Ref.texture) return;
  host::Color tint = m_Color;
  tint.a = finalAlpha();
  host::Vec2 q[4];
  WorldCorners(q);
  canvas.DrawTexture(m_Ref.texture, q, tint);
}

HOST_COMPONENT_NAMED(Sprite, "Sprite")
HOST_COMPONENT_NAMED(Texture, "Texture")

}  // namespace ui
