#include "tools/artgen/Sprites.h"

#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/GiftArt.h"
#include "tools/artgen/HotelArt.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/ProfileArt.h"
#include "tools/artgen/StoryPalette.h"

namespace artgen {

namespace {

using namespace story;

namespace palette {
const Color kRoseLight = Color::Hex(0xFBD3E0);
const Color kLilac = Color::Hex(0xCBBFE0);
const Color kLilacDark = Color::Hex(0xA193C2);
const Color kViolet = Color::Hex(0xB08AE0);
const Color kVioletDark = Color::Hex(0x8C66BF);
const Color kGoldDark = Color::Hex(0xD9A23A);
const Color kRuby = Color::Hex(0xE0245E);
const Color kRubyLight = Color::Hex(0xFF7AA2);
const Color kSky = Color::Hex(0xBDE0FE);
const Color kMint = Color::Hex(0xA8E6CF);
const Color kMintDark = Color::Hex(0x6CC4A1);
}  // namespace palette
using namespace palette;

// Fonts by pixel size, opened once.
class Fonts {
 public:
  explicit Fonts(std::string file) : m_File(std::move(file)) {}
  // SDL_ttf must still be initialised when this runs, so the object has to be gone before the
  // library is shut down.
  ~Fonts() {
    for (auto& [size, font] : m_Fonts) TTF_CloseFont(font);
  }
  // The map owns raw font handles, so a copy would close each of them a second time.
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  TTF_Font* operator()(int size) {
    // Indexing the map creates a null entry for a new size, so one test covers both a first
    // request and a size whose last open failed; the latter is tried again. The reference stores
    // the opened font straight back into the map.
    auto& font = m_Fonts[size];
    if (!font) {
      font = TTF_OpenFont(m_File.c_str(), size);
      if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    return font;
  }
  // Probes the file by opening size 16, which the ticket and the hotel tiles ask for again later.
  // Other sizes are opened only at their first use.
  bool ok() { return (*this)(16) != nullptr; }

 private:
  std::string m_File;
  std::map<int, TTF_Font*> m_Fonts;
};

// A half-plane for cutting shapes. With y growing downwards, the distance is negative, meaning
// inside, for points lower in the picture than the line: Below(20) gives -5 at height 25 and 5 at
// height 15. Intersecting with it keeps a shape's lower part. The height is captured by value
// because the returned function outlives this call.
Distance Below(float y) {
  return [=](float, float py) { return y - py; };
}

// A rounded panel with a thin edge and a soft highlight along its top.
Image Panel(int w, int h, float radius, Color fill, Color edge, float edgeWidth) {
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, w, h, radius), edge);
  // Size and radius both shrink with the edge width, which keeps the edge equally thick round the
  // corners. For the popup, 112 wide with radius 30 and edge 3, the inner shape is 106 wide with
  // radius 27.
  const Distance inner = shape::RoundRect(edgeWidth, edgeWidth, w - 2 * edgeWidth, h - 2 * edgeWidth, radius - edgeWidth);
  image.Fill(inner, Gradient(fill.Mix(kWhite, 0.5f), fill, 0, h * 0.4f));
  return image;
}

// A raised button: a darker lip under a face with a gentle gradient and a shine.
Image Button(int w, int h, Color face, Color lip) {
  Image image(w, h);
  const float r = h * 0.32f;
  // The lip reaches the bottom of the picture while the face stops 6 pixels short of it, so that
  // much lip stays visible below. At a height of 72 the face is 66 high and both have a corner
  // radius of about 23.
  image.Fill(shape::RoundRect(0, 4, w, h - 4, r), lip);
  image.Fill(shape::RoundRect(0, 0, w, h - 6, r), Gradient(face.Mix(kWhite, 0.25f), face, 0, h - 6));
  // The shine's radius is half its own height, which rounds its ends fully, and it is inset by 0.6
  // r on both sides to stay centred.
  image.Fill(shape::RoundRect(r * 0.6f, 4, w - r * 1.2f, (h - 6) * 0.28f, (h - 6) * 0.14f), kWhite.WithAlpha(0.35f));
  return image;
}

// The first polygon paints the whole outline and the next ones lay facets over it that share its
// corner points, so the lower right facet is simply what is left of the base red. For size 72 at
// (48, 50) the top lies near 27, the widest line near 44 and the tip near 82, so cy is not the
// middle of the gem's height.
void DrawRuby(Image& image, float cx, float cy, float size) {
  const float w = size / 2, top = cy - size * 0.32f, girdle = cy - size * 0.08f, bottom = cy + size * 0.45f;
  image.Fill(shape::Polygon({{cx - w * 0.55f, top}, {cx + w * 0.55f, top}, {cx + w, girdle}, {cx, bottom}, {cx - w, girdle}}),
             kRuby);
  image.Fill(shape::Polygon({{cx - w * 0.55f, top}, {cx + w * 0.55f, top}, {cx + w * 0.3f, girdle}, {cx - w * 0.3f, girdle}}),
             kRubyLight);
  image.Fill(shape::Polygon({{cx - w * 0.3f, girdle}, {cx + w * 0.3f, girdle}, {cx, bottom}}), kRuby.Mix(kRubyLight, 0.35f));
  image.Fill(shape::Polygon({{cx - w, girdle}, {cx - w * 0.3f, girdle}, {cx, bottom}}), kRuby.Mix(Color::Hex(0x8A1038), 0.4f));
  image.Fill(shape::Circle(cx - w * 0.3f, top + size * 0.1f, size * 0.06f), kWhite.WithAlpha(0.85f));
}

void DrawHeart(Image& image, float cx, float cy, float size, Color color) {
  // The gradient spans 0.4 of the size on either side of cy, so the shading moves and scales with
  // the heart.
  image.Fill(shape::Heart(cx, cy, size), Gradient(color.Mix(kWhite, 0.3f), color, cy - size * 0.4f, cy + size * 0.4f));
  image.Fill(shape::Circle(cx - size * 0.22f, cy - size * 0.18f, size * 0.08f), kWhite.WithAlpha(0.7f));
}

void DrawStar(Image& image, float cx, float cy, float outer, Color color) {
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < 10; ++i) {
    // Starting at minus a quarter turn puts the first point straight up. Ten steps of 36 degrees
    // then alternate between the outer radius and 0.45 of it: with outer 10, the points lie 10,
    // 4.5, 10 and so on from the centre.
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const float r = i % 2 ? outer * 0.45f : outer;
    points.emplace_back(cx + r * static_cast<float>(std::cos(angle)), cy + r * static_cast<float>(std::sin(angle)));
  }
  image.Fill(shape::Polygon(points), color);
}

