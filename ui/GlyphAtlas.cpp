/*
 * Keeps one atlas per renderer and fills it on demand. Get looks a glyph up by size, style and
 * code; on a miss it renders the glyph with the font from Fonts, has Place find room and uploads
 * the pixels. When there is no room, Reset empties the whole atlas and raises the generation, by
 * which users notice that their texture coordinates are out of date.
 */
#include "ui/GlyphAtlas.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <SDL_ttf.h>

#include <map>
#include <memory>

#include "host/Log.h"
#include "ui/Fonts.h"

namespace ui {

namespace {
std::map<SDL_Renderer*, std::unique_ptr<GlyphAtlas>>& atlases() {
  static std::map<SDL_Renderer*, std::unique_ptr<GlyphAtlas>> a;
  return a;
}
// The code fills the low 32 bits, italic is bit 32, bold bit 33, and the size starts at bit 40, so
// the parts cannot overlap.
std::uint64_t Key(int size, bool bold, bool italic, char32_t code) {
  return (std::uint64_t(size) << 40) | (std::uint64_t(bold) << 33) | (std::uint64_t(italic) << 32) | code;
}
}  // namespace

GlyphAtlas& GlyphAtlas::For(SDL_Renderer* renderer) {
  auto& a = atlases()[renderer];
  if (!a) a = std::make_unique<GlyphAtlas>(renderer);
  return *a;
}

void GlyphAtlas::ReleaseAll() { atlases().clear(); }

// The packer works inside m_Nodes, so that vector must not be resized while the atlas lives.
GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer) : m_Renderer(renderer), m_Nodes(kSize) {
  m_Texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
  if (m_Texture) SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
  Reset();
}

GlyphAtlas::~GlyphAtlas() {
  if (m_Texture) SDL_DestroyTexture(m_Texture);
}

void GlyphAtlas::Reset() {
  m_Glyphs.clear();
  stbrp_init_target(&m_Packer, kSize, kSize, m_Nodes.data(), static_cast<int>(m_Nodes.size()));
  ++m_Generation;
}

bool GlyphAtlas::Place(int w, int h, SDL_Rect& out) {
  stbrp_rect r{};
  r.w = w + 2;  // a pixel of air around each glyph keeps neighbours from bleeding in
  r.h = h + 2;
  if (!stbrp_pack_rects(&m_Packer, &r, 1) || !r.was_packed) return false;
  // A 10 by 20 glyph reserves 12 by 22, and its rectangle starts one pixel in.
  out = {r.x + 1, r.y + 1, w, h};
  return true;
}

int GlyphAtlas::Ascent(int pixelSize) {
  TTF_Font* f = Fonts::Get(pixelSize);
  return f ? TTF_FontAscent(f) : pixelSize;
}

int GlyphAtlas::LineHeight(int pixelSize) {
  TTF_Font* f = Fonts::Get(pixelSize);
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

const Glyph* GlyphAtlas::Get(int pixelSize, bool bold, bool italic, char32_t code) {
  const std::uint64_t key = Key(pixelSize, bold, italic, code);
  if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return &it->second;
  TTF_Font* font = Fonts::Get(pixelSize);
  if (!font || !m_Texture) return nullptr;
  TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) {
    // The font handle is shared through Fonts, so its style is put back on this path as well.
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    return nullptr;
  }
  g.advance = advance;
  // Rendered in white so that the vertex colour alone decides the final colour.
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  // Blanks are cached with an empty rectangle: they advance the pen but produce no quad.
  if (s && s->w > 0 && s->h > 0 && code != ' ') {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Rect place;
    if (argb && !Place(argb->w, argb->h, place)) {
      host::log::Warn("glyph atlas full; starting it again");
      Reset();
      Place(argb->w, argb->h, place);
    }
    if (argb) {
      SDL_UpdateTexture(m_Texture, &place, argb->pixels, argb->pitch);
      g.rect = place;
      // The rendered surface spans the font's whole height from its ascent down.
      g.minX = 0;
      g.maxY = TTF_FontAscent(font);
      SDL_FreeSurface(argb);
    }
  }
  if (s) SDL_FreeSurface(s);
  return &m_Glyphs.emplace(key, g).first->second;
}

}  // namespace ui
