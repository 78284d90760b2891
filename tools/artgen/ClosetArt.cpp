// The closet's and the clicker's placeholder art: the six outfits as dresses on hangers (each
// its own colour and cut), the outfit buttons in cream and in gold, their marks (lock, price,
// owned, wearing, trade back, the frame of an outfit an episode asks for), the rail over the
// rack, the clicker's gift box in its three looks with its miss mark, and for the lobby each
// outfit on a small dress form. Soft pinks and plums, as the lobby's room.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/LobbyPalette.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Portraits.h"
#include "tools/artgen/Registry.h"

namespace artgen {

namespace {

using lobby::kRose;
using lobby::kRoseDark;
using lobby::kShadow;
using lobby::kWhite;

const Color kCream = Color::Hex(0xFFF7EC);
const Color kPlum = Color::Hex(0x5C4A6E);
const Color kPlumDeep = Color::Hex(0x3D2E52);
const Color kGold = Color::Hex(0xF6C75B);
const Color kGoldDark = Color::Hex(0xD79A2B);
const Color kWood = Color::Hex(0xB9825E);

enum class Cut { ALine, Straps, Flared, TwoPiece, Suit, Gown };

struct Outfit {
  int index;
  Cut cut;
  Color main;
  Color trim;
};

const std::vector<Outfit> kOUTFITS = {
    {17000, Cut::ALine, Color::Hex(0xB9A6E0), Color::Hex(0x8A74C2)},
    {17001, Cut::Straps, Color::Hex(0xFFD766), Color::Hex(0xFFFFFF)},
    {17002, Cut::Flared, Color::Hex(0xF27BA0), Color::Hex(0xFFD1E0)},
    {17003, Cut::TwoPiece, Color::Hex(0x7CC4E8), Color::Hex(0xF5F0E6)},
    {17004, Cut::Suit, Color::Hex(0x56607A), Color::Hex(0xE8E4F0)},
    {17005, Cut::Gown, Color::Hex(0x9B3B6A), Color::Hex(0xF6C75B)},
};

// The outfit drawn in a w × h box, its neckline at y0; the cut decides the shapes.
void DrawOutfit(Image& image, const Outfit& o, float cx, float y0, float s) {
  const auto P = [&](float x, float y) { return std::pair<float, float>{cx + x * s, y0 + y * s}; };
  switch (o.cut) {
    case Cut::ALine:
      image.Fill(shape::Polygon({P(-18, 0), P(18, 0), P(24, 34), P(44, 118), P(-44, 118), P(-24, 34)}), o.main);
      image.Fill(shape::Polygon({P(-24, 34), P(24, 34), P(25, 42), P(-25, 42)}), o.trim);
      break;
    case Cut::Straps:
      image.Fill(shape::Capsule(cx - 12 * s, y0 - 8 * s, cx - 14 * s, y0 + 6 * s, 2 * s), o.main);
      image.Fill(shape::Capsule(cx + 12 * s, y0 - 8 * s, cx + 14 * s, y0 + 6 * s, 2 * s), o.main);
      image.Fill(shape::Polygon({P(-20, 4), P(20, 4), P(22, 36), P(40, 110), P(-40, 110), P(-22, 36)}), o.main);
      for (float y : {50.f, 72.f, 94.f})
        for (float x : {-20.f, 0.f, 20.f})
          image.Fill(shape::Circle(cx + (x + (y == 72.f ? 10 : 0)) * s, y0 + y * s, 3.5f * s), o.trim);
      break;
    case Cut::Flared:
      image.Fill(shape::Polygon({P(-16, 0), P(16, 0), P(20, 36), P(-20, 36)}), o.main);
      image.Fill(shape::Polygon({P(-20, 36), P(20, 36), P(56, 96), P(-56, 96)}), o.main);
      image.Fill(shape::Polygon({P(-56, 96), P(56, 96), P(50, 106), P(-50, 106)}), o.trim);
      image.Fill(shape::Circle(cx, y0 + 36 * s, 6 * s), o.trim);
      break;
    case Cut::TwoPiece:
      image.Fill(shape::Polygon({P(-26, 0), P(26, 0), P(30, 48), P(-30, 48)}), o.trim);
      image.Fill(shape::Polygon({P(-30, 4), P(-44, 36), P(-36, 40), P(-26, 20)}), o.trim);
      image.Fill(shape::Polygon({P(30, 4), P(44, 36), P(36, 40), P(26, 20)}), o.trim);
      image.Fill(shape::Polygon({P(-28, 54), P(28, 54), P(34, 116), P(4, 116), P(0, 74), P(-4, 116), P(-34, 116)}), o.main);
      break;
    case Cut::Suit:
      image.Fill(shape::Polygon({P(-28, 0), P(28, 0), P(32, 62), P(-32, 62)}), o.main);
      image.Fill(shape::Polygon({P(-8, 0), P(8, 0), P(0, 30)}), o.trim);
      image.Fill(shape::Polygon({P(-32, 6), P(-46, 58), P(-38, 60), P(-28, 24)}), o.main);
      image.Fill(shape::Polygon({P(32, 6), P(46, 58), P(38, 60), P(28, 24)}), o.main);
      image.Fill(shape::Polygon({P(-30, 64), P(30, 64), P(36, 112), P(-36, 112)}), o.main.Mix(kPlumDeep, 0.25f));
      image.Fill(shape::Circle(cx, y0 + 42 * s, 3 * s), o.trim);
      break;
    case Cut::Gown:
      image.Fill(shape::Polygon({P(-16, 0), P(16, 0), P(18, 40), P(-18, 40)}), o.main);
      image.Fill(shape::Polygon({P(-18, 40), P(18, 40), P(50, 124), P(-50, 124)}), o.main);
      image.Fill(shape::Polygon({P(-18, 38), P(18, 38), P(18, 44), P(-18, 44)}), o.trim);
      image.Fill(shape::Polygon({P(6, 44), P(14, 44), P(40, 124), P(30, 124)}), o.main.Mix(kWhite, 0.2f));
      break;
  }
}

// An outfit on a wooden hanger, for its button.
Image OutfitPicture(const Outfit& o) {
  Image image(150, 180);
  image.Fill(shape::Capsule(75, 14, 75, 24, 2.5f), kWood);
  image.Fill(shape::Ring(75, 12, 7, 2.5f), kWood);
  image.Fill(shape::Capsule(40, 40, 75, 26, 3), kWood);
  image.Fill(shape::Capsule(110, 40, 75, 26, 3), kWood);
  DrawOutfit(image, o, 75, 42, 1.05f);
  return image;
}

// The player's own character in the outfit: small beside the lobby's closet button, large in
// the hotel's special mode.
Image OutfitOnPlayer(const Outfit& o) {
  Image image(210, 300);
  Bust(image, Look{o.trim, Color::Hex(0x6B3E2E), Hair::Long}, 105, 78, 46);
  DrawOutfit(image, o, 105, 128, 1.25f);
  return image;
}

Image Button(Color top, Color bottom, Color rim) {
  Image image(72, 72);
  image.Shadow(shape::RoundRect(3, 3, 66, 66, 20), 0, 2, 2, kShadow);
  image.Fill(shape::RoundRect(2, 2, 68, 68, 20), rim);
  image.Fill(shape::RoundRect(5, 5, 62, 62, 17), Gradient(top, bottom, 5, 67));
  return image;
}

Image Pill(int w, int h, Color top, Color bottom) {
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), h / 2.f), kWhite);
  image.Fill(shape::RoundRect(2, 2, float(w - 4), float(h - 4), h / 2.f - 2), Gradient(top, bottom, 2, float(h - 2)));
  return image;
}