// A small round face: hair colour and style tell the characters apart; a muted face (a
// mismatch) is greyed and does not smile.
struct FaceLook {
  Color hair;
  int style;  // 0 bob, 1 long, 2 spiky, 3 buns, 4 ponytail
  Color ring;
  bool muted;
};

Image Face(const FaceLook& look) {
  Image image(96, 96);
  auto tone = [&](Color c) { return look.muted ? c.Mix(Color::Hex(0xB8B2C0), 0.7f) : c; };
  const Color hair = tone(look.hair), skin = tone(kSkin), ring = tone(look.ring);
  image.Fill(shape::Circle(48, 48, 46), ring);
  image.Fill(shape::Circle(48, 48, 41), tone(kCream));
  Image inner(96, 96);
  switch (look.style) {
    case 1: inner.Fill(shape::RoundRect(18, 22, 60, 74, 28), hair); break;
    case 3:
      inner.Fill(shape::Circle(22, 24, 13), hair);
      inner.Fill(shape::Circle(74, 24, 13), hair);
      break;
    case 4: inner.Fill(shape::Capsule(76, 34, 84, 70, 10), hair); break;
    default: break;
  }
  inner.Fill(shape::Circle(48, 50, 33), hair);
  inner.Fill(shape::Circle(48, 58, 25), skin);
  switch (look.style) {
    case 2:
      inner.Fill(
          shape::Polygon({{22, 46}, {30, 26}, {38, 42}, {46, 24}, {54, 42}, {62, 24}, {68, 42}, {76, 28}, {76, 46}, {48, 34}}),
          hair);
      break;
    case 1: inner.Fill(shape::Intersect(shape::Circle(40, 26, 24), Below(20)), hair); break;
    default: inner.Fill(shape::Intersect(shape::Circle(48, 24, 27), Below(22)), hair); break;
  }
  const Color eye = tone(kPlum);
  for (float x : {39.f, 57.f}) {
    inner.Fill(shape::Circle(x, 58, 4.2f), eye);
    inner.Fill(shape::Circle(x + 1.3f, 56.6f, 1.4f), kWhite);
    if (!look.muted) inner.Fill(shape::Circle(x + (x < 48 ? -6 : 6), 66, 4.5f), kRose.WithAlpha(0.45f));
  }
  if (look.muted)
    inner.Fill(shape::Capsule(43, 71, 53, 71, 1.3f), eye);
  else
    inner.Fill(shape::Intersect(shape::Ring(48, 65, 6, 2.4f), Below(66)), kRoseDark);
  inner.Mask(shape::Circle(48, 48, 41));
  image.Draw(inner, 0, 0);
  return image;
}

