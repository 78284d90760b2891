#pragma once
// Glyphs rendered once into a shared texture and drawn as quads, so a label draws in one call
// and typing a character only shows one more quad. When the texture fills up it is cleared and
// its generation goes up; labels lay out again when they see a new generation.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <stb/stb_rect_pack.h>

namespace ui {

struct Glyph {
  SDL_Rect rect{};  // in the atlas texture; empty for blanks
  int minX = 0;     // offset of the bitmap from the pen position
  int maxY = 0;     // ascent of the bitmap above the baseline
  int advance = 0;  // pixels
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 2048;
  static GlyphAtlas& For(SDL_Renderer* renderer);
  static void ReleaseAll();

  explicit GlyphAtlas(SDL_Renderer* renderer);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Nullptr when the font cannot give the glyph.
  const Glyph* Get(int pixelSize, bool bold, bool italic, char32_t code);
  SDL_Texture* texture() const { return m_Texture; }
  std::uint32_t generation() const { return m_Generation; }
  // Font ascent and line height in pixels for a size.
  int Ascent(int pixelSize);
  int LineHeight(int pixelSize);

 private:
  void Reset();
  bool Place(int w, int h, SDL_Rect& out);

  SDL_Renderer* m_Renderer;
  SDL_Texture* m_Texture = nullptr;
  std::unordered_map<std::uint64_t, Glyph> m_Glyphs;
  stbrp_context m_Packer{};
  std::vector<stbrp_node> m_Nodes;
  std::uint32_t m_Generation = 0;
};

}  // namespace ui
