// The tutorial's placeholder art: the cream talk box with a rose rim, the pointing hand (drawn
// pointing up; the overlay turns it), the skip pill, the soft light behind a lifted widget, and one picture per tutorial step in each
// of the four languages, a card in the kind's colour with its sign and a heading, in the warm
// palette of the lobby.
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/LobbyPalette.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Registry.h"

namespace artgen {

namespace {

using lobby::kCream;
using lobby::kGold;
using lobby::kLilac;
using lobby::kRose;
using lobby::kRoseDark;
using lobby::kWhite;

const Color kPlum = Color::Hex(0x5B4A6E);
const Color kPlumDeep = Color::Hex(0x33244A);
const Color kMint = Color::Hex(0x9ED9C5);
const Color kSky = Color::Hex(0x9CC7F0);
const Color kPeach = Color::Hex(0xFFC4A3);
const Color kSkin = Color::Hex(0xFFE1D0);
const Color kShadow = Color::Hex(0x3A2440, 0.35f);

constexpr int kCARD_W = 340, kCARD_H = 210;

// Stretched to the text by the overlay, so its rounded corners are its slice borders.
Image TalkBox() {
  const int w = 96, h = 96;
  Image image(w, h);
  image.Shadow(shape::RoundRect(4, 4, w - 8.f, h - 8.f, 26), 0, 3, 4, kShadow);
  image.Fill(shape::RoundRect(4, 4, w - 8.f, h - 8.f, 26), kRose);
  image.Fill(shape::RoundRect(8, 8, w - 16.f, h - 16.f, 22), Gradient(kWhite, kCream, 8, float(h - 8)));
  return image;
}

// A hand with its finger up, the overlay's pointer.
Image Hand() {
  Image image(72, 92);
  const Distance palm = shape::RoundRect(16, 40, 44, 42, 14);
  const Distance finger = shape::Capsule(28, 14, 28, 50, 8.5f);
  const Distance knuckles = shape::Union(shape::Capsule(41, 44, 41, 52, 7), shape::Capsule(53, 48, 53, 56, 6.5f));
  const Distance thumb = shape::Capsule(14, 58, 22, 50, 7);
  const Distance hand = shape::Union(shape::Union(palm, finger), shape::Union(knuckles, thumb));
  image.Shadow(hand, 0, 2, 3, kShadow);
  image.Fill(hand, kPlumDeep);
  image.Fill(shape::Union(shape::Union(shape::RoundRect(19, 43, 38, 36, 11), shape::Capsule(28, 14, 28, 50, 5.5f)),
                          shape::Union(shape::Capsule(41, 47, 41, 52, 4), shape::Capsule(53, 51, 53, 56, 3.5f))),
             Gradient(kWhite, kSkin, 10, 80));
  image.Fill(shape::Capsule(16, 56, 22, 51, 4), kSkin);
  return image;
}

// The soft light behind a lifted widget, so it and its caption read on the dim; stretched to the
// widget by the overlay, so its fading rim is its slice border.
Image Spot() {
  const int w = 96, h = 96;
  Image image(w, h);
  for (int ring = 0; ring < 8; ++ring) {
    const float inset = 4.f * float(ring);
    image.Fill(shape::RoundRect(inset, inset, w - 2 * inset, h - 2 * inset, 40 - inset), kCream.WithAlpha(0.12f));
  }
  return image;
}

Image SkipPill() {
  const int w = 64, h = 52;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), h / 2.f), kWhite);
  image.Fill(shape::RoundRect(3, 3, w - 6.f, h - 6.f, h / 2.f - 3), Gradient(kPlum, kPlumDeep, 3, float(h - 3)));
  return image;
}

