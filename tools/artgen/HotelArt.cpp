// The hotel in the lobby's pastel style: each character's room as a little lit window in their
// own colour with a hint of their look, a frosted lock over a closed room, a cream speech
// bubble, the dialog's gray and gold buttons, the illustration thumbnails, the player's own
// character in every outfit for special mode and the viewer's black cover.
#include <array>
#include <string>

#include "tools/artgen/HotelArt.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Portraits.h"
#include "tools/artgen/Registry.h"
#include "tools/artgen/StoryPalette.h"

namespace artgen {

namespace {

using namespace story;

struct Room {
  int code;
  Look look;
  Color wall;
};

const std::array<Room, 4> kROOMS{{{2, kProy, Color::Hex(0xE4D6F7)},
                                  {3, kGon, Color::Hex(0xFCE9C2)},
                                  {4, kJang, Color::Hex(0xD3F1E4)},
                                  {5, kAaron, Color::Hex(0xFAD9CF)}}};

Image RoomPicture(const Room& room) {
  const int w = 250, h = 200;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), 18), Gradient(room.wall, room.wall.Mix(kWhite, 0.5f), 0, float(h)));
  // Window with curtains, a bed and the character looking out.
  image.Fill(shape::RoundRect(70, 18, 110, 84, 10), Gradient(Color::Hex(0xBDE0FE), Color::Hex(0xFFF3B0), 18, 102));
  image.Fill(shape::RoundRect(62, 14, 22, 96, 8), room.look.outfit.Mix(kWhite, 0.35f));
  image.Fill(shape::RoundRect(166, 14, 22, 96, 8), room.look.outfit.Mix(kWhite, 0.35f));
  image.Fill(shape::RoundRect(14, 136, 222, 50, 12), kWood.Mix(kWhite, 0.25f));
  image.Fill(shape::RoundRect(20, 126, 90, 34, 12), kCream);
  Bust(image, room.look, 125, 108, 30);
  image.Fill(
      shape::Subtract(shape::RoundRect(0, 0, float(w), float(h), 18), shape::RoundRect(4, 4, float(w - 8), float(h - 8), 15)),
      kWhite);
  return image;
}

Image LockCover() {
  Image image(250, 200);
  image.Fill(shape::RoundRect(0, 0, 250, 200, 18), Color::Hex(0x4A3760, 0.72f));
  image.Fill(shape::Subtract(shape::RoundRect(101, 58, 48, 54, 24), shape::RoundRect(111, 68, 28, 44, 14)), kWhite);
  image.Fill(shape::RoundRect(92, 92, 66, 56, 10), kWhite);
  image.Fill(shape::Circle(125, 114, 7), Color::Hex(0x4A3760));
  image.Fill(shape::RoundRect(122, 116, 6, 18, 3), Color::Hex(0x4A3760));
  return image;
}

Image Bubble() {
  Image image(96, 72);
  image.Shadow(shape::RoundRect(3, 3, 90, 62, 24), 0, 2, 3, kShadow);
  image.Fill(shape::RoundRect(3, 3, 90, 62, 24), kRose);
  image.Fill(shape::RoundRect(6, 6, 84, 56, 21), kCream);
  return image;
}

Image Pill(const Color& top, const Color& bottom) {
  Image image(112, 72);
  image.Shadow(shape::RoundRect(4, 4, 104, 60, 30), 0, 3, 3, kShadow);
  image.Fill(shape::RoundRect(4, 4, 104, 60, 30), Gradient(top, bottom, 4, 64));
  image.Fill(shape::RoundRect(14, 9, 84, 14, 7), kWhite.WithAlpha(0.25f));
  return image;
}

Image Panel(const Color& fill) {
  Image image(96, 96);
  image.Fill(shape::RoundRect(0, 0, 96, 96, 26), fill);
  image.Fill(shape::Subtract(shape::RoundRect(0, 0, 96, 96, 26), shape::RoundRect(4, 4, 88, 88, 22)), kWhite.WithAlpha(0.8f));
  return image;
}