Image Spinner() {
  Image image(64, 64);
  for (int i = 0; i < 12; ++i) {
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 6;
    const float x = 32 + 22 * static_cast<float>(std::cos(angle)), y = 32 + 22 * static_cast<float>(std::sin(angle));
    // Dots run clockwise from the top, growing from radius 3 to about 5. Dividing by 11 rather
    // than 12 lets the last dot reach full violet and full opacity, so the strongest dot sits next
    // to the faintest and the ring reads as a turning trail.
    image.Fill(shape::Circle(x, y, 3 + i * 0.18f), kRose.Mix(kViolet, i / 11.f).WithAlpha(0.15f + 0.85f * i / 11.f));
  }
  return image;
}

Image SlotFrame() {
  Image image(96, 96);
  image.Fill(shape::RoundRect(0, 0, 96, 96, 18), kLilac);
  image.Fill(shape::RoundRect(4, 4, 88, 88, 14), Gradient(kWhite, kCream, 0, 96));
  image.Fill(shape::Subtract(shape::RoundRect(8, 8, 80, 80, 11), shape::RoundRect(10, 10, 76, 76, 9)), kLilac.WithAlpha(0.35f));
  return image;
}

Image SelectMark() {
  Image image(44, 44);
  image.Fill(shape::Circle(22, 22, 21), kWhite);
  image.Fill(shape::Circle(22, 22, 18), kRose);
  // The two strokes share the point (19, 29), so they join into one tick without a gap.
  image.Fill(shape::Union(shape::Capsule(13, 22, 19, 29, 2.6f), shape::Capsule(19, 29, 31, 15, 2.6f)), kWhite);
  return image;
}

Image TouchRing() {
  Image image(64, 64);
  // The faint wide ring goes first, so the narrow one of the same radius lies on it like a line
  // with a glow.
  image.Fill(shape::Ring(32, 32, 24, 10), kWhite.WithAlpha(0.18f));
  image.Fill(shape::Ring(32, 32, 24, 4), kWhite);
  return image;
}

Image Square(int size, Color color) {
  Image image(size, size);
  image.Fill(shape::RoundRect(0, 0, size, size, 0), color);
  return image;
}

Image Machine(bool bought) {
  const Color body = bought ? kGold : kRose, bodyDark = bought ? kGoldDark : kRoseDark;
  Image image(180, 230);
  image.Shadow(shape::RoundRect(18, 100, 144, 126, 26), 0, 4, 8, kShadow);
  image.Fill(shape::RoundRect(18, 100, 144, 126, 26), Gradient(body.Mix(kWhite, 0.3f), bodyDark, 100, 226));
  image.Fill(shape::Circle(90, 82, 66), kWhite.WithAlpha(0.9f));
  image.Fill(shape::Circle(90, 82, 61), Gradient(kSky.Mix(kWhite, 0.4f), kSky, 20, 140));
  const std::array<std::pair<float, float>, 6> hearts{{{62, 100}, {90, 110}, {118, 98}, {74, 76}, {106, 74}, {90, 52}}};
  for (std::size_t i = 0; i < hearts.size(); ++i)
    DrawHeart(image, hearts[i].first, hearts[i].second, 22, i % 2 ? kRoseLight.Mix(kRose, 0.5f) : (bought ? kGold : kRose));
  image.Fill(shape::Intersect(shape::Ring(90, 82, 50, 5), shape::Polygon({{30, 20}, {90, 20}, {40, 90}})),
             kWhite.WithAlpha(0.6f));
  image.Fill(shape::RoundRect(34, 150, 112, 20, 10), kPlum.WithAlpha(0.7f));
  image.Fill(shape::RoundRect(66, 180, 48, 32, 10), kPlum.WithAlpha(0.85f));
  image.Fill(shape::RoundRect(72, 186, 36, 20, 7), bought ? kGold.Mix(kWhite, 0.4f) : kRoseLight);
  if (bought) {
    DrawStar(image, 30, 30, 10, kGold);
    DrawStar(image, 152, 46, 8, kGold);
    DrawStar(image, 160, 14, 5, kGoldDark);
  }
  return image;
}

