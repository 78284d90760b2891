// The shop's placeholder art, in the lobby's cream, rose and plum: the screen's backdrop, the
// three tab buttons, the list's frame, the price, purchase-count and follow pills, the sold-out
// stamp, the ad and free-rubies buttons with the eight little decorations of the ad button, the
// item tab's cards and icons ("Atlas/Shop"), and per language the package banners with their
// names and the event banners ("Atlas/Shop_<language>").
#include <array>
#include <cmath>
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
using lobby::kGoldDark;
using lobby::kLilac;
using lobby::kRose;
using lobby::kRoseDark;
using lobby::kShadow;
using lobby::kWhite;

const Color kBlush = Color::Hex(0xFBE3EA);
const Color kPlum = Color::Hex(0x5B4A6E);
const Color kPlumDeep = Color::Hex(0x3F2F52);
const Color kLilacDark = Color::Hex(0x9C86C4);
const Color kMint = Color::Hex(0x7CCFB8);
const Color kSky = Color::Hex(0x6CB8D6);
const Color kRuby = Color::Hex(0xE8385E);

Image Pill(int w, int h, Color top, Color bottom, Color rim) {
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), h / 2.f), rim);
  image.Fill(shape::RoundRect(2, 2, float(w - 4), float(h - 4), h / 2.f - 2), Gradient(top, bottom, 2, float(h - 2)));
  return image;
}

Image Card(int w, int h, float radius, Color fill, Color rim) {
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), radius), rim);
  image.Fill(shape::RoundRect(3, 3, float(w - 6), float(h - 6), radius - 3), fill);
  return image;
}

Image Backdrop() {
  Image image(96, 96);
  image.Fill(shape::RoundRect(-1, -1, 98, 98, 0), Gradient(kBlush, kCream, 0, 96));
  return image;
}

Image Tab(bool on) {
  return on ? Pill(96, 60, kRose, kRoseDark, kWhite) : Pill(96, 60, kLilac, kLilacDark, kWhite.WithAlpha(0.7f));
}

Image CloseButton() {
  Image image(64, 64);
  image.Shadow(shape::Circle(32, 32, 28), 0, 2, 3, kShadow);
  image.Fill(shape::Circle(32, 32, 28), kWhite);
  image.Fill(shape::Circle(32, 32, 25), Gradient(kPlum.Mix(kWhite, 0.12f), kPlumDeep, 8, 56));
  image.Fill(shape::Capsule(22, 22, 42, 42, 3.2f), kWhite);
  image.Fill(shape::Capsule(42, 22, 22, 42, 3.2f), kWhite);
  return image;
}

Image SoldOutStamp() {
  Image image(110, 40);
  image.Fill(shape::RoundRect(0, 0, 110, 40, 10), kWhite);
  image.Fill(shape::RoundRect(3, 3, 104, 34, 8), Gradient(Color::Hex(0x8C7B9E), kPlumDeep, 3, 37));
  return image;
}

// A little screen with a play mark and a heart, in one of eight tints.
Image AdDecoration(int n) {
  static const std::array<Color, 8> kTINTS = {
      kRose, kGold, kMint, kSky, kLilacDark, Color::Hex(0xFF9B6A), kRuby, Color::Hex(0x8CC86C)};
  const Color tint = kTINTS[static_cast<std::size_t>(n - 1)];
  Image image(72, 72);
  image.Shadow(shape::RoundRect(8, 14, 56, 44, 10), 0, 2, 3, kShadow);
  image.Fill(shape::RoundRect(8, 14, 56, 44, 10), kWhite);
  image.Fill(shape::RoundRect(12, 18, 48, 36, 7), Gradient(tint.Mix(kWhite, 0.3f), tint, 18, 54));
  image.Fill(shape::Polygon({{30, 26}, {46, 36}, {30, 46}}), kWhite);
  image.Fill(shape::Heart(58, 14, 16), kRuby);
  return image;
}

void Gem(Image& image, float cx, float cy, float size) {
  const float h = size / 2;
  image.Fill(shape::Polygon({{cx - h, cy - h * 0.3f},
                             {cx - h * 0.5f, cy - h * 0.8f},
                             {cx + h * 0.5f, cy - h * 0.8f},
                             {cx + h, cy - h * 0.3f},
                             {cx, cy + h}}),
             Gradient(Color::Hex(0xFF8FA8), kRuby, cy - h, cy + h));
  image.Fill(shape::Polygon({{cx - h * 0.5f, cy - h * 0.3f}, {cx + h * 0.5f, cy - h * 0.3f}, {cx, cy + h * 0.7f}}),
             kWhite.WithAlpha(0.25f));
}