// The signs drawn on the cards, centred on (cx, cy).
void Book(Image& image, float cx, float cy, Color color) {
  image.Fill(shape::RoundRect(cx - 46, cy - 30, 44, 60, 6), color);
  image.Fill(shape::RoundRect(cx + 2, cy - 30, 44, 60, 6), color.Mix(kWhite, 0.2f));
  for (float y : {-14.f, -2.f, 10.f}) {
    image.Fill(shape::Capsule(cx - 38, cy + y, cx - 12, cy + y, 2), kWhite.WithAlpha(0.8f));
    image.Fill(shape::Capsule(cx + 12, cy + y, cx + 38, cy + y, 2), kWhite.WithAlpha(0.8f));
  }
}

void Star(Image& image, float cx, float cy, float r, Color color) {
  std::vector<std::pair<float, float>> points;
  for (int k = 0; k < 10; ++k) {
    const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    const float radius = k % 2 == 0 ? r : r * 0.45f;
    points.push_back({cx + radius * float(std::cos(a)), cy + radius * float(std::sin(a))});
  }
  image.Fill(shape::Polygon(points), color);
}

void Wheel(Image& image, float cx, float cy, Color color) {
  image.Fill(shape::Circle(cx, cy, 40), kWhite);
  for (int k = 0; k < 8; ++k) {
    const double a0 = k * std::numbers::pi / 4, a1 = a0 + std::numbers::pi / 4;
    image.Fill(shape::Polygon({{cx, cy},
                               {cx + 37 * float(std::cos(a0)), cy + 37 * float(std::sin(a0))},
                               {cx + 37 * float(std::cos(a1)), cy + 37 * float(std::sin(a1))}}),
               k % 2 == 0 ? color : color.Mix(kWhite, 0.55f));
  }
  image.Fill(shape::Circle(cx, cy, 8), kWhite);
  image.Fill(shape::Polygon({{cx - 8, cy - 52}, {cx + 8, cy - 52}, {cx, cy - 36}}), kPlumDeep);
}

void Cookie(Image& image, float cx, float cy, Color color) {
  image.Fill(shape::Circle(cx, cy, 38), color);
  for (auto [dx, dy] : std::array<std::pair<float, float>, 5>{{{-14, -12}, {12, -18}, {18, 10}, {-8, 16}, {2, -2}}})
    image.Fill(shape::Circle(cx + dx, cy + dy, 5), kPlumDeep.WithAlpha(0.75f));
}

void Door(Image& image, float cx, float cy, Color color) {
  image.Fill(shape::RoundRect(cx - 30, cy - 42, 60, 84, 24), color);
  image.Fill(shape::RoundRect(cx - 22, cy - 34, 44, 72, 18), color.Mix(kWhite, 0.35f));
  image.Fill(shape::Circle(cx + 12, cy + 6, 4.5f), kGold);
}

void HeartSign(Image& image, float cx, float cy, Color color) {
  image.Fill(shape::Heart(cx, cy, 84), Gradient(color.Mix(kWhite, 0.3f), color, cy - 34, cy + 34));
}

using Sign = std::function<void(Image&, float, float, Color)>;

struct Kind {
  const char* number;  // the tutorial kind's number in the picture names
  Color color;
  std::array<const char*, 4> heading;  // Korean, English, Spanish, Russian
};

// One row per picture: the kind, the step's number and the sign on its card.
struct Picture {
  const Kind* kind;
  int step;
  Sign sign;
};