Image Lever(bool bought) {
  Image image(36, 110);
  image.Fill(shape::Capsule(18, 10, 18, 92, 6), Gradient(kLilac, kLilacDark, 0, 110));
  image.Fill(shape::Capsule(16, 14, 16, 88, 2), kWhite.WithAlpha(0.5f));
  image.Fill(shape::RoundRect(4, 90, 28, 18, 8), bought ? kGoldDark : kPlum);
  return image;
}

Image LeverHandle(bool bought) {
  Image image(44, 44);
  const Color color = bought ? kGold : kRuby.Mix(kRose, 0.5f);
  image.Fill(shape::Circle(22, 22, 20), Gradient(color.Mix(kWhite, 0.35f), color.Mix(kPlum, 0.2f), 2, 42));
  image.Fill(shape::Circle(15, 14, 5), kWhite.WithAlpha(0.75f));
  return image;
}

// A character of the favor machine: the game's character code names its sprites.
struct Character {
  int code;
  const char* name;
  Color color;
  FaceLook face;
};

const std::array<Character, 4>& Characters() {
  static const std::array<Character, 4> characters{{
      {5, "Aaron", kRose, {Color::Hex(0x8A5A3C), 0, kRose, false}},
      {2, "Proy", kViolet, {Color::Hex(0x2F2A3A), 1, kViolet, false}},
      {3, "Gon", kGoldDark, {Color::Hex(0xF2C14E), 2, kGold, false}},
      {4, "Jang", kMintDark, {Color::Hex(0xE36F8F), 3, kMint, false}},
  }};
  return characters;
}

Image NamePlate(Fonts& fonts, const Character& c) {
  Image image(220, 56);
  image.Fill(shape::RoundRect(0, 0, 220, 56, 28), kWhite);
  image.Fill(shape::RoundRect(3, 3, 214, 50, 25), Gradient(c.color.Mix(kWhite, 0.25f), c.color, 0, 56));
  DrawHeart(image, 30, 29, 26, kWhite);
  // The heart takes the left end, so the text is centred at 124, 14 pixels right of the plate's
  // middle.
  image.Text(fonts(22), c.name, 124, 28, kWhite);
  return image;
}