Image Lock() {
  Image image(40, 44);
  image.Fill(shape::Ring(20, 16, 10, 3.5f), kPlum);
  image.Fill(shape::RoundRect(6, 18, 28, 24, 6), kPlum);
  image.Fill(shape::Circle(20, 28, 3.5f), kWhite);
  image.Fill(shape::Capsule(20, 28, 20, 35, 1.6f), kWhite);
  return image;
}

// Two arrows turning into each other: a second copy goes back for its price.
Image TradeButton() {
  Image image(80, 40);
  image.Fill(shape::RoundRect(0, 0, 80, 40, 20), kWhite);
  image.Fill(shape::RoundRect(2, 2, 76, 36, 18), Gradient(Color::Hex(0x9FD98A), Color::Hex(0x5FAE4E), 2, 38));
  image.Fill(shape::Ring(20, 20, 9, 3), kWhite);
  image.Fill(shape::Polygon({{26, 6}, {34, 12}, {24, 16}}), kWhite);
  return image;
}

Image NeedFrame() {
  Image image(72, 72);
  image.Fill(shape::Subtract(shape::RoundRect(0, 0, 72, 72, 22), shape::RoundRect(5, 5, 62, 62, 18)), kRose);
  image.Fill(shape::Subtract(shape::RoundRect(2, 2, 68, 68, 20), shape::RoundRect(4, 4, 64, 64, 19)), kWhite.WithAlpha(0.7f));
  return image;
}