const Kind kLOBBY{"1", kRose, {"로비", "Lobby", "Vestíbulo", "Холл"}};
const Kind kEXPLORE{"2", kMint, {"탐색", "Errands", "Recados", "Поручения"}};
const Kind kSPECIAL{"3", kLilac, {"특별 모드", "Special mode", "Modo especial", "Особый режим"}};
const Kind kCRITICAL{"4", kGold, {"운명의 선택", "Critical choice", "Elección crítica", "Решающий выбор"}};
const Kind kHOTEL{"5", kPeach, {"호텔", "Hotel", "Hotel", "Отель"}};
const Kind kROULETTE{"6", kSky, {"룰렛", "Roulette", "Ruleta", "Рулетка"}};

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {&kLOBBY, 1, HeartSign},
      {&kLOBBY, 2, Cookie},
      {&kLOBBY, 3, Wheel},
      {&kLOBBY, 4, Book},
      {&kEXPLORE, 1, Cookie},
      {&kEXPLORE, 2, [](Image& i, float x, float y, Color c) { Star(i, x, y, 40, c.Mix(kGold, 0.5f)); }},
      {&kSPECIAL, 1, [](Image& i, float x, float y, Color c) { Star(i, x, y, 42, c.Mix(kPlum, 0.2f)); }},
      {&kSPECIAL, 2, Book},
      {&kCRITICAL, 1, [](Image& i, float x, float y, Color c) { Star(i, x, y, 44, c.Mix(kRoseDark, 0.25f)); }},
      {&kCRITICAL, 2, HeartSign},
      {&kCRITICAL, 3, Book},
      {&kHOTEL, 1, Door},
      {&kHOTEL, 2, HeartSign},
      {&kROULETTE, 1, Wheel},
      {&kROULETTE, 2, [](Image& i, float x, float y, Color) { Star(i, x, y, 40, kGold); }},
  };
  return pictures;
}

Image Card(const Picture& picture, TTF_Font* font, std::size_t language) {
  Image image(kCARD_W, kCARD_H);
  const Color color = picture.kind->color;
  image.Shadow(shape::RoundRect(6, 6, kCARD_W - 12.f, kCARD_H - 12.f, 28), 0, 4, 5, kShadow);
  image.Fill(shape::RoundRect(6, 6, kCARD_W - 12.f, kCARD_H - 12.f, 28), kWhite);
  image.Fill(shape::RoundRect(11, 11, kCARD_W - 22.f, kCARD_H - 22.f, 24),
             Gradient(color.Mix(kWhite, 0.55f), color, 11, kCARD_H - 11.f));
  image.Fill(shape::Circle(kCARD_W / 2.f, 92, 58), kWhite.WithAlpha(0.5f));
  picture.sign(image, kCARD_W / 2.f, 92, color.Mix(kRoseDark, 0.35f));
  if (font) image.Text(font, picture.kind->heading[language], kCARD_W / 2.f, kCARD_H - 36.f, kPlumDeep);
  // The step's dot among the kind's steps.
  image.Fill(shape::Circle(kCARD_W - 34.f, 32, 13), kWhite);
  if (font) image.Text(font, std::to_string(picture.step), kCARD_W - 34.f, 32, kRoseDark);
  return image;
}

constexpr std::array<const char*, 4> kLANGUAGES = {"Korean", "English", "Spanish", "Russian"};

bool WriteTutorial(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const BoldFont font(fontFile, 26);
  if (!font.get()) {
    error = "cannot open the font " + fontFile;
    return false;
  }
  AtlasBuilder overlay("Atlas/Tutorial.png", 256);
  overlay.Add("tutorial_talkbox", TalkBox(), {32, 32, 32, 32});
  overlay.Add("tutorial_hand", Hand());
  overlay.Add("tutorial_skip", SkipPill(), {26, 26, 26, 26});
  overlay.Add("tutorial_spot", Spot(), {40, 40, 40, 40});
  if (!overlay.Write(outDir, error)) return false;
  for (std::size_t language = 0; language < kLANGUAGES.size(); ++language) {
    AtlasBuilder pictures(std::string("Atlas/Tutorial_") + kLANGUAGES[language] + ".png", 1024);
    for (const Picture& picture : Pictures())
      pictures.Add(std::string("tutorial_") + picture.kind->number + "_" + std::to_string(picture.step),
                   Card(picture, font.get(), language));
    if (!pictures.Write(outDir, error)) return false;
  }
  return true;
}

}  // namespace

ARTGEN_WRITER("Tutorial", WriteTutorial);

}  // namespace artgen