bool WriteCommon(Fonts& fonts, const std::string& outDir, std::string& error) {
  AtlasBuilder atlas("Atlas/Common.png", 1024);
  atlas.Add("popup_bg", Panel(112, 112, 30, kCream, kRoseLight, 3), {36, 36, 36, 36});
  atlas.Add("toast_bg",
            [] {
              Image image(72, 52);
              image.Fill(shape::RoundRect(0, 0, 72, 52, 26), kPlum.WithAlpha(0.88f));
              return image;
            }(),
            {26, 24, 26, 24});
  atlas.Add("dim", Square(8, kWhite));
  atlas.Add("btn_cancel", Button(112, 72, kLilac, kLilacDark), {30, 30, 30, 30});
  atlas.Add("btn_confirm", Button(112, 72, kRose, kRoseDark), {30, 30, 30, 30});
  atlas.Add("btn_ruby",
            [] {
              Image image = Button(136, 72, kViolet, kVioletDark);
              image.Fill(shape::Circle(34, 33, 19), kWhite.WithAlpha(0.9f));
              DrawRuby(image, 34, 33, 28);
              return image;
            }(),
            {60, 30, 30, 30});
  atlas.Add("spinner", Spinner());
  atlas.Add("slot_frame", SlotFrame(), {24, 24, 24, 24});
  atlas.Add("select_mark", SelectMark());
  atlas.Add("heart", [] {
    Image image(48, 44);
    DrawHeart(image, 24, 24, 44, kRose);
    return image;
  }());
  atlas.Add("touch_ring", TouchRing());
  for (bool bought : {false, true}) {
    const std::string suffix = bought ? "_buy" : "";
    atlas.Add("favorMachine" + suffix, Machine(bought));
    atlas.Add("favorLever" + suffix, Lever(bought));
    atlas.Add("favorLeverhandle" + suffix, LeverHandle(bought));
  }
  for (const Character& c : Characters()) {
    atlas.Add("favorName_" + std::to_string(c.code), NamePlate(fonts, c));
    atlas.Add("Favor_" + std::to_string(c.code), Face(c.face));
  }
  const std::array<FaceLook, 5> mismatches{{{Color::Hex(0x6B6275), 4, kLilac, true},
                                            {Color::Hex(0x4A4452), 1, kLilac, true},
                                            {Color::Hex(0x8D8497), 2, kLilac, true},
                                            {Color::Hex(0x5E5668), 3, kLilac, true},
                                            {Color::Hex(0x7A7184), 0, kLilac, true}}};
  for (std::size_t i = 0; i < mismatches.size(); ++i) atlas.Add("Favor_None_" + std::to_string(i + 1), Face(mismatches[i]));
  return atlas.Write(outDir, error);
}

Image Bulb() {
  Image image(96, 96);
  image.Fill(shape::Circle(48, 40, 36), kGold.WithAlpha(0.18f));
  // Globe and neck are joined into one shape so that a single gradient runs through both without a
  // seam.
  image.Fill(shape::Union(shape::Circle(48, 40, 26), shape::RoundRect(36, 50, 24, 22, 6)),
             Gradient(Color::Hex(0xFFF6C8), kGold, 14, 72));
  // Subtracting one half-plane from the other leaves the band from 40 to 52, so the ring loses its
  // top and its lowest part.
  image.Fill(shape::Intersect(shape::Ring(48, 48, 9, 2.5f), shape::Subtract(Below(40), Below(52))), kGoldDark);
  image.Fill(shape::Circle(38, 30, 6), kWhite.WithAlpha(0.8f));
  for (float y : {72.f, 78.f, 84.f}) image.Fill(shape::RoundRect(36, y, 24, 5, 2.5f), kLilacDark);
  image.Fill(shape::RoundRect(42, 88, 12, 4, 2), kPlum);
  return image;
}

Image Ticket(Fonts& fonts) {
  Image image(96, 96);
  Distance body = shape::RoundRect(6, 24, 84, 48, 8);
  // The notches are cut out of the shape itself, not painted over, so the shadow and the gradient
  // follow them. Their centres lie on the left and right edges, at 6 and 6 + 84 = 90.
  body = shape::Subtract(body, shape::Circle(6, 48, 8));
  body = shape::Subtract(body, shape::Circle(90, 48, 8));
  image.Shadow(body, 0, 3, 5, kShadow);
  image.Fill(body, Gradient(kRoseLight, kRose, 24, 72));
  // Dashes start at 28, 36 and so on to 68, the last value under 70. They part off a stub at 66,
  // and the word is centred at 36, midway between the left edge at 6 and this line.
  for (float y = 28; y < 70; y += 8) image.Fill(shape::Capsule(66, y, 66, y + 3, 1.3f), kWhite.WithAlpha(0.9f));
  DrawStar(image, 78, 48, 8, kWhite);
  image.Text(fonts(16), "TICKET", 36, 48, kWhite);
  return image;
}

Image Ruby() {
  Image image(96, 96);
  image.Fill(shape::Circle(48, 50, 40), kRubyLight.WithAlpha(0.15f));
  DrawRuby(image, 48, 50, 72);
  DrawStar(image, 78, 24, 6, kWhite);
  return image;
}