Image Rail() {
  Image image(560, 40);
  image.Fill(shape::Capsule(10, 20, 550, 20, 5), kWood);
  image.Fill(shape::Circle(10, 20, 10), kWood.Mix(kPlumDeep, 0.2f));
  image.Fill(shape::Circle(550, 20, 10), kWood.Mix(kPlumDeep, 0.2f));
  return image;
}

// The clicker's gift box: waiting (2), opened on a miss or a plain prize (1), opened on the
// best prize with a burst (3).
Image GiftBox(int look) {
  Image image(110, 110);
  if (look == 3)
    for (int k = 0; k < 12; ++k) {
      const float a = float(k) * 3.14159265f / 6;
      image.Fill(shape::Capsule(55, 55, 55 + 52 * std::cos(a), 55 + 52 * std::sin(a), 4), kGold.WithAlpha(0.8f));
    }
  const Color box = look == 3 ? kGold : kRose;
  const Color dark = look == 3 ? kGoldDark : kRoseDark;
  image.Shadow(shape::RoundRect(20, 46, 70, 52, 8), 0, 3, 3, kShadow);
  image.Fill(shape::RoundRect(20, 46, 70, 52, 8), Gradient(box, dark, 46, 98));
  image.Fill(shape::RoundRect(49, 46, 12, 52, 2), kWhite);
  if (look == 2) {
    image.Fill(shape::RoundRect(14, 32, 82, 18, 6), Gradient(box.Mix(kWhite, 0.2f), dark, 32, 50));
    image.Fill(shape::RoundRect(49, 32, 12, 18, 2), kWhite);
    image.Fill(shape::Ring(44, 24, 9, 4), kWhite);
    image.Fill(shape::Ring(66, 24, 9, 4), kWhite);
  } else {
    image.Fill(shape::Polygon({{12, 30}, {90, 8}, {96, 24}, {18, 46}}), box.Mix(kWhite, 0.2f));
    image.Fill(shape::Polygon({{48, 19}, {60, 16}, {64, 32}, {52, 35}}), kWhite);
  }
  return image;
}

Image MissMark() {
  Image image(64, 64);
  image.Fill(shape::Circle(32, 32, 30), kWhite);
  image.Fill(shape::Circle(32, 32, 26), Color::Hex(0x8E86A8));
  image.Fill(shape::Capsule(22, 22, 42, 42, 4), kWhite);
  image.Fill(shape::Capsule(42, 22, 22, 42, 4), kWhite);
  return image;
}

bool WriteCloset(const std::string& outDir, const std::string& /*fontFile*/, std::string& error) {
  AtlasBuilder atlas("Atlas/Closet.png", 1024);
  for (const Outfit& o : kOUTFITS) atlas.Add("item_" + std::to_string(o.index), OutfitPicture(o));
  const Border rounded{24, 24, 24, 24};
  atlas.Add("bt_closet_s", Button(kWhite, kCream, Color::Hex(0xE9DDF0)), rounded);
  atlas.Add("bt_gold_s", Button(Color::Hex(0xFFF3C4), Color::Hex(0xFBD98A), kGoldDark), rounded);
  atlas.Add("need_frame", NeedFrame(), rounded);
  atlas.Add("price_pill", Pill(64, 40, kPlum, kPlumDeep), {20, 20, 20, 20});
  atlas.Add("tag_owned", Pill(64, 36, Color::Hex(0xB9A6E0), Color::Hex(0x8A74C2)), {18, 18, 18, 18});
  atlas.Add("tag_wear", Pill(64, 36, kRose, kRoseDark), {18, 18, 18, 18});
  atlas.Add("bt_trade", TradeButton(), {20, 20, 20, 20});
  atlas.Add("closet_lock", Lock());
  atlas.Add("closet_rail", Rail());
  for (int look : {1, 2, 3}) atlas.Add("clicker_" + std::to_string(look), GiftBox(look));
  atlas.Add("clicker_miss", MissMark());
  if (!atlas.Write(outDir, error)) return false;
  for (const Outfit& o : kOUTFITS)
    if (!SavePicture(OutfitOnPlayer(o), std::filesystem::path(outDir) / "Textures" / "Lobby" / (std::to_string(o.index) + ".png"),
                     error))
      return false;
  return true;
}

}  // namespace

ARTGEN_WRITER("Closet", WriteCloset);

}  // namespace artgen
