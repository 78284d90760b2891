#include "tools/artgen/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace artgen {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Smooths edges over one pixel: a distance of -0.5 gives 1, 0 gives a half, and 0.5 gives 0.
float Coverage(float distance) { return Clamp01(0.5f - distance); }
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

Color Color::Hex(std::uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

Color Color::Mix(const Color& other, float t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

namespace shape {

Distance Circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return Length(x - cx, y - cy) - radius; };
}

Distance Ring(float cx, float cy, float radius, float thickness) {
  return [=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - radius) - thickness / 2; };
}

Distance RoundRect(float left, float top, float width, float height, float radius) {
  const float hw = width / 2, hh = height / 2, cx = left + hw, cy = top + hh;
  return [=](float x, float y) {
    // Measured from the centres of the corner arcs; the min term handles points inside. For a 100
    // by 100 box at the origin with radius 10, the point (100, 50) has qx 10 and qy -40, giving 10
    // + 0 - 10 = 0, on the edge.
    const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
  };
}

Distance Capsule(float ax, float ay, float bx, float by, float radius) {
  return [=](float x, float y) {
    const float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    const float lengthSquared = bax * bax + bay * bay;
    // The nearest point along the segment, held between its ends. Equal ends have no direction, so
    // h is 0 and the capsule becomes a circle.
    const float h = lengthSquared > 0 ? Clamp01((pax * bax + pay * bay) / lengthSquared) : 0;
    return Length(pax - bax * h, pay - bay * h) - radius;
  };
}

Distance Polygon(std::vector<std::pair<float, float>> points) {
  return [points = std::move(points)](float x, float y) {
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
      const float h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
      best = std::min(best, Length(wx - ex * h, wy - ey * h));
      // Flips for each edge crossed by a ray to the right, so an odd count means inside. The first
      // test also rules out level edges, which keeps the division from having a zero divisor.
      if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Distance Union(Distance a, Distance b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Distance Subtract(Distance a, Distance b) {
  // Negating b turns it inside out: a point 10 inside a and 5 inside b gives max(-10, 5) = 5,
  // outside.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Distance Intersect(Distance a, Distance b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Distance Heart(float cx, float cy, float size) {
  const float r = size * 0.27f;
  Distance lobes = Union(Circle(cx - r * 0.95f, cy - size * 0.12f, r), Circle(cx + r * 0.95f, cy - size * 0.12f, r));
  // Fills the space under the two lobes down to the tip. For size 100 the tip is 45 below the
  // centre and the lobes reach 39 above it.
  Distance point = Polygon({{cx - r * 1.86f, cy - size * 0.05f},
                            {cx, cy + size * 0.45f},
                            {cx + r * 1.86f, cy - size * 0.05f},
                            {cx, cy - size * 0.12f}});
  return Union(lobes, point);
}

}  // namespace shape

Paint Gradient(Color top, Color bottom, float y0, float y1) {
  // Above y0 and below y1 the end colours simply continue; y0 and y1 must differ.
  return [=](float, float y) { return top.Mix(bottom, Clamp01((y - y0) / (y1 - y0))); };
}

Image::Image(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(std::size_t(width) * height, Color{0, 0, 0, 0}) {}

void Image::Blend(int x, int y, const Color& color, float coverage) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  const float a = Clamp01(color.a * coverage);
  if (a <= 0) return;
  Color& dst = m_Pixels[std::size_t(y) * m_Width + x];
  const float outA = a + dst.a * (1 - a);
  // Dividing by outA keeps colours independent of alpha: white at 0.5 over a clear pixel stays
  // white with alpha 0.5 instead of turning grey. The early return for a zero `a` keeps outA above
  // zero.
  auto channel = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
  dst = {channel(color.r, dst.r), channel(color.g, dst.g), channel(color.b, dst.b), outA};
}

void Image::Fill(const Distance& distance, const Color& color) {
  Fill(distance, [&](float, float) { return color; });
}

void Image::Fill(const Distance& distance, const Paint& paint) {
  for (int y = 0; y < m_Height; ++y)
    for (int x = 0; x < m_Width; ++x) {
      // Sampled at the pixel's centre, so an edge on a whole coordinate comes out sharp.
      const float px = x + 0.5f, py = y + 0.5f;
      const float c = Coverage(distance(px, py));
      if (c > 0) Blend(x, y, paint(px, py), c);
    }
}

void Image::Shadow(const Distance& distance, float dx, float dy, float softness, const Color& color) {
  for (int y = 0; y < m_Height; ++y)
    for (int x = 0; x < m_Width; ++x) {
      // Moving the sample point back by the offset moves the shadow forward. With softness 12 it
      // fades from 6 pixels inside the edge to 6 outside, eased at both ends.
      const float d = distance(x + 0.5f - dx, y + 0.5f - dy);
      const float t = Clamp01(0.5f - d / softness);
      if (t > 0) Blend(x, y, color, t * t * (3 - 2 * t));
    }
}

void Image::Text(TTF_Font* font, std::string_view text, float cx, float cy, const Color& color) {
  if (!font || text.empty()) return;
  const std::string owned(text);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, owned.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  // A fixed byte order puts alpha at byte 3 of each pixel. The text is rendered white and just
  // that alpha is used, as coverage for `color`.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return;
  const int left = static_cast<int>(std::lround(cx - rgba->w / 2.f));
  const int top = static_cast<int>(std::lround(cy - rgba->h / 2.f));
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) Blend(left + x, top + y, color, row[x * 4 + 3] / 255.f);
  }
  SDL_FreeSurface(rgba);
}

void Image::Draw(const Image& source, int x, int y) {
  for (int row = 0; row < source.m_Height; ++row)
    for (int col = 0; col < source.m_Width; ++col) {
      const Color& c = source.m_Pixels[std::size_t(row) * source.m_Width + col];
      Blend(x + col, y + row, c, 1);
    }
}

// Replaces pixels, alpha included, where Draw blends them. Parts outside either picture are
// skipped.
void Image::Copy(const Image& source, int sx, int sy, int width, int height, int x, int y) {
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const int fromX = sx + col, fromY = sy + row, toX = x + col, toY = y + row;
      if (fromX < 0 || fromY < 0 || fromX >= source.m_Width || fromY >= source.m_Height) continue;
      if (toX < 0 || toY < 0 || toX >= m_Width || toY >= m_Height) continue;
      m_Pixels[std::size_t(toY) * m_Width + toX] = source.m_Pixels[std::size_t(fromY) * source.m_Width + fromX];
    }
}

void Image::Mask(const Distance& distance) {
  for (int y = 0; y < m_Height; ++y)
    for (int x = 0; x < m_Width; ++x) m_Pixels[std::size_t(y) * m_Width + x].a *= Coverage(distance(x + 0.5f, y + 0.5f));
}

std::vector<std::uint8_t> Image::Bytes() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(m_Pixels.size() * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
  for (const Color& c : m_Pixels) {
    // Fully clear pixels carry no colour, so the files do not hold leftovers of the blending.
    if (byte(c.a) == 0) {
      bytes.insert(bytes.end(), {0, 0, 0, 0});
      continue;
    }
    bytes.insert(bytes.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
  }
  return bytes;
}

bool Image::SavePng(const std::string& path, std::string& error) const {
  std::vector<std::uint8_t> bytes = Bytes();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), m_Width, m_Height, 32, m_Width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace artgen