Image Coin(Fonts& fonts) {
  Image image(96, 96);
  image.Fill(shape::Circle(48, 51, 38), kGoldDark);
  image.Fill(shape::Circle(48, 48, 38), Gradient(Color::Hex(0xFFE9A0), kGold, 10, 86));
  image.Fill(shape::Ring(48, 48, 29, 3), kGoldDark.WithAlpha(0.8f));
  image.Text(fonts(36), "G", 48, 47, kGoldDark);
  image.Fill(shape::Intersect(shape::Ring(48, 48, 34, 3), shape::Polygon({{10, 10}, {48, 10}, {10, 48}})),
             kWhite.WithAlpha(0.7f));
  return image;
}

Image Card() {
  Image image(96, 96);
  image.Shadow(shape::RoundRect(30, 12, 48, 70, 8), 0, 3, 5, kShadow);
  image.Fill(shape::RoundRect(30, 12, 48, 70, 8), kLilac);
  image.Fill(shape::RoundRect(18, 16, 50, 72, 8), kWhite);
  image.Fill(shape::RoundRect(21, 19, 44, 66, 6), Gradient(kRoseLight, kViolet.Mix(kWhite, 0.3f), 19, 85));
  DrawHeart(image, 43, 54, 30, kRose);
  DrawStar(image, 29, 28, 5, kWhite);
  return image;
}

Image AdWaiver() {
  Image image(96, 96);
  image.Fill(shape::RoundRect(12, 22, 72, 52, 12), Gradient(kSky.Mix(kWhite, 0.3f), kSky.Mix(kViolet, 0.3f), 22, 74));
  image.Fill(shape::Polygon({{40, 34}, {62, 48}, {40, 62}}), kWhite);
  image.Fill(shape::Ring(48, 48, 34, 7), kRuby.Mix(kRose, 0.3f));
  // The stroke's ends lie about 34 pixels from the centre, which is the ring's radius, so it meets
  // the ring on both sides.
  image.Fill(shape::Capsule(24, 24, 72, 72, 3.5f), kRuby.Mix(kRose, 0.3f));
  return image;
}

// A jigsaw piece: a square with a knob on top and on the right, a notch on the left.
Distance PuzzlePiece(float left, float top, float size) {
  // Knob centres sit 0.4 of a knob radius outside the edge, which leaves a narrower neck where
  // they join; the notch centre sits as far inside. With left 16, top 24 and size 56 the knob
  // radius is about 9, the upper knob reaches up to about 11 and the right one out to about 85, so
  // the piece fits a picture of 96.
  const float knob = size * 0.16f;
  Distance piece = shape::RoundRect(left, top, size, size, size * 0.08f);
  piece = shape::Union(piece, shape::Circle(left + size / 2, top - knob * 0.4f, knob));
  piece = shape::Union(piece, shape::Circle(left + size + knob * 0.4f, top + size / 2, knob));
  return shape::Subtract(piece, shape::Circle(left + knob * 0.4f, top + size / 2, knob));
}

Image PuzzleItem(Fonts& fonts) {
  Image image(96, 96);
  const Distance piece = PuzzlePiece(16, 24, 56);
  image.Shadow(piece, 0, 3, 5, kShadow);
  image.Fill(piece, Gradient(kMint.Mix(kWhite, 0.3f), kMintDark, 12, 84));
  // The text is centred on the square alone, (16 + 28, 24 + 28), and ignores the knobs.
  image.Text(fonts(30), "?", 44, 52, kWhite);
  return image;
}

bool WriteItems(Fonts& fonts, const std::string& outDir, std::string& error) {
  AtlasBuilder atlas("Atlas/Item.png", 512);
  atlas.Add("302", Bulb());
  atlas.Add("303", Ticket(fonts));
  atlas.Add("304", Ruby());
  atlas.Add("305", Coin(fonts));
  atlas.Add("341", Card());
  atlas.Add("342", AdWaiver());
  atlas.Add("item_puzzle", PuzzleItem(fonts));
  AddGiftItems(atlas);
  return atlas.Write(outDir, error);
}

