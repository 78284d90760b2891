#pragma once
// An RGBA picture drawn with anti-aliased shapes described by signed distance (negative inside,
// in pixels), soft shadows and text. Pure arithmetic on the pixels, so the same calls always
// give the same bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace artgen {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  static Color Hex(std::uint32_t rgb, float alpha = 1);
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color Mix(const Color& other, float t) const;
};

using Distance = std::function<float(float x, float y)>;
using Paint = std::function<Color(float x, float y)>;

// Distances of basic shapes; (x, y) is the pixel centre, y grows downwards.
namespace shape {
Distance Circle(float cx, float cy, float radius);
Distance Ring(float cx, float cy, float radius, float thickness);
Distance RoundRect(float left, float top, float width, float height, float radius);
Distance Capsule(float ax, float ay, float bx, float by, float radius);
Distance Polygon(std::vector<std::pair<float, float>> points);
Distance Union(Distance a, Distance b);
Distance Subtract(Distance a, Distance b);
Distance Intersect(Distance a, Distance b);
Distance Heart(float cx, float cy, float size);
}  // namespace shape

class Image {
 public:
  Image(int width, int height);

  int width() const { return m_Width; }
  int height() const { return m_Height; }

  void Fill(const Distance& distance, const Color& color);
  void Fill(const Distance& distance, const Paint& paint);
  // A blurred copy of the shape, offset by (dx, dy), under what comes next.
  void Shadow(const Distance& distance, float dx, float dy, float softness, const Color& color);
  // Text centred on (cx, cy), drawn with `font`.
  void Text(TTF_Font* font, std::string_view text, float cx, float cy, const Color& color);
  // Draws `source` over this picture with its top-left corner at (x, y).
  void Draw(const Image& source, int x, int y);
  // Copies part of `source` here at (x, y), replacing the pixels.
  void Copy(const Image& source, int sx, int sy, int width, int height, int x, int y);
  void Blend(int x, int y, const Color& color, float coverage);
  // Keeps only what lies inside the shape (anti-aliased).
  void Mask(const Distance& distance);

  // 8-bit RGBA rows from the top.
  std::vector<std::uint8_t> Bytes() const;
  // False, with the reason, when the file cannot be written.
  bool SavePng(const std::string& path, std::string& error) const;

 private:
  int m_Width;
  int m_Height;
  std::vector<Color> m_Pixels;
};

// Vertical gradient from `top` at y0 to `bottom` at y1.
Paint Gradient(Color top, Color bottom, float y0, float y1);

}  // namespace artgen