void Coin(Image& image, float cx, float cy, float r) {
  image.Fill(shape::Circle(cx, cy + 2, r), kGoldDark);
  image.Fill(shape::Circle(cx, cy, r), Gradient(Color::Hex(0xFFE9A0), kGold, cy - r, cy + r));
  image.Fill(shape::Ring(cx, cy, r * 0.72f, 2), kGoldDark.WithAlpha(0.7f));
}

void TicketShape(Image& image, float x, float y, float w, float h, Color color) {
  Distance body = shape::RoundRect(x, y, w, h, 6);
  body = shape::Subtract(body, shape::Circle(x, y + h / 2, h / 6));
  body = shape::Subtract(body, shape::Circle(x + w, y + h / 2, h / 6));
  image.Shadow(body, 0, 2, 3, kShadow);
  image.Fill(body, Gradient(color.Mix(kWhite, 0.35f), color, y, y + h));
  image.Fill(shape::Capsule(x + w * 0.72f, y + 6, x + w * 0.72f, y + h - 6, 1.4f), kWhite.WithAlpha(0.8f));
}

void Bulb(Image& image, float cx, float cy, float r) {
  image.Fill(shape::Union(shape::Circle(cx, cy, r), shape::RoundRect(cx - r * 0.45f, cy + r * 0.6f, r * 0.9f, r * 0.8f, 3)),
             Gradient(Color::Hex(0xFFF6C8), kGold, cy - r, cy + r * 1.4f));
  image.Fill(shape::RoundRect(cx - r * 0.45f, cy + r * 1.3f, r * 0.9f, r * 0.35f, 2), kLilacDark);
  image.Fill(shape::Circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.22f), kWhite.WithAlpha(0.8f));
}

void Gift(Image& image, float cx, float cy, float s, Color box, Color ribbon) {
  image.Shadow(shape::RoundRect(cx - s, cy - s * 0.5f, s * 2, s * 1.5f, 6), 0, 2, 3, kShadow);
  image.Fill(shape::RoundRect(cx - s, cy - s * 0.5f, s * 2, s * 1.5f, 6), Gradient(box.Mix(kWhite, 0.3f), box, cy - s, cy + s));
  image.Fill(shape::RoundRect(cx - s * 0.18f, cy - s * 0.5f, s * 0.36f, s * 1.5f, 2), ribbon);
  image.Fill(shape::Union(shape::Circle(cx - s * 0.35f, cy - s * 0.72f, s * 0.3f),
                          shape::Circle(cx + s * 0.35f, cy - s * 0.72f, s * 0.3f)),
             ribbon);
}

// The icon of an item-tab row, by its row number.
Image ItemIcon(int row) {
  Image image(84, 84);
  image.Fill(shape::Circle(42, 42, 38), kBlush);
  switch (row) {
    case 314: TicketShape(image, 14, 28, 56, 30, kRose); break;
    case 315:
      TicketShape(image, 10, 18, 52, 28, kLilacDark);
      TicketShape(image, 22, 38, 52, 28, kRose);
      break;
    case 316: Bulb(image, 42, 34, 18); break;
    case 317:
      Bulb(image, 26, 40, 13);
      Bulb(image, 58, 40, 13);
      Bulb(image, 42, 28, 16);
      break;
    case 701: Coin(image, 42, 42, 22); break;
    case 702:
      Coin(image, 32, 48, 18);
      Coin(image, 52, 36, 18);
      break;
    case 703:
      Coin(image, 26, 52, 16);
      Coin(image, 58, 52, 16);
      Coin(image, 42, 30, 18);
      break;
    case 331:
      for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
        image.Fill(shape::Circle(42 + 13 * float(std::cos(a)), 34 + 13 * float(std::sin(a)), 9), kRose);
      }
      image.Fill(shape::Circle(42, 34, 7), kGold);
      image.Fill(shape::Polygon({{30, 50}, {54, 50}, {46, 76}, {38, 76}}), kMint);
      break;
    default: Gift(image, 42, 44, 24, Color::Hex(0x8A5A44), kGold); break;
  }
  return image;
}

