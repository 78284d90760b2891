// The season's illustrations: for each character the four kinds the profile collects, numbered
// "80" + character + kind (80201 is Proy's special episode). Each kind has a look of its own, so
// they are told apart at a glance: the special evening in a warm frame with gold sparks, the
// critical moment under a beam of light across a night sky, the ending at sunset over the sea
// under a great heart, the memory as a faded photograph pinned to a board. Each character brings
// a thing of their own: Proy a loaf, Gon the lighthouse, Jang the rule card, Aaron the guitar.
// Also each ending's cut scene, the haze memories are seen through, and the harbour and
// festival backgrounds of the season.
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Portraits.h"
#include "tools/artgen/Registry.h"
#include "tools/artgen/StoryPalette.h"

namespace artgen {

namespace {

using namespace story;

constexpr float kW = 600;
constexpr float kH = 800;

enum class Thing { Loaf, Lighthouse, RuleCard, Guitar };

struct Person {
  int code;  // the character code of the illustration number
  Look look;
  Thing thing;
};

const std::vector<Person>& People() {
  static const std::vector<Person> people{
      {2, kProy, Thing::Loaf}, {3, kGon, Thing::Lighthouse}, {4, kJang, Thing::RuleCard}, {5, kAaron, Thing::Guitar}};
  return people;
}

Distance Card() { return shape::RoundRect(0, 0, kW, kH, 24); }

// The character's own thing, centred at (x, y) at the given size.
void DrawThing(Image& image, Thing thing, float x, float y, float s) {
  switch (thing) {
    case Thing::Loaf:
      image.Shadow(shape::Capsule(x - s, y, x + s, y, s * 0.55f), 0, 6, 10, kShadow);
      image.Fill(shape::Capsule(x - s, y, x + s, y, s * 0.55f), kGold.Mix(kWood, 0.35f));
      for (float k = -0.5f; k <= 0.51f; k += 0.5f)
        image.Fill(shape::Capsule(x + s * k - s * 0.15f, y - s * 0.25f, x + s * k + s * 0.15f, y + s * 0.15f, s * 0.06f),
                   kCream.WithAlpha(0.8f));
      break;
    case Thing::Lighthouse:
      image.Fill(shape::Polygon({{x - s * 0.3f, y - s}, {x + s * 0.3f, y - s}, {x + s * 0.45f, y + s}, {x - s * 0.45f, y + s}}),
                 kCream);
      for (float k = -0.4f; k < 1.f; k += 0.7f)
        image.Fill(
            shape::Intersect(
                shape::Polygon({{x - s * 0.3f, y - s}, {x + s * 0.3f, y - s}, {x + s * 0.45f, y + s}, {x - s * 0.45f, y + s}}),
                shape::RoundRect(x - s, y + s * k, s * 2, s * 0.25f, 0)),
            kRoseDark);
      image.Fill(shape::Circle(x, y - s * 1.15f, s * 0.28f), kGold);
      break;
    case Thing::RuleCard:
      image.Shadow(shape::RoundRect(x - s * 0.7f, y - s, s * 1.4f, s * 2, 12), 0, 6, 10, kShadow);
      image.Fill(shape::RoundRect(x - s * 0.7f, y - s, s * 1.4f, s * 2, 12), kWhite);
      for (int k = 0; k < 5; ++k) {
        const float ly = y - s * 0.7f + s * 0.3f * static_cast<float>(k);
        image.Fill(shape::Capsule(x - s * 0.45f, ly, x + s * (k % 2 ? 0.25f : 0.45f), ly, 3), kPlum.WithAlpha(0.35f));
      }
      image.Fill(shape::Heart(x + s * 0.3f, y + s * 0.72f, s * 0.35f), kRose);
      break;
    case Thing::Guitar:
      image.Fill(shape::Capsule(x, y, x + s * 1.6f, y - s * 0.9f, s * 0.12f), kWood.Mix(kInk, 0.3f));
      image.Fill(shape::Union(shape::Circle(x - s * 0.2f, y + s * 0.1f, s * 0.62f),
                              shape::Circle(x + s * 0.35f, y - s * 0.22f, s * 0.48f)),
                 kWood);
      image.Fill(shape::Circle(x + s * 0.05f, y - s * 0.05f, s * 0.18f), kInk.WithAlpha(0.8f));
      break;
  }
}

// The special evening: a warm frame, gold sparks, the character close with their thing.
Image Special(const Person& p) {
  Image image(static_cast<int>(kW), static_cast<int>(kH));
  image.Fill(Card(), Gradient(Color::Hex(0xFFE2C2), p.look.outfit.Mix(Color::Hex(0xF6A57A), 0.5f), 0, kH));
  image.Fill(shape::Ring(kW / 2, kH / 2, 360, 26), kGold.WithAlpha(0.35f));
  for (int i = 0; i < 22; ++i) {
    const float x = 30.f + static_cast<float>((i * 137 + p.code * 41) % 540);
    const float y = 30.f + static_cast<float>((i * 97 + p.code * 23) % 420);
    image.Fill(shape::Circle(x, y, 3.f + static_cast<float>(i % 4) * 2.f), kGold.WithAlpha(0.8f));
  }
  Bust(image, p.look, 300, 330, 115);
  DrawThing(image, p.thing, 300, 660, 90);
  image.Fill(shape::Intersect(Card(), shape::Ring(kW / 2, kH / 2, 420, 40)), kWood.WithAlpha(0.5f));
  return image;
}

// The critical moment: a night sky cut by a beam of light, sparks along it.
Image Critical(const Person& p) {
  Image image(static_cast<int>(kW), static_cast<int>(kH));
  image.Fill(Card(), Gradient(Color::Hex(0x1F2247), p.look.outfit.Mix(Color::Hex(0x2E2A4F), 0.7f), 0, kH));
  for (int i = 0; i < 30; ++i) {
    const float x = static_cast<float>((i * 211 + p.code * 17) % 600);
    const float y = static_cast<float>((i * 127) % 500);
    image.Fill(shape::Circle(x, y, 1.5f + static_cast<float>(i % 3)), kWhite.WithAlpha(0.8f));
  }
  image.Fill(shape::Intersect(Card(), shape::Polygon({{600, 80}, {0, 360}, {0, 560}, {600, 170}})), kGold.WithAlpha(0.4f));
  image.Fill(shape::Intersect(Card(), shape::Polygon({{600, 110}, {0, 430}, {0, 490}, {600, 140}})), kCream.WithAlpha(0.5f));
  Bust(image, p.look, 230, 470, 100);
  DrawThing(image, p.thing, 470, 620, 70);
  image.Fill(shape::Intersect(Card(), shape::RoundRect(0, 720, 600, 80, 0)), kSea.Mix(kInk, 0.5f));
  return image;
}

// The ending: sunset over the sea, the character and the player side by side under a heart.
Image Ending(const Person& p) {
  Image image(static_cast<int>(kW), static_cast<int>(kH));
  image.Fill(Card(), Gradient(Color::Hex(0xFBD3C9), Color::Hex(0xF49A7C), 0, 520));
  image.Fill(shape::Intersect(Card(), shape::Circle(300, 520, 150)), Color::Hex(0xFFE6C7, 0.8f));
  image.Fill(shape::Intersect(Card(), shape::RoundRect(0, 520, 600, 280, 0)), Gradient(Color::Hex(0x9FB8E0), kSea, 520, 800));
  for (float y = 560; y < 780; y += 40) image.Fill(shape::Capsule(200, y, 400, y, 3), kGold.WithAlpha(0.45f));
  image.Fill(shape::Heart(300, 210, 250), kRose.WithAlpha(0.55f));
  Bust(image, p.look, 210, 440, 85);
  // The player: a soft silhouette in the story's rose.
  image.Fill(shape::Circle(400, 455, 75), kRoseDark.Mix(kPlum, 0.3f));
  image.Fill(shape::RoundRect(310, 540, 180, 260, 70), kRoseDark.Mix(kPlum, 0.4f));
  DrawThing(image, p.thing, 300, 700, 55);
  return image;
}

// The memory: a faded photograph pinned to a cork board.
Image Memory(const Person& p) {
  Image image(static_cast<int>(kW), static_cast<int>(kH));
  image.Fill(Card(), Gradient(Color::Hex(0xD9B48A), Color::Hex(0xC29A70), 0, kH));
  for (int i = 0; i < 40; ++i)
    image.Fill(shape::Circle(static_cast<float>((i * 173) % 600), static_cast<float>((i * 71) % 800), 3), kWood.WithAlpha(0.4f));
  image.Shadow(shape::RoundRect(70, 90, 460, 560, 6), 0, 10, 16, kShadow);
  image.Fill(shape::RoundRect(70, 90, 460, 560, 6), kCream);
  image.Fill(shape::RoundRect(100, 120, 400, 420, 2), Gradient(Color::Hex(0xF3E3C7), Color::Hex(0xD9C09A), 120, 540));
  Bust(image, {p.look.outfit.Mix(Color::Hex(0xD9C09A), 0.45f), p.look.hair.Mix(Color::Hex(0xD9C09A), 0.3f), p.look.style}, 300,
       290, 95);
  DrawThing(image, p.thing, 300, 590, 40);
  image.Fill(shape::Circle(300, 100, 16), kRoseDark);
  image.Fill(shape::Heart(470, 720, 50), kRose.WithAlpha(0.8f));
  return image;
}

// The harbour at dusk: the sea wall, boats and the lighthouse on its point.
Image Harbour() {
  Image image(720, 1280);
  image.Fill([](float, float) { return -1.f; }, Gradient(Color::Hex(0xF9C6A8), Color::Hex(0xB58BB8), 0, 700));
  image.Fill(shape::RoundRect(0, 700, 720, 580, 0), Gradient(Color::Hex(0x7F98C9), kSea, 700, 1280));
  for (float y = 760; y < 1000; y += 60) image.Fill(shape::Capsule(80, y, 640, y, 3), kCream.WithAlpha(0.3f));
  DrawThing(image, Thing::Lighthouse, 590, 560, 110);
  image.Fill(shape::RoundRect(0, 1000, 720, 60, 0), kPlum.Mix(kInk, 0.3f));
  for (float x : {140.f, 360.f}) {
    image.Fill(shape::Polygon({{x - 90, 960}, {x + 90, 960}, {x + 60, 1000}, {x - 60, 1000}}), kWood);
    image.Fill(shape::Polygon({{x, 850}, {x, 950}, {x + 60, 950}}), kCream);
  }
  return image;
}

// The festival: lanterns strung over the harbour at night.
Image Festival() {
  Image image(720, 1280);
  image.Fill([](float, float) { return -1.f; }, Gradient(Color::Hex(0x2E2A4F), Color::Hex(0x8A5C86), 0, 800));
  image.Fill(shape::RoundRect(0, 800, 720, 480, 0), Gradient(kPlum, kSea.Mix(kInk, 0.5f), 800, 1280));
  for (int row = 0; row < 3; ++row) {
    const float y0 = 200.f + 170.f * static_cast<float>(row);
    for (int i = 0; i < 9; ++i) {
      const float x = 40.f + 80.f * static_cast<float>(i);
      const float y = y0 + 30.f * static_cast<float>((i % 2));
      image.Fill(shape::Circle(x, y, 26), Color::Hex(0xFFE6A0, 0.25f));
      image.Fill(shape::Circle(x, y, 14), i % 3 == 0 ? kRose : kGold);
    }
  }
  for (float x = 20; x < 720; x += 90)
    image.Fill(shape::Circle(x, 840.f + static_cast<float>(static_cast<int>(x) % 50), 5), kGold.WithAlpha(0.6f));
  return image;
}

// Memories are seen through a warm, faded haze that darkens towards the corners.
Image MemoryHaze() {
  Image image(720, 1280);
  image.Fill([](float, float) { return -1.f; }, Color::Hex(0xC29A70, 0.18f));
  image.Fill(shape::Subtract(shape::RoundRect(-200, -200, 1120, 1680, 0), shape::Circle(360, 560, 620)),
             Color::Hex(0x5B3A22, 0.35f));
  for (int i = 0; i < 50; ++i)
    image.Fill(
        shape::Circle(static_cast<float>((i * 263) % 720), static_cast<float>((i * 419) % 1280), 2.f + static_cast<float>(i % 3)),
        kCream.WithAlpha(0.45f));
  return image;
}

// An ending's cut scene: the two of them small against the place the ending belongs to, at the
// moment the light comes up, the character's thing large behind them.
Image EndingCutScene(const Person& p) {
  Image image(static_cast<int>(kW), static_cast<int>(kH));
  image.Fill(Card(), Gradient(Color::Hex(0xFFD9A8), p.look.outfit.Mix(Color::Hex(0xF27BA0), 0.4f), 0, kH));
  image.Fill(shape::Intersect(Card(), shape::Circle(300, 800, 330)), Color::Hex(0xFFF1D6, 0.7f));
  DrawThing(image, p.thing, 300, 360, 170);
  image.Fill(shape::Intersect(Card(), shape::RoundRect(0, 640, 600, 160, 0)), kPlum.Mix(kInk, 0.3f));
  for (const auto& [x, c] : {std::pair{250.f, p.look.outfit}, std::pair{350.f, kRoseDark}}) {
    image.Fill(shape::Circle(x, 560, 34), c.Mix(kInk, 0.35f));
    image.Fill(shape::RoundRect(x - 40, 596, 80, 90, 30), c.Mix(kInk, 0.35f));
  }
  image.Fill(shape::Heart(300, 500, 40), kRose);
  return image;
}

bool WriteSeasonArt(const std::string& outDir, const std::string&, std::string& error) {
  for (const Person& p : People()) {
    const std::string prefix = "Illust/80" + std::to_string(p.code);
    if (!SavePicture(Special(p), outDir, prefix + "01", error) || !SavePicture(Critical(p), outDir, prefix + "02", error) ||
        !SavePicture(Ending(p), outDir, prefix + "03", error) || !SavePicture(Memory(p), outDir, prefix + "04", error) ||
        !SavePicture(EndingCutScene(p), outDir, "CutScene/Ending" + std::to_string(p.code), error))
      return false;
  }
  if (!SavePicture(MemoryHaze(), outDir, "ScreenEffect/Memory", error)) return false;
  return SavePicture(Harbour(), outDir, "BG/Harbour", error) && SavePicture(Festival(), outDir, "BG/Festival", error);
}

}  // namespace

ARTGEN_WRITER("season", WriteSeasonArt);

}  // namespace artgen
