#include "tools/artgen/ProfileArt.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "tools/artgen/Output.h"
#include "tools/artgen/Portraits.h"
#include "tools/artgen/StoryPalette.h"

namespace artgen {

namespace {

using namespace story;

struct Character {
  int code;
  Look look;
  Color backdrop;
};

const Character kCharacters[] = {{2, kProy, Color::Hex(0xE9DDF8)},
                                 {3, kGon, Color::Hex(0xFFF0CC)},
                                 {4, kJang, Color::Hex(0xD8F3E7)},
                                 {5, kAaron, Color::Hex(0xFDE0D8)}};

// The card of the profile page: the character's bust on a soft backdrop in a white frame.
Image Card(const Character& c) {
  constexpr float kW = 220, kH = 280;
  Image image(static_cast<int>(kW), static_cast<int>(kH));
  const Distance frame = shape::RoundRect(0, 0, kW, kH, 22);
  image.Fill(frame, kWhite);
  const Distance inner = shape::RoundRect(8, 8, kW - 16, kH - 16, 16);
  image.Fill(inner, Gradient(c.backdrop.Mix(kWhite, 0.4f), c.backdrop, 8, kH - 8));
  for (auto [x, y, r] : {std::tuple{40.f, 50.f, 10.f}, {180.f, 70.f, 7.f}, {170.f, 230.f, 9.f}})
    image.Fill(shape::Circle(x, y, r), kWhite.WithAlpha(0.7f));
  Image bust(static_cast<int>(kW), static_cast<int>(kH));
  Bust(bust, c.look, kW / 2, kH * 0.42f, 62);
  bust.Mask(inner);
  image.Draw(bust, 0, 0);
  return image;
}

// The round button of the character strip; the lit one has a rose ring and a glow.
Image Button(const Character& c, bool on) {
  constexpr float kSize = 120, kMid = kSize / 2;
  Image image(static_cast<int>(kSize), static_cast<int>(kSize));
  if (on) image.Fill(shape::Circle(kMid, kMid, kMid - 1), kRose.WithAlpha(0.35f));
  const Distance disc = shape::Circle(kMid, kMid, kMid - 8);
  image.Shadow(disc, 0, 3, 5, kShadow);
  image.Fill(disc, on ? c.backdrop : c.backdrop.Mix(Color::Hex(0xBDB6C6), 0.55f));
  Image bust(static_cast<int>(kSize), static_cast<int>(kSize));
  Bust(bust, c.look, kMid, kMid + 4, 30);
  bust.Mask(disc);
  image.Draw(bust, 0, 0);
  if (!on) image.Fill(disc, Color::Hex(0xFFFFFF, 0.35f));
  image.Fill(shape::Ring(kMid, kMid, kMid - 8, on ? 6 : 3), on ? kRoseDark : kWhite);
  return image;
}

// A piece not yet held: the hotel picture's tile washed out to grey.
Image GreyPiece(const Image& picture, int n) {
  const int col = (n - 1) % 4, row = (n - 1) / 4;
  Image tile(96, 96);
  tile.Copy(picture, col * 96, row * 96, 96, 96, 0, 0);
  tile.Fill(shape::RoundRect(0, 0, 96, 96, 10), Color::Hex(0xD9D4DE, 0.86f));
  tile.Mask(shape::RoundRect(0, 0, 96, 96, 10));
  tile.Fill(shape::Subtract(shape::RoundRect(0, 0, 96, 96, 10), shape::RoundRect(3, 3, 90, 90, 8)), kWhite.WithAlpha(0.9f));
  return tile;
}

Image RewardButton(bool gold) {
  Image image(240, 84);
  const Distance body = shape::RoundRect(2, 2, 236, 78, 38);
  image.Shadow(body, 0, 4, 6, kShadow);
  if (gold)
    image.Fill(body, Gradient(kGold.Mix(kWhite, 0.35f), Color::Hex(0xE8A93A), 2, 80));
  else
    image.Fill(body, Gradient(Color::Hex(0xE4E0E8), Color::Hex(0xB9B3C1), 2, 80));
  image.Fill(shape::RoundRect(14, 8, 212, 24, 12), kWhite.WithAlpha(0.35f));
  return image;
}

}  // namespace

void AddProfileSprites(AtlasBuilder& atlas, const Image& picture) {
  for (const Character& c : kCharacters) {
    atlas.Add(fmt::format("card_profile_{:02}", c.code), Card(c));
    atlas.Add(fmt::format("bt_profile_on_{:02}", c.code), Button(c, true));
    atlas.Add(fmt::format("bt_profile_off_{:02}", c.code), Button(c, false));
  }
  for (int n = 1; n <= 24; ++n) atlas.Add("Off_" + std::to_string(n), GreyPiece(picture, n));
  atlas.Add("bt_gold", RewardButton(true));
  atlas.Add("bt_gray", RewardButton(false));
}

bool WritePuzzlePicture(const Image& picture, const std::string& outDir, std::string& error) {
  return SavePicture(picture, outDir, "Illust/11111", error);
}

}  // namespace artgen