// The package rows' names and the event banners' captions in the four languages of the game.
struct Names {
  int row;
  std::array<const char*, 4> text;  // Korean, English, Spanish, Russian
};
const std::array<const char*, 4> kLANGUAGES = {"Korean", "English", "Spanish", "Russian"};
const Names kPACKAGES[] = {
    {391, {"퍼즐 패키지", "Puzzle Package", "Paquete de puzle", "Набор пазла"}},
    {392, {"퍼즐 대용량 패키지", "Big Puzzle Package", "Paquete grande de puzle", "Большой набор пазла"}},
    {911, {"마스터 키", "Master Key", "Llave maestra", "Универсальный ключ"}},
    {912, {"자동차 키", "Car Key", "Llave del coche", "Ключ от машины"}},
    {913, {"와인", "Wine", "Vino", "Вино"}},
    {914, {"이어셋", "Earset", "Auriculares", "Гарнитура"}},
    {322, {"트위터 팔로우", "Follow on Twitter", "Síguenos en Twitter", "Подписаться в Twitter"}},
    {323, {"페이스북 팔로우", "Follow on Facebook", "Síguenos en Facebook", "Подписаться в Facebook"}},
};
const Names kFREE_RUBY_BANNER = {0, {"무료 루비 받기", "Get free rubies", "Consigue rubíes gratis", "Бесплатные рубины"}};
const Names kPUZZLE_BANNER = {0, {"퍼즐을 완성하세요", "Complete the puzzle", "Completa el puzle", "Соберите пазл"}};

void PuzzlePiece(Image& image, float x, float y, float s, Color color) {
  Distance piece = shape::RoundRect(x, y, s, s, s * 0.12f);
  piece = shape::Union(piece, shape::Circle(x + s / 2, y, s * 0.2f));
  piece = shape::Union(piece, shape::Circle(x + s, y + s / 2, s * 0.2f));
  piece = shape::Subtract(piece, shape::Circle(x, y + s / 2, s * 0.2f));
  image.Shadow(piece, 0, 2, 3, kShadow);
  image.Fill(piece, Gradient(color.Mix(kWhite, 0.35f), color, y, y + s));
}

// The motif at the left of a package banner.
void PackageMotif(Image& image, int row) {
  switch (row) {
    case 391: PuzzlePiece(image, 34, 30, 56, kLilacDark); break;
    case 392:
      PuzzlePiece(image, 22, 24, 46, kSky);
      PuzzlePiece(image, 62, 44, 46, kLilacDark);
      break;
    case 911:
    case 912: {
      const Color metal = row == 911 ? kGold : Color::Hex(0xB9C3CF);
      image.Fill(shape::Ring(56, 56, 20, 7), metal);
      image.Fill(shape::RoundRect(72, 52, 46, 9, 4), metal);
      image.Fill(shape::RoundRect(100, 58, 8, 14, 2), metal);
      image.Fill(shape::RoundRect(110, 58, 8, 10, 2), metal);
      break;
    }
    case 913:
      image.Fill(shape::Union(shape::Circle(66, 44, 22), shape::RoundRect(63, 52, 6, 40, 3)), kWhite.WithAlpha(0.85f));
      image.Fill(shape::Intersect(shape::Circle(66, 44, 19), shape::RoundRect(40, 42, 60, 30, 0)), Color::Hex(0x9C2A4A));
      image.Fill(shape::RoundRect(48, 90, 36, 6, 3), kWhite.WithAlpha(0.85f));
      break;
    case 914:
      image.Fill(shape::Intersect(shape::Ring(66, 62, 30, 6), shape::RoundRect(30, 20, 72, 42, 0)), kPlumDeep);
      image.Fill(shape::RoundRect(30, 56, 16, 30, 7), kPlumDeep);
      image.Fill(shape::RoundRect(86, 56, 16, 30, 7), kPlumDeep);
      break;
    default: {
      const bool twitter = row == 322;
      image.Fill(shape::Circle(66, 58, 36), twitter ? kSky : Color::Hex(0x4A67B0));
      image.Fill(shape::Heart(66, 58, 34), kWhite);
      break;
    }
  }
}

Color PackageColor(int row) {
  switch (row) {
    case 391:
    case 392: return kLilac;
    case 911:
    case 912: return Color::Hex(0xF6B389);
    case 913: return kRose;
    case 914: return kMint;
    default: return Color::Hex(0x9CC9E6);
  }
}

