#include "tools/artgen/GiftArt.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "tools/artgen/Image.h"
#include "tools/artgen/LobbyPalette.h"
#include "tools/artgen/StoryPalette.h"

namespace artgen {

namespace {

// The gifts are drawn in the story's colours, with the lobby's deeper gold.
using lobby::kGoldDark;
using story::kGold;
using story::kRose;
using story::kRoseDark;
using story::kShadow;
using story::kWhite;

const Color kLeaf = Color::Hex(0x6CC4A1);
const Color kLeafDark = Color::Hex(0x3E9A78);
const Color kCocoa = Color::Hex(0x7A4A3A);
const Color kCocoaDark = Color::Hex(0x4E2C22);
const Color kSilver = Color::Hex(0xDCE3EC);
const Color kSilverDark = Color::Hex(0x8F9BAE);
const Color kNavy = Color::Hex(0x4A5C8C);
const Color kTan = Color::Hex(0xC98B5A);
const Color kTanDark = Color::Hex(0x9A623C);
const Color kLilac = Color::Hex(0xC9B6EC);

// The four-pointed glint every item icon carries.
void Glint(Image& image, float cx, float cy, float size) {
  const float w = size * 0.28f;
  image.Fill(shape::Polygon({{cx, cy - size},
                             {cx + w, cy - w},
                             {cx + size, cy},
                             {cx + w, cy + w},
                             {cx, cy + size},
                             {cx - w, cy + w},
                             {cx - size, cy},
                             {cx - w, cy - w}}),
             kWhite);
}

// A flower of five round petals around a golden heart.
void Flower(Image& image, float cx, float cy, float r, const Color& petal) {
  for (int i = 0; i < 5; ++i) {
    const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
    image.Fill(shape::Circle(cx + r * 0.62f * static_cast<float>(std::cos(a)), cy + r * 0.62f * static_cast<float>(std::sin(a)),
                             r * 0.5f),
               Gradient(petal.Mix(kWhite, 0.35f), petal, cy - r, cy + r));
  }
  image.Fill(shape::Circle(cx, cy, r * 0.34f), kGold);
}

Image Bouquet() {
  Image image(96, 96);
  const Distance wrap = shape::Polygon({{22, 40}, {74, 40}, {52, 90}, {44, 90}});
  for (auto [x, y] : std::array<std::pair<float, float>, 3>{{{26, 40}, {70, 42}, {48, 30}}})
    image.Fill(shape::Capsule(48, 56, x, y, 6), kLeafDark);
  Flower(image, 30, 34, 15, kRose);
  Flower(image, 66, 34, 15, kLilac.Mix(kRoseDark, 0.2f));
  Flower(image, 48, 22, 16, kRoseDark);
  image.Shadow(wrap, 0, 3, 4, kShadow);
  image.Fill(wrap, Gradient(Color::Hex(0xFFF1E0), Color::Hex(0xF2C9A8), 40, 90));
  image.Fill(shape::Polygon({{30, 40}, {48, 40}, {48, 90}, {44, 90}}), Color::Hex(0xF7DCC3));
  image.Fill(shape::Circle(40, 62, 6), kRoseDark);
  image.Fill(shape::Circle(56, 62, 6), kRoseDark);
  image.Fill(shape::Circle(48, 63, 4), kRose);
  Glint(image, 80, 18, 6);
  return image;
}

Image Chocolates() {
  Image image(96, 96);
  const Distance box = shape::RoundRect(12, 22, 72, 62, 10);
  image.Shadow(box, 0, 3, 5, kShadow);
  image.Fill(box, Gradient(kRose, kRoseDark, 22, 84));
  image.Fill(shape::RoundRect(18, 28, 60, 50, 7), Color::Hex(0xFFF1E6));
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      const float cx = 34 + col * 28.f, cy = 42 + row * 22.f;
      image.Fill(shape::Circle(cx, cy + 1, 10), kGoldDark);
      const Distance sweet = (row + col) % 2 ? shape::Heart(cx, cy, 16) : shape::Circle(cx, cy, 8);
      image.Fill(sweet, Gradient(kCocoa, kCocoaDark, cy - 8, cy + 8));
      image.Fill(shape::Circle(cx - 3, cy - 3, 2), kWhite.WithAlpha(0.6f));
    }
  image.Fill(shape::Polygon({{60, 22}, {74, 22}, {84, 32}, {84, 46}}), kGold);
  Glint(image, 18, 18, 6);
  return image;
}

Image Pendant() {
  Image image(96, 96);
  image.Fill(shape::Intersect(shape::Ring(48, 30, 26, 3), shape::RoundRect(0, 0, 96, 44, 0)), kSilverDark);
  const Distance drop = shape::Union(shape::Circle(48, 62, 20), shape::Polygon({{32, 52}, {64, 52}, {48, 34}}));
  image.Shadow(drop, 0, 3, 4, kShadow);
  image.Fill(shape::Circle(48, 34, 5), kSilverDark);
  image.Fill(drop, Gradient(kWhite, kSilverDark, 34, 82));
  image.Fill(shape::Ring(48, 62, 14, 2.5f), kSilver);
  image.Fill(shape::Heart(48, 62, 16), Gradient(Color::Hex(0x9FD8F2), Color::Hex(0x4D8FCF), 54, 70));
  image.Fill(shape::Circle(42, 50, 3.5f), kWhite.WithAlpha(0.85f));
  Glint(image, 74, 48, 7);
  return image;
}

Image Camera() {
  Image image(96, 96);
  const Distance body = shape::RoundRect(10, 32, 76, 50, 9);
  image.Shadow(body, 0, 3, 5, kShadow);
  image.Fill(shape::RoundRect(20, 24, 22, 12, 4), kSilverDark);
  image.Fill(shape::RoundRect(62, 26, 14, 8, 3), kCocoaDark);
  image.Fill(body, Gradient(kTan, kTanDark, 32, 82));
  image.Fill(shape::RoundRect(10, 32, 76, 14, 7), Gradient(kWhite, kSilver, 32, 46));
  image.Fill(shape::Circle(50, 58, 20), Gradient(kSilver, kSilverDark, 38, 78));
  image.Fill(shape::Circle(50, 58, 14), Color::Hex(0x2E3550));
  image.Fill(shape::Circle(50, 58, 8), Gradient(Color::Hex(0x6F86C6), Color::Hex(0x2E3550), 50, 66));
  image.Fill(shape::Circle(45, 53, 3), kWhite.WithAlpha(0.8f));
  image.Fill(shape::Circle(76, 40, 3.5f), kGold);
  return image;
}

Image FountainPen() {
  Image image(96, 96);
  // Drawn along the diagonal, the nib at the lower left.
  const Distance barrel = shape::Capsule(34, 62, 78, 18, 9);
  image.Shadow(barrel, 0, 3, 4, kShadow);
  image.Fill(shape::Polygon({{18, 82}, {26, 56}, {40, 70}}), Gradient(kGold, kGoldDark, 56, 82));
  image.Fill(shape::Capsule(22, 74, 30, 66, 1), kGoldDark);
  image.Fill(barrel, Gradient(kNavy.Mix(kWhite, 0.3f), kNavy, 14, 70));
  image.Fill(shape::Capsule(40, 56, 46, 50, 10), kGold);
  image.Fill(shape::Capsule(60, 24, 72, 12, 2.5f), kGold);
  image.Fill(shape::Capsule(52, 36, 72, 16, 2), kWhite.WithAlpha(0.45f));
  Glint(image, 20, 22, 7);
  return image;
}

// One glove, its palm at (cx, cy), turned by `tilt` radians.
Distance Glove(float cx, float cy, float tilt) {
  const float c = std::cos(tilt), s = std::sin(tilt);
  const auto at = [&](float x, float y) { return std::pair<float, float>{cx + x * c - y * s, cy + x * s + y * c}; };
  Distance glove = shape::Circle(cx, cy, 15);
  glove = shape::Union(glove, shape::Polygon({at(-14, 4), at(14, 4), at(12, 22), at(-12, 22)}));
  for (const float x : {-10.f, -3.5f, 3.5f, 10.f}) {
    const auto [tx, ty] = at(x, -26 + std::abs(x) * 0.4f);
    const auto [bx, by] = at(x, -6);
    glove = shape::Union(glove, shape::Capsule(bx, by, tx, ty, 3.6f));
  }
  const auto [ax, ay] = at(-12, 2);
  const auto [tx, ty] = at(-24, -10);
  return shape::Union(glove, shape::Capsule(ax, ay, tx, ty, 4.5f));
}

Image Gloves() {
  Image image(96, 96);
  const Distance back = Glove(58, 50, 0.3f), front = Glove(40, 56, -0.25f);
  image.Shadow(shape::Union(back, front), 0, 3, 4, kShadow);
  image.Fill(back, Gradient(kTanDark.Mix(kTan, 0.4f), kTanDark, 20, 80));
  image.Fill(front, Gradient(kTan.Mix(kWhite, 0.15f), kTan, 26, 84));
  image.Fill(shape::RoundRect(26, 72, 28, 8, 3), kRoseDark);
  image.Fill(shape::Circle(40, 76, 2.5f), kGold);
  Glint(image, 80, 20, 6);
  return image;
}

// A ticket with round notches in its sides, centred on (cx, cy).
Distance Ticket(float cx, float cy) {
  Distance ticket = shape::RoundRect(cx - 30, cy - 16, 60, 32, 5);
  ticket = shape::Subtract(ticket, shape::Circle(cx - 30, cy, 6));
  return shape::Subtract(ticket, shape::Circle(cx + 30, cy, 6));
}

// A pair of eighth notes joined at the top, their heads at (x, y).
void Notes(Image& image, float x, float y, const Color& color) {
  image.Fill(shape::Circle(x, y, 4), color);
  image.Fill(shape::Circle(x + 12, y - 2, 4), color);
  image.Fill(shape::Capsule(x + 3.5f, y, x + 3.5f, y - 16, 1.4f), color);
  image.Fill(shape::Capsule(x + 15.5f, y - 2, x + 15.5f, y - 18, 1.4f), color);
  image.Fill(shape::Capsule(x + 3.5f, y - 16, x + 15.5f, y - 18, 2.2f), color);
}

Image ConcertTickets() {
  Image image(96, 96);
  const Distance under = Ticket(44, 38), over = Ticket(52, 60);
  image.Shadow(shape::Union(under, over), 0, 3, 4, kShadow);
  image.Fill(under, Gradient(kLilac, kLilac.Mix(kNavy, 0.3f), 22, 54));
  image.Fill(over, Gradient(kGold.Mix(kWhite, 0.3f), kGold, 44, 76));
  for (float y = 48; y < 74; y += 6) image.Fill(shape::Capsule(68, y, 68, y + 2, 1.2f), kWhite);
  Notes(image, 38, 66, kRoseDark);
  Glint(image, 80, 22, 6);
  return image;
}

Image Cookbook() {
  Image image(96, 96);
  const Distance cover = shape::RoundRect(20, 14, 58, 70, 6);
  image.Shadow(cover, 0, 3, 5, kShadow);
  image.Fill(shape::RoundRect(24, 18, 56, 70, 6), Color::Hex(0xFFF1E0));
  image.Fill(cover, Gradient(kLeaf, kLeafDark, 14, 84));
  image.Fill(shape::RoundRect(20, 14, 10, 70, 5), kLeafDark.Mix(kCocoaDark, 0.3f));
  image.Fill(shape::RoundRect(36, 26, 34, 34, 17), kGold);
  // A chef's hat on the cover.
  image.Fill(shape::Union(shape::Union(shape::Circle(46, 40, 7), shape::Circle(60, 40, 7)), shape::Circle(53, 35, 8)), kWhite);
  image.Fill(shape::RoundRect(45, 42, 16, 10, 2), kWhite);
  image.Fill(shape::RoundRect(45, 50, 16, 3, 1.5f), kSilverDark);
  image.Fill(shape::RoundRect(36, 68, 34, 4, 2), kWhite.WithAlpha(0.7f));
  Glint(image, 80, 18, 6);
  return image;
}

}  // namespace

void AddGiftItems(AtlasBuilder& atlas) {
  struct Gift {
    int code;
    std::function<Image()> draw;
  };
  const std::array<Gift, 8> gifts{{{601, Bouquet},
                                   {602, Chocolates},
                                   {603, Pendant},
                                   {604, Camera},
                                   {605, FountainPen},
                                   {606, Gloves},
                                   {607, ConcertTickets},
                                   {608, Cookbook}}};
  for (const Gift& g : gifts) atlas.Add(std::to_string(g.code), g.draw());
}

}  // namespace artgen
