// The title's placeholder art under <out>/Textures/Title/: the warm key-art background with the
// harbour at dusk, the game's name (and its Korean name), the four character portraits dark and
// lit, and the sparkling chip with its blurred copy for the sweep.
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Registry.h"

namespace artgen {
namespace {

const Color kDuskTop = Color::Hex(0xFFC9A8);
const Color kDuskMiddle = Color::Hex(0xF59AB0);
const Color kDuskBottom = Color::Hex(0x6E4A7E);
const Color kSea = Color::Hex(0x4F3C6B);
const Color kHill = Color::Hex(0x5E4474);
const Color kTown = Color::Hex(0x3F2E55);
const Color kLamp = Color::Hex(0xFFE3A3);
const Color kCream = Color::Hex(0xFFF7F2);
const Color kPlum = Color::Hex(0x5B4A6E);
const Color kRose = Color::Hex(0xE56D93);

// The four characters' colours, codes 2 to 5.
const Color kCharacterColors[] = {Color::Hex(0xF2A65A), Color::Hex(0x6FA8DC), Color::Hex(0x8E7CC3), Color::Hex(0x76B58B)};

// A small deterministic sequence for the scattered lights.
float Scatter(int i, int salt) {
  const float v = std::sin(static_cast<float>(i * 12.9898 + salt * 78.233)) * 43758.5453f;
  return v - std::floor(v);
}

// Draws a small shape through a picture of its own size, so the big picture is not walked
// once per shape. (left, top) places the small picture; the shape uses its coordinates.
void Stamp(Image& image, int left, int top, int width, int height, const Distance& shape, const Color& color) {
  Image part(width, height);
  part.Fill(shape, color);
  image.Draw(part, left, top);
}

Image Background() {
  constexpr int kW = 720, kH = 1280;
  Image image(kW, kH);
  const Paint sky = [](float, float y) {
    const float t = y / 1280.0f;
    return t < 0.45f ? kDuskTop.Mix(kDuskMiddle, t / 0.45f) : kDuskMiddle.Mix(kDuskBottom, (t - 0.45f) / 0.55f);
  };
  image.Fill(shape::RoundRect(-10, -10, kW + 20, kH + 20, 0), sky);
  // The low sun and its halo behind the town.
  Stamp(image, 100, 500, 520, 520, shape::Circle(260, 260, 260), Color::Hex(0xFFE6C4, 0.25f));
  Stamp(image, 210, 610, 300, 300, shape::Circle(150, 150, 150), Color::Hex(0xFFEBD0, 0.55f));
  // Soft lights floating in the air.
  for (int i = 0; i < 28; ++i) {
    const float r = 6 + Scatter(i, 3) * 22;
    const int size = static_cast<int>(2 * r) + 4;
    const int x = static_cast<int>(Scatter(i, 1) * kW - r), y = static_cast<int>(80 + Scatter(i, 2) * 620 - r);
    Stamp(image, x, y, size, size, shape::Circle(r + 2, r + 2, r), kCream.WithAlpha(0.12f + Scatter(i, 4) * 0.25f));
  }
  // Hills, the town on them, the sea below with the sun's path on it.
  Stamp(image, 0, 820, kW, 300, shape::Union(shape::Circle(120, 360, 330), shape::Circle(600, 330, 300)), kHill);
  for (int i = 0; i < 14; ++i) {
    const float w = 34 + Scatter(i, 5) * 18, h = 40 + Scatter(i, 6) * 70;
    const int x = 14 + i * 50;
    const int top = static_cast<int>(900 - h + std::abs(static_cast<float>(i) - 6.5f) * 10);
    const int partHeight = 1012 - top + 24;
    Stamp(image, x - 6, top - 24, static_cast<int>(w) + 12, partHeight,
          shape::Union(shape::RoundRect(6, 24, w, static_cast<float>(partHeight), 4),
                       shape::Polygon({{2, 26}, {6 + w / 2, 2}, {w + 10, 26}})),
          kTown);
    for (int k = 0; k < 3; ++k)
      if (Scatter(i * 3 + k, 7) > 0.35f)
        Stamp(image, x + 7 + (k % 2) * 14, top + 14 + k * 22, 8, 11, shape::RoundRect(0, 0, 8, 11, 2), kLamp.WithAlpha(0.9f));
  }
  Stamp(image, 0, 1010, kW, kH - 1010, shape::RoundRect(-10, 0, kW + 20, 300, 0), kSea);
  for (int i = 0; i < 26; ++i) {
    const float half = 10 + Scatter(i, 10) * 30 * (1 - static_cast<float>(i) / 30);
    const int y = 1026 + i * 9;
    const int x = static_cast<int>(360 - half + (Scatter(i, 8) - 0.5f) * 30);
    Stamp(image, x - 4, y - 4, static_cast<int>(2 * half) + 8, 8, shape::Capsule(4, 4, 2 * half + 4, 4, 2),
          Color::Hex(0xFFD9B8, 0.45f));
  }
  for (int i = 0; i < 18; ++i) {
    const int x = static_cast<int>(Scatter(i, 11) * kW), y = static_cast<int>(1040 + Scatter(i, 9) * 220);
    Stamp(image, x - 22, y - 4, 44, 8, shape::Capsule(4, 4, 40, 4, 2), kLamp.WithAlpha(0.25f));
  }
  return image;
}

Image Logo(const std::string& fontFile, const char* text, int size, int width, int height) {
  Image image(width, height);
  BoldFont font(fontFile, size);
  const float cx = static_cast<float>(width) / 2, cy = static_cast<float>(height) / 2;
  image.Text(font.get(), text, cx + 3, cy + 4, kPlum.WithAlpha(0.45f));
  image.Text(font.get(), text, cx, cy, kCream);
  return image;
}

// A head-and-shoulders silhouette on a rounded card; lit cards take the character's colour
// and a heart, dark ones stay muted.
Image Portrait(int index, bool lit) {
  constexpr float kW = 150, kH = 210;
  Image image(static_cast<int>(kW), static_cast<int>(kH));
  const Color tint = kCharacterColors[index];
  const Color card = lit ? tint.Mix(kCream, 0.55f) : Color::Hex(0xE9DCEB).Mix(tint, 0.12f);
  const Color figure = lit ? tint.Mix(kPlum, 0.25f) : Color::Hex(0xA996B3).Mix(tint, 0.15f);
  image.Shadow(shape::RoundRect(6, 6, kW - 12, kH - 12, 20), 0, 4, 6, kPlum.WithAlpha(0.35f));
  image.Fill(shape::RoundRect(6, 6, kW - 12, kH - 12, 20), card);
  image.Fill(shape::Union(shape::Circle(kW / 2, 82, 34), shape::RoundRect(28, 122, kW - 56, 120, 46)), figure);
  if (lit) {
    image.Fill(shape::Heart(kW - 34, 34, 30), kRose);
  } else {
    image.Fill(shape::Heart(kW - 34, 34, 30), Color::Hex(0xFFFFFF, 0.7f));
  }
  image.Mask(shape::RoundRect(6, 6, kW - 12, kH - 12, 20));
  return image;
}

// A four-pointed sparkle; the blurred copy is the same shape softened outwards.
Image Chip(bool blurred) {
  constexpr float kS = 120, c = kS / 2;
  Image image(static_cast<int>(kS), static_cast<int>(kS));
  const Distance star = shape::Polygon(
      {{c, 8}, {c + 12, c - 12}, {kS - 8, c}, {c + 12, c + 12}, {c, kS - 8}, {c - 12, c + 12}, {8, c}, {c - 12, c - 12}});
  if (blurred) {
    image.Shadow(star, 0, 0, 14, kLamp.WithAlpha(0.95f));
    image.Shadow(shape::Circle(c, c, 22), 0, 0, 18, kCream.WithAlpha(0.9f));
  } else {
    image.Fill(star, kCream);
    image.Fill(shape::Circle(c, c, 10), kLamp);
  }
  return image;
}

bool WriteTitleArt(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(outDir) / "Textures" / "Title";
  // In two halves: the software renderer draws a textured triangle as tall as the screen with
  // its upper half shifted sideways.
  const Image background = Background();
  for (int half = 0; half < 2; ++half) {
    Image part(background.width(), background.height() / 2);
    part.Copy(background, 0, half * part.height(), part.width(), part.height(), 0, 0);
    if (!SavePicture(part, folder / (half == 0 ? "BackgroundTop.png" : "BackgroundBottom.png"), error)) return false;
  }
  if (!SavePicture(Logo(fontFile, "Glimmerhaven", 88, 680, 150), folder / "Logo.png", error)) return false;
  if (!SavePicture(Logo(fontFile, "글리머헤이븐", 40, 400, 70), folder / "LogoKorean.png", error)) return false;
  for (int i = 0; i < 4; ++i) {
    const std::string code = std::to_string(i + 2);
    if (!SavePicture(Portrait(i, false), folder / (code + "_off.png"), error)) return false;
    if (!SavePicture(Portrait(i, true), folder / (code + "_on.png"), error)) return false;
  }
  return SavePicture(Chip(false), folder / "Chip.png", error) && SavePicture(Chip(true), folder / "ChipBlurred.png", error);
}

ARTGEN_WRITER("title", WriteTitleArt);

}  // namespace
}  // namespace artgen