Image CloseMark() {
  Image image(64, 64);
  image.Fill(shape::Circle(32, 32, 30), kWhite);
  image.Fill(shape::Circle(32, 32, 26), kRoseDark);
  image.Fill(shape::Capsule(22, 22, 42, 42, 4), kWhite);
  image.Fill(shape::Capsule(42, 22, 22, 42, 4), kWhite);
  return image;
}

Image StageSpot() {
  Image image(300, 70);
  for (int i = 0; i < 6; ++i)
    image.Fill(shape::RoundRect(20.f + i * 6, 10.f + i * 4, 260.f - i * 12, 50.f - i * 8, 25.f - i * 4), kGold.WithAlpha(0.12f));
  return image;
}

// A wrapped present in the gift's colours; the number names the item.
// The thumbnail of a character's illustration of a kind: a framed close-up in the kind's tone;
// before it is obtained, a veiled silhouette.
Image Thumbnail(const Room& room, int kind, bool unlocked) {
  static const std::array<Color, 4> kKindTones{Color::Hex(0xF8CF63), Color::Hex(0x8C7BD6), Color::Hex(0x6CB8D6),
                                               Color::Hex(0xF48FB1)};
  const Color tone = kKindTones[static_cast<std::size_t>(kind - 1)];
  Image image(140, 180);
  image.Fill(shape::RoundRect(0, 0, 140, 180, 16), kWhite);
  image.Fill(shape::RoundRect(5, 5, 130, 170, 12), Gradient(tone.Mix(kWhite, 0.55f), room.wall, 5, 175));
  Bust(image, room.look, 70, 86, 34);
  for (int i = 0; i < kind; ++i) image.Fill(shape::Heart(22.f + i * 18, 160, 7), tone);
  if (!unlocked) image.Fill(shape::RoundRect(5, 5, 130, 170, 12), Color::Hex(0x4A3760, 0.78f));
  return image;
}

bool WriteHotelPictures(const std::string& outDir, const std::string& /*fontFile*/, std::string& error) {
  // The own character in each outfit comes from the closet's writer.
  // The dialog's picture of Aaron, whose stage body has another number.
  Image aaron(300, 520);
  Bust(aaron, kAaron, 150, 170, 110);
  Image black(8, 8);
  black.Fill(shape::RoundRect(0, 0, 8, 8, 0), Color::Hex(0x000000));
  return SavePicture(aaron, outDir, "Character/5001", error) && SavePicture(black, outDir, "BG/BLACK", error);
}

}  // namespace

void AddHotelSprites(AtlasBuilder& atlas, TTF_Font* /*font*/) {
  for (const Room& room : kROOMS) atlas.Add("inbox_hotel_" + std::to_string(room.code), RoomPicture(room));
  atlas.Add("room_lock", LockCover());
  atlas.Add("bubble", Bubble(), {30, 30, 30, 30});
  atlas.Add("bt_gray", Pill(Color::Hex(0xB9B0C4), Color::Hex(0x8E849C)), {34, 34, 34, 34});
  atlas.Add("bt_gold", Pill(kGold, Color::Hex(0xD9A23A)), {34, 34, 34, 34});
  atlas.Add("room_wall", Panel(Color::Hex(0xF9E6EE)), {30, 30, 30, 30});
  atlas.Add("gift_shelf", Panel(Color::Hex(0xF3E9DF)), {30, 30, 30, 30});
  atlas.Add("close_x", CloseMark());
  atlas.Add("replay", [] {
    Image image(44, 44);
    image.Fill(shape::Circle(22, 22, 21), kWhite);
    image.Fill(shape::Circle(22, 22, 18), kRoseDark);
    image.Fill(shape::Polygon({{17, 13}, {32, 22}, {17, 31}}), kWhite);
    return image;
  }());
  atlas.Add("stage_spot", StageSpot());
  for (const Room& room : kROOMS)
    for (int kind = 1; kind <= 4; ++kind)
      for (bool unlocked : {true, false})
        atlas.Add("illust0" + std::to_string(room.code) + "_0" + std::to_string(kind) + (unlocked ? "" : "_off"),
                  Thumbnail(room, kind, unlocked));
}

ARTGEN_WRITER("Hotel", WriteHotelPictures);

}  // namespace artgen
