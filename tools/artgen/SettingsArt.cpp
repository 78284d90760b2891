// The settings screens' placeholder art: the switch (a plum track, rose when on), the volume
// slider's track, fill and knob, the speaker, the round radio of the language list, the close
// cross, the two tabs and the badges of the sign-in and sharing buttons. And the share picture
// of every illustration: a postcard of the season's palette with the game's heart, the picture a
// player posts. Same plum, rose and cream as the lobby and the top bar.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/LobbyPalette.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Registry.h"

namespace artgen {

namespace {

using lobby::kRose;
using lobby::kRoseDark;
using lobby::kShadow;
using lobby::kWhite;

const Color kCream = Color::Hex(0xFFF4E8);
const Color kPlum = Color::Hex(0x4A3760);
const Color kPlumSoft = Color::Hex(0xB9A7CC);

Image Switch(bool on) {
  const int w = 96, h = 48;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), h / 2.f), on ? kRoseDark : kPlumSoft.Mix(kPlum, 0.3f));
  image.Fill(shape::RoundRect(3, 3, float(w - 6), float(h - 6), h / 2.f - 3),
             on ? Gradient(kRose, kRoseDark, 3, float(h - 3)) : Gradient(kPlumSoft, kPlumSoft.Mix(kPlum, 0.2f), 3, float(h - 3)));
  const float knobX = on ? float(w) - h / 2.f : h / 2.f;
  image.Shadow(shape::Circle(knobX, h / 2.f, h / 2.f - 6), 0, 2, 2, kShadow);
  image.Fill(shape::Circle(knobX, h / 2.f, h / 2.f - 6), kWhite);
  return image;
}

// Stretched to the slider's width: its round ends are its slice borders.
Image Track(const Color& top, const Color& bottom) {
  const int w = 48, h = 20;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), h / 2.f), Gradient(top, bottom, 0, float(h)));
  return image;
}

Image Knob() {
  Image image(44, 44);
  image.Shadow(shape::Circle(22, 22, 18), 0, 2, 3, kShadow);
  image.Fill(shape::Circle(22, 22, 18), kWhite);
  image.Fill(shape::Circle(22, 22, 8), kRose);
  return image;
}

Image Speaker() {
  Image image(48, 48);
  image.Fill(shape::Polygon({{8, 18}, {18, 18}, {28, 8}, {28, 40}, {18, 30}, {8, 30}}), kPlum);
  image.Fill(shape::Subtract(shape::Ring(28, 24, 10, 2.2f), shape::RoundRect(14, 0, 14, 48, 0)), kPlum);
  image.Fill(shape::Subtract(shape::Ring(28, 24, 17, 2.2f), shape::RoundRect(10, 0, 18, 48, 0)), kPlum);
  return image;
}

Image Radio(bool on) {
  Image image(44, 44);
  image.Fill(shape::Circle(22, 22, 20), on ? kRoseDark : kPlumSoft);
  image.Fill(shape::Circle(22, 22, 16), kWhite);
  if (on) image.Fill(shape::Circle(22, 22, 10), kRose);
  return image;
}

Image Close() {
  Image image(56, 56);
  image.Fill(shape::Circle(28, 28, 26), kWhite);
  image.Fill(shape::Circle(28, 28, 23), Gradient(kPlum.Mix(kWhite, 0.15f), kPlum, 5, 51));
  image.Fill(shape::Capsule(19, 19, 37, 37, 3), kWhite);
  image.Fill(shape::Capsule(37, 19, 19, 37, 3), kWhite);
  return image;
}

// A tab, its rounded top its slice border.
Image Tab(bool on) {
  const int w = 64, h = 64;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h + 20), 20), on ? kRose : kPlumSoft.Mix(kWhite, 0.35f));
  return image;
}

// A round badge with the initial of the service on it.
Image Badge(const Color& color, TTF_Font* font, const char* letter) {
  Image image(56, 56);
  image.Fill(shape::Circle(28, 28, 27), kWhite);
  image.Fill(shape::Circle(28, 28, 24), color);
  if (font) image.Text(font, letter, 28, 28, kWhite);
  return image;
}

bool WriteSettingsAtlas(const std::string& outDir, TTF_Font* font, std::string& error) {
  AtlasBuilder atlas("Atlas/Config.png", 512);
  atlas.Add("config_switch_off", Switch(false));
  atlas.Add("config_switch_on", Switch(true));
  atlas.Add("config_track", Track(kPlumSoft.Mix(kPlum, 0.25f), kPlumSoft), {10, 10, 10, 10});
  atlas.Add("config_fill", Track(kRose, kRoseDark), {10, 10, 10, 10});
  atlas.Add("config_knob", Knob());
  atlas.Add("config_speaker", Speaker());
  atlas.Add("config_radio_off", Radio(false));
  atlas.Add("config_radio_on", Radio(true));
  atlas.Add("config_close", Close());
  atlas.Add("config_tab_on", Tab(true), {24, 8, 24, 24});
  atlas.Add("config_tab_off", Tab(false), {24, 8, 24, 24});
  atlas.Add("config_google", Badge(Color::Hex(0x4A86E8), font, "G"));
  atlas.Add("config_social", Badge(Color::Hex(0x3B5998), font, "f"));
  atlas.Add("config_photo", Badge(Color::Hex(0xD0457A), font, "I"));
  return atlas.Write(outDir, error);
}

// The share postcard: the illustration's own tones, from its number, with a frame and a heart.
Image SharePicture(int number) {
  const int w = 540, h = 540;
  const float hue = float((number * 37) % 360) / 360.f;
  const Color top = kRose.Mix(Color::Hex(0x8E7CC3), hue);
  const Color bottom = kPlum.Mix(kRoseDark, hue * 0.5f);
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), 0), Gradient(top, bottom, 0, float(h)));
  image.Fill(shape::Ring(w / 2.f, h / 2.f - 20, 150, 6), kCream.WithAlpha(0.7f));
  image.Fill(shape::Heart(w / 2.f, h / 2.f - 20, 90), kCream);
  image.Fill(shape::Subtract(shape::RoundRect(12, 12, float(w - 24), float(h - 24), 18),
                             shape::RoundRect(22, 22, float(w - 44), float(h - 44), 12)),
             kWhite);
  return image;
}

// The numbered illustrations of the story and the season (see StoryArt.cpp and SeasonArt.cpp).
constexpr int kSHARED_ILLUSTRATIONS[] = {10101, 10201, 80201, 80202, 80203, 80204, 80301, 80302, 80303,
                                         80304, 80401, 80402, 80403, 80404, 80501, 80502, 80503, 80504};

bool WriteSettingsArt(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const BoldFont font(fontFile, 28);
  if (!font.get()) {
    error = "cannot open the font " + fontFile;
    return false;
  }
  if (!WriteSettingsAtlas(outDir, font.get(), error)) return false;
  for (int number : kSHARED_ILLUSTRATIONS)
    if (!SavePicture(SharePicture(number), outDir, "ShareIllust/share_" + std::to_string(number), error)) return false;
  return true;
}

}  // namespace

ARTGEN_WRITER("Settings", WriteSettingsArt);

}  // namespace artgen