Image PackageBanner(const Names& names, std::size_t language, TTF_Font* font) {
  const int w = 630, h = 156;
  const Color base = PackageColor(names.row);
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), 20), kWhite);
  image.Fill(shape::RoundRect(4, 4, float(w - 8), float(h - 8), 17), Gradient(base.Mix(kWhite, 0.35f), base, 4, float(h - 4)));
  for (int k = 0; k < 6; ++k) image.Fill(shape::Circle(200.f + k * 80.f, 20.f + (k % 2) * 110.f, 26), kWhite.WithAlpha(0.12f));
  PackageMotif(image, names.row);
  image.Text(font, names.text[language], 375, 48, kPlumDeep);
  return image;
}

Image EventBanner(const Names& names, std::size_t language, TTF_Font* font, bool puzzle) {
  const int w = 630, h = 156;
  const Color base = puzzle ? kLilac : kRose;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), 22), kWhite);
  image.Fill(shape::RoundRect(4, 4, float(w - 8), float(h - 8), 19), Gradient(base.Mix(kWhite, 0.3f), base, 4, float(h - 4)));
  if (puzzle) {
    PuzzlePiece(image, 36, 40, 62, kSky);
    PuzzlePiece(image, 100, 58, 52, kLilacDark);
  } else {
    Gem(image, 84, 78, 84);
    Gem(image, 150, 98, 50);
  }
  image.Text(font, names.text[language], 400, 78, kWhite);
  return image;
}

bool WriteShop(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const BoldFont title(fontFile, 34), caption(fontFile, 40);
  if (!title.get() || !caption.get()) {
    error = "cannot open the font " + fontFile;
    return false;
  }
  AtlasBuilder atlas("Atlas/Shop.png", 1024);
  atlas.Add("shop_bg", Backdrop(), {40, 40, 40, 40});
  atlas.Add("tab_off", Tab(false), {28, 28, 28, 28});
  atlas.Add("tab_on", Tab(true), {28, 28, 28, 28});
  atlas.Add("shop_close", CloseButton());
  atlas.Add("list_frame", Card(96, 96, 28, kWhite.WithAlpha(0.6f), kWhite), {32, 32, 32, 32});
  atlas.Add("item_card", Card(96, 96, 18, kWhite, Color::Hex(0xF1D6E0)), {22, 22, 22, 22});
  atlas.Add("price_pill", Pill(64, 40, kPlum.Mix(kWhite, 0.1f), kPlumDeep, kWhite), {20, 20, 20, 20});
  atlas.Add("count_pill", Pill(48, 28, kRose, kRoseDark, kWhite), {14, 14, 14, 14});
  atlas.Add("follow_pill", Pill(64, 40, kSky, Color::Hex(0x3F86A8), kWhite), {20, 20, 20, 20});
  atlas.Add("odds_button", Pill(64, 44, kLilacDark, kPlum, kWhite), {22, 22, 22, 22});
  atlas.Add("btn_ad", Pill(96, 80, kRose, kRoseDark, kWhite), {40, 40, 40, 40});
  atlas.Add("btn_free", Pill(96, 80, kMint, Color::Hex(0x3F9C84), kWhite), {40, 40, 40, 40});
  atlas.Add("sold_out", SoldOutStamp(), {18, 18, 18, 18});
  for (int n = 1; n <= 8; ++n) atlas.Add("bt_ad_" + std::to_string(n), AdDecoration(n));
  for (int row : {314, 315, 316, 317, 701, 702, 703, 331, 332}) atlas.Add("item_" + std::to_string(row), ItemIcon(row));
  if (!atlas.Write(outDir, error)) return false;

  for (std::size_t language = 0; language < kLANGUAGES.size(); ++language) {
    AtlasBuilder banners(std::string("Atlas/Shop_") + kLANGUAGES[language] + ".png", 1024);
    for (const Names& names : kPACKAGES)
      banners.Add("item_" + std::to_string(names.row), PackageBanner(names, language, title.get()));
    banners.Add("banner_free_ruby", EventBanner(kFREE_RUBY_BANNER, language, caption.get(), false));
    banners.Add("banner_puzzle", EventBanner(kPUZZLE_BANNER, language, caption.get(), true));
    if (!banners.Write(outDir, error)) return false;
  }
  return true;
}

}  // namespace

ARTGEN_WRITER("Shop", WriteShop);

}  // namespace artgen
