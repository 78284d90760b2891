// The errand's placeholder art: the seven place pictures (a rounded card each, with a sky, a
// ground and a small building or scene of its own), the cookie that fills up while the errand
// runs and its pale outline, the finished stamp and the timer pill. Soft pastels with white
// rims, as the lobby has them. A new place sounds with the story's paper effect.
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/LobbyPalette.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Registry.h"

namespace artgen {

namespace {

using lobby::kShadow;
using lobby::kWhite;

const Color kPlum = Color::Hex(0x7A4A78);
const Color kCookie = Color::Hex(0xE0A866);
const Color kCookieDeep = Color::Hex(0xC07F3F);
const Color kChip = Color::Hex(0x6B3F2A);
const Color kMint = Color::Hex(0x6FC3A0);

constexpr int kPLATE_W = 320, kPLATE_H = 220;

struct Place {
  std::uint32_t sky, skyLow, ground, house, roof;
  int kind;  // 0 house, 1 tree, 2 shop awning, 3 harbour, 4 tower, 5 tent, 6 bridge
};

constexpr Place kPLACES[] = {
    {0xD9CCF2, 0xF7E6F0, 0xB9A5E6, 0xFFF3E0, 0x9B7FD1, 0},  // the first: a little house at dusk
    {0xBFE3F5, 0xEAF6FB, 0x9ED9B8, 0xFFF8E8, 0xE98BAA, 2},  // a bookshop's awning
    {0xFFE1C8, 0xFFF3E6, 0xF4C09A, 0xFFF8F0, 0xD9855F, 4},  // a clock tower
    {0xCDEBF2, 0xF0FAFC, 0x8EC9E8, 0xFFFFFF, 0x5FA7D1, 3},  // a harbour with a boat
    {0xE4F2C8, 0xF6FBEA, 0x9ED98A, 0xFFF6E0, 0x7FB85F, 1},  // a park's tree
    {0xF7D6E4, 0xFFF0F6, 0xF2B8CF, 0xFFFFFF, 0xF27BA0, 5},  // a market tent
    {0xD6DCF7, 0xF0F2FF, 0xA9B4EE, 0xFFF3E0, 0x7F8CD6, 6},  // a bridge
};

Image Plate(const Place& p) {
  Image image(kPLATE_W, kPLATE_H);
  const float w = kPLATE_W, h = kPLATE_H;
  const auto card = shape::RoundRect(4, 4, w - 8, h - 8, 24);
  image.Shadow(card, 0, 4, 5, kShadow);
  image.Fill(card, kWhite);
  // The scene is drawn on its own and cut to the card's inside.
  const auto inside = shape::RoundRect(10, 10, w - 20, h - 20, 18);
  Image scene(kPLATE_W, kPLATE_H);
  scene.Fill(inside, Gradient(Color::Hex(p.sky), Color::Hex(p.skyLow), 10, h * 0.7f));
  scene.Fill(shape::Circle(w * 0.5f, h * 1.55f, h * 0.95f), Color::Hex(p.ground));
  scene.Fill(shape::Circle(w * 0.8f, h * 0.25f, 16), Color::Hex(0xFFF1B8));
  const Color house = Color::Hex(p.house), roof = Color::Hex(p.roof);
  const float gx = w * 0.5f, gy = h * 0.68f;
  switch (p.kind) {
    case 0:
      scene.Fill(shape::RoundRect(gx - 50, gy - 60, 100, 70, 6), house);
      scene.Fill(shape::Polygon({{gx - 62, gy - 58}, {gx, gy - 108}, {gx + 62, gy - 58}}), roof);
      scene.Fill(shape::RoundRect(gx - 12, gy - 34, 24, 44, 4), roof.Mix(kPlum, 0.3f));
      break;
    case 1:
      scene.Fill(shape::RoundRect(gx - 8, gy - 50, 16, 60, 4), Color::Hex(0xB07A52));
      scene.Fill(shape::Union(shape::Circle(gx, gy - 80, 40),
                              shape::Union(shape::Circle(gx - 34, gy - 58, 28), shape::Circle(gx + 34, gy - 58, 28))),
                 roof);
      break;
    case 2:
      scene.Fill(shape::RoundRect(gx - 70, gy - 70, 140, 80, 6), house);
      for (int k = 0; k < 5; ++k) scene.Fill(shape::RoundRect(gx - 76 + k * 30.4f, gy - 84, 30, 26, 10), k % 2 ? kWhite : roof);
      scene.Fill(shape::RoundRect(gx - 55, gy - 45, 40, 40, 4), Color::Hex(0xBFE3F5));
      scene.Fill(shape::RoundRect(gx + 15, gy - 45, 40, 55, 4), roof.Mix(kPlum, 0.3f));
      break;
    case 3:
      scene.Fill(shape::Polygon({{gx - 70, gy - 20}, {gx + 70, gy - 20}, {gx + 50, gy + 6}, {gx - 50, gy + 6}}), kWhite);
      scene.Fill(shape::RoundRect(gx - 4, gy - 100, 8, 82, 3), Color::Hex(0xB07A52));
      scene.Fill(shape::Polygon({{gx + 6, gy - 96}, {gx + 6, gy - 30}, {gx + 60, gy - 30}}), roof);
      break;
    case 4:
      scene.Fill(shape::RoundRect(gx - 28, gy - 92, 56, 102, 6), house);
      scene.Fill(shape::Polygon({{gx - 38, gy - 90}, {gx, gy - 124}, {gx + 38, gy - 90}}), roof);
      scene.Fill(shape::Circle(gx, gy - 62, 19), roof);
      scene.Fill(shape::Circle(gx, gy - 62, 15), kWhite);
      scene.Fill(shape::Capsule(gx, gy - 62, gx, gy - 73, 2), kPlum);
      scene.Fill(shape::Capsule(gx, gy - 62, gx + 8, gy - 62, 2), kPlum);
      break;
    case 5:
      scene.Fill(shape::Polygon({{gx - 80, gy}, {gx, gy - 100}, {gx + 80, gy}}), roof);
      scene.Fill(shape::Polygon({{gx - 40, gy}, {gx, gy - 100}, {gx + 40, gy}}), kWhite);
      scene.Fill(shape::Polygon({{gx - 14, gy}, {gx, gy - 40}, {gx + 14, gy}}), roof.Mix(kPlum, 0.3f));
      break;
    default:
      // An arched bridge over a stream.
      scene.Fill(shape::RoundRect(gx - 120, gy - 8, 240, 26, 10), Color::Hex(0x8EC9E8));
      scene.Fill(shape::Intersect(shape::Subtract(shape::Circle(gx, gy + 40, 96), shape::Circle(gx, gy + 40, 80)),
                                  shape::RoundRect(gx - 110, gy - 70, 220, 80, 0)),
                 roof);
      scene.Fill(shape::RoundRect(gx - 90, gy - 62, 180, 8, 4), house);
      for (int k = 0; k < 5; ++k) scene.Fill(shape::RoundRect(gx - 76 + k * 36.f, gy - 62, 6, 22, 3), house);
      break;
  }
  scene.Mask(inside);
  image.Draw(scene, 0, 0);
  return image;
}

// A round cookie with chips; the sprite is drawn filled from the bottom up as the errand runs.
Image Cookie(bool shade) {
  const int size = 200;
  Image image(size, size);
  const float c = size / 2.f;
  if (shade) {
    image.Fill(shape::Circle(c, c, 90), Color::Hex(0xE8DCEB));
    image.Fill(shape::Ring(c, c, 90, 4), kWhite);
    return image;
  }
  image.Shadow(shape::Circle(c, c, 90), 0, 4, 5, kShadow);
  image.Fill(shape::Circle(c, c, 90), Gradient(kCookie.Mix(kWhite, 0.2f), kCookieDeep, 10, 190));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> where(-60.f, 60.f);
  for (int k = 0; k < 11; ++k) {
    const float x = c + where(random), y = c + where(random);
    if (std::hypot(x - c, y - c) < 72) image.Fill(shape::Circle(x, y, 8), kChip);
  }
  return image;
}

Image Complete() {
  Image image(120, 120);
  image.Shadow(shape::Circle(60, 60, 52), 0, 3, 4, kShadow);
  image.Fill(shape::Circle(60, 60, 52), kWhite);
  image.Fill(shape::Circle(60, 60, 46), kMint);
  image.Fill(shape::Capsule(38, 62, 54, 78, 7), kWhite);
  image.Fill(shape::Capsule(54, 78, 84, 44, 7), kWhite);
  return image;
}

Image TimerPill() {
  const int w = 96, h = 56;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), h / 2.f), kWhite);
  image.Fill(shape::RoundRect(3, 3, w - 6.f, h - 6.f, h / 2.f - 3),
             Gradient(Color::Hex(0x7A5A98), Color::Hex(0x5A3F78), 3, h - 3.f));
  return image;
}

bool WriteExplore(const std::string& outDir, const std::string& fontFile, std::string& error) {
  (void)fontFile;
  AtlasBuilder atlas("Atlas/Explore.png", 1024);
  for (int i = 0; i < 7; ++i) atlas.Add("plate_" + std::to_string(i), Plate(kPLACES[i]));
  atlas.Add("cookie", Cookie(false));
  atlas.Add("cookie_shade", Cookie(true));
  atlas.Add("explore_complete", Complete());
  atlas.Add("timer_pill", TimerPill(), {28, 28, 28, 28});
  return atlas.Write(outDir, error);
}

}  // namespace

ARTGEN_WRITER("Explore", WriteExplore);

}  // namespace artgen
