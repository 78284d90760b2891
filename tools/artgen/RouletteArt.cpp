// The roulette's placeholder art: a twelve-slot wheel in alternating rose and lavender with a
// white rim and gold studs, its pointer and hub, the light that marks the won slot, the gold
// and ad buttons with the eight small ad characters, the windows' close button, and the
// wheel's sounds (the turning wheel and the spin bought). Soft pastels with white rims, as the
// lobby has them.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/LobbyPalette.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Registry.h"
#include "tools/artgen/Sounds.h"

namespace artgen {

namespace {

using lobby::kShadow;
using lobby::kWhite;

const Color kRose = Color::Hex(0xF7B6CB);
const Color kRoseDeep = Color::Hex(0xE98BAA);
const Color kLavender = Color::Hex(0xD9CCF2);
const Color kLavenderDeep = Color::Hex(0xB9A5E6);
const Color kPlum = Color::Hex(0x7A4A78);
const Color kGold = Color::Hex(0xF2C65A);
const Color kGoldDeep = Color::Hex(0xD9A23C);
const Color kSky = Color::Hex(0x8EC9E8);
const Color kSkyDeep = Color::Hex(0x5FA7D1);

constexpr int kSLOTS = 12;

// Slot i is centred i * 30 degrees clockwise from the top, as the wheel's turn counts it.
Image Wheel() {
  const int size = 560;
  const float c = size / 2.f, outer = c - 6, inner = outer - 22;
  Image image(size, size);
  image.Shadow(shape::Circle(c, c, outer), 0, 6, 8, kShadow);
  image.Fill(shape::Circle(c, c, outer), Gradient(kGold, kGoldDeep, 0, float(size)));
  image.Fill(shape::Circle(c, c, inner + 4), kWhite);
  const double step = 2 * std::numbers::pi / kSLOTS;
  for (int i = 0; i < kSLOTS; ++i) {
    const double from = (i - 0.5) * step, to = (i + 0.5) * step;
    std::vector<std::pair<float, float>> wedge{{c, c}};
    for (int k = 0; k <= 12; ++k) {
      const double a = from + (to - from) * k / 12;
      wedge.emplace_back(c + inner * float(std::sin(a)), c - inner * float(std::cos(a)));
    }
    const bool rose = i % 2 == 0;
    image.Fill(shape::Polygon(wedge), Gradient(rose ? kRose : kLavender, rose ? kRoseDeep : kLavenderDeep, 0, float(size)));
  }
  // White spokes between the slots and gold studs on the rim.
  for (int i = 0; i < kSLOTS; ++i) {
    const double a = (i + 0.5) * step;
    image.Fill(shape::Capsule(c, c, c + inner * float(std::sin(a)), c - inner * float(std::cos(a)), 2.5f), kWhite);
    const float sx = c + (outer - 11) * float(std::sin(a)), sy = c - (outer - 11) * float(std::cos(a));
    image.Fill(shape::Circle(sx, sy, 6), kWhite);
    image.Fill(shape::Circle(sx, sy, 4), kGoldDeep);
  }
  return image;
}

Image Hub() {
  Image image(110, 110);
  image.Shadow(shape::Circle(55, 55, 48), 0, 3, 4, kShadow);
  image.Fill(shape::Circle(55, 55, 48), kWhite);
  image.Fill(shape::Circle(55, 55, 42), Gradient(kGold, kGoldDeep, 13, 97));
  image.Fill(shape::Heart(55, 57, 44), kWhite);
  return image;
}

// Points down at the slot under it.
Image Pointer() {
  Image image(72, 92);
  const auto body = shape::Union(shape::Circle(36, 32, 28), shape::Polygon({{14, 48}, {58, 48}, {36, 88}}));
  image.Shadow(body, 0, 3, 4, kShadow);
  image.Fill(body, kWhite);
  image.Fill(shape::Union(shape::Circle(36, 32, 23), shape::Polygon({{19, 48}, {53, 48}, {36, 80}})),
             Gradient(kRoseDeep, Color::Hex(0xC9577E), 8, 80));
  image.Fill(shape::Heart(36, 34, 26), kWhite);
  return image;
}

// The light over the won slot: a soft white-gold wedge of one slot.
Image Highlight() {
  const int w = 150, h = 250;
  Image image(w, h);
  const float cx = w / 2.f;
  const double half = std::numbers::pi / kSLOTS;
  std::vector<std::pair<float, float>> wedge{{cx, float(h)}};
  for (int k = 0; k <= 10; ++k) {
    const double a = -half + 2 * half * k / 10;
    wedge.emplace_back(cx + (h - 6) * float(std::sin(a)), h - (h - 6) * float(std::cos(a)));
  }
  image.Fill(shape::Polygon(wedge), [&](float, float y) { return Color::Hex(0xFFF6C8, 0.25f + 0.45f * (1 - y / h)); });
  return image;
}

Image PillButton(const Color& top, const Color& bottom) {
  const int w = 120, h = 96;
  Image image(w, h);
  image.Shadow(shape::RoundRect(4, 4, w - 8.f, h - 12.f, 38), 0, 4, 4, kShadow);
  image.Fill(shape::RoundRect(4, 4, w - 8.f, h - 12.f, 38), kWhite);
  image.Fill(shape::RoundRect(8, 8, w - 16.f, h - 20.f, 34), Gradient(top, bottom, 8, h - 12.f));
  image.Fill(shape::RoundRect(18, 12, w - 36.f, 16, 8), kWhite.WithAlpha(0.25f));
  return image;
}

// The eight small characters that sit on the ad button: a round face in a colour of its own
// with a play mark for a mouth.
Image AdCharacter(int n) {
  static const std::uint32_t kFaces[] = {0xF7B6CB, 0xB9A5E6, 0x8EC9E8, 0x9ED9B8, 0xF2C65A, 0xF4A58A, 0xC9D96F, 0xE7A6E0};
  Image image(64, 64);
  const Color face = Color::Hex(kFaces[(n - 1) % 8]);
  image.Shadow(shape::Circle(32, 32, 27), 0, 2, 3, kShadow);
  image.Fill(shape::Circle(32, 32, 27), kWhite);
  image.Fill(shape::Circle(32, 32, 24), Gradient(face.Mix(kWhite, 0.2f), face, 8, 56));
  image.Fill(shape::Circle(23, 27, 3.2f), kPlum);
  image.Fill(shape::Circle(41, 27, 3.2f), kPlum);
  image.Fill(shape::Polygon({{27, 36}, {27, 48}, {39, 42}}), kWhite);
  if (n % 2 == 0) {
    image.Fill(shape::Circle(17, 36, 4), kRoseDeep.WithAlpha(0.5f));
    image.Fill(shape::Circle(47, 36, 4), kRoseDeep.WithAlpha(0.5f));
  }
  return image;
}

Image Clock() {
  Image image(36, 36);
  image.Fill(shape::Circle(18, 18, 16), kWhite);
  image.Fill(shape::Circle(18, 18, 13), kSkyDeep);
  image.Fill(shape::Capsule(18, 18, 18, 9, 2), kWhite);
  image.Fill(shape::Capsule(18, 18, 25, 18, 2), kWhite);
  return image;
}

// The round close button of the roulette's and the errand's windows.
Image CloseButton() {
  Image image(64, 64);
  image.Shadow(shape::Circle(32, 32, 28), 0, 2, 3, kShadow);
  image.Fill(shape::Circle(32, 32, 28), kWhite);
  image.Fill(shape::Circle(32, 32, 25), Gradient(kRoseDeep, Color::Hex(0xC9577E), 7, 57));
  image.Fill(shape::Capsule(23, 23, 41, 41, 3.2f), kWhite);
  image.Fill(shape::Capsule(41, 23, 23, 41, 3.2f), kWhite);
  return image;
}

// The wheel's whirr: quick soft ticks slowing over four seconds.
std::vector<Note> WheelTicks() {
  std::vector<Note> notes;
  double t = 0, gap = 0.045;
  while (t < 4.2) {
    notes.push_back({t, Midi(88), 0.03, 0.22, 0.001, 60, 0.5});
    t += gap;
    gap *= 1.035;
  }
  return notes;
}

bool WriteRoulette(const std::string& outDir, const std::string& fontFile, std::string& error) {
  (void)fontFile;
  AtlasBuilder atlas("Atlas/Roulette.png", 1024);
  atlas.Add("roulette_wheel", Wheel());
  atlas.Add("roulette_highlight", Highlight());
  atlas.Add("roulette_hub", Hub());
  atlas.Add("roulette_pointer", Pointer());
  atlas.Add("bt_gold", PillButton(kGold, kGoldDeep), {40, 40, 40, 40});
  atlas.Add("bt_ad", PillButton(kSky, kSkyDeep), {40, 40, 40, 40});
  for (int n = 1; n <= 8; ++n) atlas.Add("bt_ad_" + std::to_string(n), AdCharacter(n));
  atlas.Add("icon_clock", Clock());
  atlas.Add("btn_close", CloseButton());
  if (!atlas.Write(outDir, error)) return false;
  const std::filesystem::path out(outDir), bundle = out / "bundles" / "sound";
  struct Effect {
    const char* key;
    std::vector<Note> notes;
    double seconds;
  };
  const Effect effects[] = {
      {"ROULETTE", WheelTicks(), 4.4},
      // The spin bought: two bright coins.
      {"CHOISE_b", {{0, Midi(84), 0.1, 0.35, 0.002, 20, 0.5}, {0.08, Midi(91), 0.2, 0.35, 0.002, 14, 0.5}}, 0.35},
  };
  for (const Effect& e : effects) {
    const std::string wav = Wav(Render(e.notes, e.seconds)), name = std::string(e.key) + ".wav";
    if (!Save(out / "Sound" / "SFX" / name, wav, error) || !Save(bundle / "Sound" / "SFX" / name, wav, error)) return false;
  }
  return true;
}

}  // namespace

ARTGEN_WRITER("Roulette", WriteRoulette);

}  // namespace artgen