// The hotel picture the puzzle pieces are cut from: 4 × 6 tiles of 96 pixels.
Image HotelPicture() {
  // WriteHotel cuts tiles by fixed numbers and does not ask the picture for its size, so this size
  // and the tile loop there must change together.
  Image image(384, 576);
  image.Fill(shape::RoundRect(0, 0, 384, 576, 0), Gradient(kSky, Color::Hex(0xFFD6E6), 0, 400));
  image.Fill(shape::Circle(300, 92, 44), Color::Hex(0xFFF3B0));
  for (auto [x, y, r] : std::array<std::array<float, 3>, 4>{{{70, 80, 26}, {100, 70, 32}, {134, 84, 24}, {250, 170, 22}}})
    image.Fill(shape::Circle(x, y, r), kWhite.WithAlpha(0.85f));
  image.Fill(shape::RoundRect(0, 440, 384, 136, 0), Gradient(kMint, kMintDark, 440, 576));
  image.Fill(shape::Polygon({{62, 196}, {192, 120}, {322, 196}}), kRoseDark);
  // This rectangle is 4 pixels larger on each side than the wall painted next, and the part left
  // visible becomes the outline.
  image.Fill(shape::RoundRect(68, 186, 248, 298, 12), kRoseDark);
  image.Fill(shape::RoundRect(72, 190, 240, 290, 10), Gradient(Color::Hex(0xFFF1E0), Color::Hex(0xF9C9B5), 190, 480));
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 4; ++col) {
      // The last row starts at 214 + 4 × 44 = 390 and ends at 418, just above the door at 420.
      // Windows whose row and column add up to a multiple of 3 are blue and the others gold, so
      // row 0 has blue ones in columns 0 and 3.
      const float x = 94 + col * 54, y = 214 + row * 44;
      image.Fill(shape::RoundRect(x, y, 32, 28, 6), (row + col) % 3 ? kGold.Mix(kWhite, 0.3f) : kSky);
    }
  image.Fill(shape::RoundRect(166, 420, 52, 60, 24), kPlum);
  image.Fill(shape::RoundRect(120, 150, 144, 34, 12), kPlum);
  DrawHeart(image, 192, 168, 26, kRose);
  for (float x : {30.f, 354.f}) {
    image.Fill(shape::RoundRect(x - 5, 430, 10, 60, 4), Color::Hex(0x9C6B4E));
    image.Fill(shape::Circle(x, 420, 30), kMintDark.Mix(Color::Hex(0x3E8E6E), 0.4f));
  }
  for (int i = 0; i < 9; ++i) image.Fill(shape::Circle(20 + i * 44, 520 + (i % 2) * 14, 7), i % 2 ? kRose : kGold);
  return image;
}

bool WriteHotel(Fonts& fonts, const std::string& outDir, std::string& error) {
  AtlasBuilder atlas("Atlas/Hotel.png", 512);
  const Image picture = HotelPicture();
  for (int n = 1; n <= 24; ++n) {
    const int col = (n - 1) % 4, row = (n - 1) / 4;
    Image tile(96, 96);
    tile.Copy(picture, col * 96, row * 96, 96, 96, 0, 0);
    tile.Mask(shape::RoundRect(0, 0, 96, 96, 10));
    tile.Fill(shape::Subtract(shape::RoundRect(0, 0, 96, 96, 10), shape::RoundRect(3, 3, 90, 90, 8)), kWhite.WithAlpha(0.9f));
    // The number is the profile's to show (it hides them on a complete puzzle).
    atlas.Add("On_" + std::to_string(n), std::move(tile));
  }
  AddHotelSprites(atlas, fonts(16));
  AddProfileSprites(atlas, picture);
  return atlas.Write(outDir, error) && WritePuzzlePicture(picture, outDir, error);
}

}  // namespace

// SDL_ttf has to be initialised by the caller. The font is tried first, so a bad path is reported
// before anything is drawn. After a failure the && chain skips the remaining atlases; those
// already written are not removed here.
bool WriteAtlases(const std::string& outDir, const std::string& fontFile, std::string& error) {
  Fonts fonts(fontFile);
  if (!fonts.ok()) {
    error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return false;
  }
  return WriteCommon(fonts, outDir, error) && WriteItems(fonts, outDir, error) && WriteHotel(fonts, outDir, error);
}

}  // namespace artgen
