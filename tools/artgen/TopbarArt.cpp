// The top bar's placeholder art: the deep plum pill behind each currency count (its icon comes
// from the item atlas), the small "+" of the shop shortcuts, the round mail and settings buttons
// and the new-mail mark. Deep tones and white rims, so the bar reads on the lobby's pink room
// and on any episode background.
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

using lobby::kRed;
using lobby::kRose;
using lobby::kRoseDark;
using lobby::kWhite;

const Color kPlum = Color::Hex(0x4A3760);
const Color kPlumDeep = Color::Hex(0x33244A);
const Color kShadow = Color::Hex(0x3A2440, 0.35f);

// Stretched sideways by the bar, so its round ends are its slice borders.
Image CounterPill() {
  const int w = 64, h = 40;
  Image image(w, h);
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), h / 2.f), kWhite);
  image.Fill(shape::RoundRect(2, 2, float(w - 4), float(h - 4), h / 2.f - 2), Gradient(kPlum, kPlumDeep, 2, float(h - 2)));
  image.Fill(shape::RoundRect(8, 5, float(w - 16), 10, 5), kWhite.WithAlpha(0.12f));
  return image;
}

Image PlusButton() {
  Image image(26, 26);
  image.Fill(shape::Circle(13, 13, 12.5f), kWhite);
  image.Fill(shape::Circle(13, 13, 10.5f), Gradient(kRose, kRoseDark, 3, 23));
  image.Fill(shape::Capsule(8, 13, 18, 13, 1.8f), kWhite);
  image.Fill(shape::Capsule(13, 8, 13, 18, 1.8f), kWhite);
  return image;
}

// A round button in the bar's plum with a white rim; `sign` draws on it in white.
template <class Sign>
Image RoundButton(Sign sign) {
  Image image(60, 60);
  image.Shadow(shape::Circle(30, 30, 27), 0, 2, 3, kShadow);
  image.Fill(shape::Circle(30, 30, 27), kWhite);
  image.Fill(shape::Circle(30, 30, 24), Gradient(kPlum.Mix(kWhite, 0.12f), kPlumDeep, 6, 54));
  sign(image);
  return image;
}

Image MailButton() {
  return RoundButton([](Image& image) {
    image.Fill(shape::RoundRect(16, 20, 28, 20, 3), kWhite);
    image.Fill(shape::Subtract(shape::Polygon({{17, 21}, {30, 32}, {43, 21}}), shape::Polygon({{20, 21}, {30, 29.5f}, {40, 21}})),
               kPlumDeep);
  });
}

Image SettingsButton() {
  return RoundButton([](Image& image) {
    for (int k = 0; k < 8; ++k) {
      const double a = k * std::numbers::pi / 4;
      image.Fill(shape::Circle(30 + 11 * float(std::cos(a)), 30 + 11 * float(std::sin(a)), 3.6f), kWhite);
    }
    image.Fill(shape::Ring(30, 30, 8.5f, 4.5f), kWhite);
  });
}

Image NewMark(TTF_Font* font) {
  Image image(24, 24);
  image.Fill(shape::Circle(12, 12, 11.5f), kWhite);
  image.Fill(shape::Circle(12, 12, 9.5f), kRed);
  if (font) image.Text(font, "N", 12, 12, kWhite);
  return image;
}

bool WriteTopbar(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const BoldFont font(fontFile, 13);
  if (!font.get()) {
    error = "cannot open the font " + fontFile;
    return false;
  }
  AtlasBuilder atlas("Atlas/Topbar.png", 256);
  atlas.Add("topbar_pill", CounterPill(), {20, 20, 20, 20});
  atlas.Add("topbar_plus", PlusButton());
  atlas.Add("topbar_mail", MailButton());
  atlas.Add("topbar_config", SettingsButton());
  atlas.Add("topbar_new", NewMark(font.get()));
  return atlas.Write(outDir, error);
}

}  // namespace

ARTGEN_WRITER("Topbar", WriteTopbar);

}  // namespace artgen
