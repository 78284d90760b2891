// The mail box's, the attendance board's and the notice board's placeholder art: a cream letter
// card for each mail line with its envelope, the red mark of an unread mail, the pastel day
// cards of the board with the larger seventh-day card, the rose stamp a taken day gets, the
// boards' gift-box decorations and the do-not-open box.
// The lobby's soft pinks and plums, white rims.
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/LobbyPalette.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Registry.h"

namespace artgen {

namespace {

using lobby::kCream;
using lobby::kRed;
using lobby::kRose;
using lobby::kRoseDark;
using lobby::kShadow;
using lobby::kWhite;

const Color kBlush = Color::Hex(0xFDE3EC);
const Color kPlum = Color::Hex(0x4A3760);
const Color kLilac = Color::Hex(0xE6DAF5);
const Color kGold = Color::Hex(0xF5C15B);

// Stretched by the list, so its rounded corners are its slice borders.
Image LetterCard() {
  const int w = 96, h = 96;
  Image image(w, h);
  image.Shadow(shape::RoundRect(3, 3, w - 6.f, h - 6.f, 18), 0, 2, 3, kShadow);
  image.Fill(shape::RoundRect(3, 3, w - 6.f, h - 6.f, 18), kWhite);
  image.Fill(shape::RoundRect(6, 6, w - 12.f, h - 12.f, 15), Gradient(kCream, kBlush, 6, float(h - 6)));
  return image;
}

Image Envelope() {
  Image image(64, 48);
  image.Fill(shape::RoundRect(2, 4, 60, 40, 6), kWhite);
  image.Fill(shape::RoundRect(4, 6, 56, 36, 5), Gradient(kRose, kRoseDark, 6, 42));
  image.Fill(shape::Subtract(shape::Polygon({{5, 7}, {32, 28}, {59, 7}}), shape::Polygon({{10, 7}, {32, 24}, {54, 7}})), kWhite);
  image.Fill(shape::Circle(32, 27, 4.5f), kGold);
  return image;
}

Image NewMark(TTF_Font* font) {
  Image image(28, 28);
  image.Fill(shape::Circle(14, 14, 13.5f), kWhite);
  image.Fill(shape::Circle(14, 14, 11.5f), kRed);
  if (font) image.Text(font, "N", 14, 14, kWhite);
  return image;
}

Image DayCard(int w, int h, Color top, Color bottom) {
  Image image(w, h);
  image.Shadow(shape::RoundRect(3, 3, w - 6.f, h - 6.f, 16), 0, 2, 3, kShadow);
  image.Fill(shape::RoundRect(3, 3, w - 6.f, h - 6.f, 16), kWhite);
  image.Fill(shape::RoundRect(6, 6, w - 12.f, h - 12.f, 13), Gradient(top, bottom, 6, float(h - 6)));
  image.Fill(shape::RoundRect(10, 9, w - 20.f, 14, 7), kWhite.WithAlpha(0.35f));
  return image;
}

// The taken day's stamp: a rose ring with a heart, a little see-through like ink.
Image Stamp() {
  Image image(72, 72);
  image.Fill(shape::Ring(36, 36, 32, 5), kRoseDark.WithAlpha(0.85f));
  image.Fill(shape::Ring(36, 36, 25, 2), kRoseDark.WithAlpha(0.7f));
  image.Fill(shape::Circle(29, 32, 8), kRose.WithAlpha(0.9f));
  image.Fill(shape::Circle(43, 32, 8), kRose.WithAlpha(0.9f));
  image.Fill(shape::Polygon({{21.5f, 35}, {50.5f, 35}, {36, 51}}), kRose.WithAlpha(0.9f));
  return image;
}

// The board's decoration: a gift box, its ribbon in the board's own colour.
Image GiftBox(Color ribbon) {
  Image image(64, 64);
  image.Fill(shape::RoundRect(8, 26, 48, 32, 6), kWhite);
  image.Fill(shape::RoundRect(11, 29, 42, 26, 4), Gradient(kBlush, kLilac, 29, 55));
  image.Fill(shape::RoundRect(5, 16, 54, 14, 5), ribbon);
  image.Fill(shape::RoundRect(28, 16, 8, 42, 2), ribbon);
  image.Fill(shape::Ring(24, 11, 7, 3), ribbon);
  image.Fill(shape::Ring(40, 11, 7, 3), ribbon);
  return image;
}

Image CheckBox(bool ticked) {
  Image image(40, 40);
  image.Fill(shape::RoundRect(2, 2, 36, 36, 8), kPlum);
  image.Fill(shape::RoundRect(5, 5, 30, 30, 6), kWhite);
  if (ticked) {
    image.Fill(shape::Capsule(11, 21, 18, 28, 3), kRose);
    image.Fill(shape::Capsule(18, 28, 30, 12, 3), kRose);
  }
  return image;
}

// A notice picture as the server would publish it: a banner with its headline.
Image NoticeBanner(int w, int h, Color top, Color bottom, TTF_Font* font, std::string_view headline) {
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), 24), kWhite);
  image.Fill(shape::RoundRect(5, 5, w - 10.f, h - 10.f, 20), Gradient(top, bottom, 5, float(h - 5)));
  for (int k = 0; k < 5; ++k) image.Fill(shape::Circle(60.f + k * 140, h - 40.f - (k % 2) * 30, 14), kWhite.WithAlpha(0.3f));
  if (font) image.Text(font, headline, w / 2.f, h / 2.f, kWhite);
  return image;
}

bool WriteMail(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const BoldFont font(fontFile, 15);
  if (!font.get()) {
    error = "cannot open the font " + fontFile;
    return false;
  }
  AtlasBuilder atlas("Atlas/Mail.png", 512);
  atlas.Add("mail_card", LetterCard(), {24, 24, 24, 24});
  atlas.Add("mail_envelope", Envelope());
  atlas.Add("mail_new", NewMark(font.get()));
  atlas.Add("attendance_day", DayCard(120, 150, kLilac, kBlush), {24, 24, 24, 24});
  atlas.Add("attendance_day7", DayCard(120, 150, kGold.Mix(kWhite, 0.45f), kRose.Mix(kWhite, 0.35f)), {24, 24, 24, 24});
  atlas.Add("attendance_stamp", Stamp());
  atlas.Add("deco_attendance_welcome", GiftBox(kRose));
  atlas.Add("deco_attendance_second", GiftBox(kGold));
  atlas.Add("deco_attendance_daily", GiftBox(kPlum));
  atlas.Add("check_off", CheckBox(false));
  atlas.Add("check_on", CheckBox(true));
  if (!atlas.Write(outDir, error)) return false;
  // Pictures for the notice board's end-to-end run, served as the notice server would.
  const BoldFont headline(fontFile, 40);
  return SavePicture(NoticeBanner(680, 320, kRose, kPlum, headline.get(), "Spring Festival"), outDir, "Notice/notice_spring",
                     error) &&
         SavePicture(NoticeBanner(680, 220, kGold, kRoseDark, headline.get(), "Double Hearts Weekend"), outDir,
                     "Notice/notice_weekend", error);
}

}  // namespace

ARTGEN_WRITER("Mail", WriteMail);

}  // namespace artgen
