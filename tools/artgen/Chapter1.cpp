// The first chapter's own pictures: the bakery, the lighthouse and the night roof, and one
// illustration each for Gon (the radio), Jang (the new house rule) and Aaron (the lighthouse
// blinking). The characters keep the colours and hair of their stage bodies (Portraits.h).
#include <SDL_ttf.h>

#include <filesystem>
#include <string>

#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Portraits.h"
#include "tools/artgen/Registry.h"
#include "tools/artgen/StoryPalette.h"

namespace artgen {

namespace {

using namespace story;

Image Bakery() {
  Image image(720, 1280);
  // A constant distance of -1 counts as inside everywhere, so the gradient covers the whole
  // picture, edges included.
  image.Fill([](float, float) { return -1.f; }, Gradient(Color::Hex(0xFFEBD2), Color::Hex(0xF6C79E), 0, 1280));
  // The oven's arch, glowing.
  image.Fill(shape::Union(shape::Circle(360, 420, 170), shape::RoundRect(190, 420, 340, 260, 0)), Color::Hex(0x8E5A44));
  // Smaller than the arch painted just before, so a dark rim stays: 40 pixels at the sides and 20
  // below. The gradient runs from 310 to 660, the top and bottom of this opening.
  image.Fill(shape::Union(shape::Circle(360, 440, 130), shape::RoundRect(230, 440, 260, 220, 0)),
             Gradient(Color::Hex(0xFFB26B), Color::Hex(0xE8704A), 310, 660));
  // Shelves of loaves either side.
  for (int shelf = 0; shelf < 3; ++shelf) {
    const float y = 300.f + 150.f * static_cast<float>(shelf);
    for (float x : {20.f, 560.f}) {
      image.Fill(shape::RoundRect(x, y, 140, 14, 6), kWood);
      for (int k = 0; k < 2; ++k) {
        const float lx = x + 22.f + 60.f * static_cast<float>(k);
        // The loaf's lower edge is at y - 26 + 22, four pixels above the shelf, and the pale
        // streak is painted after it to lie on its crust.
        image.Fill(shape::Capsule(lx, y - 26, lx + 36, y - 26, 22), kGold.Mix(kWood, 0.35f));
        image.Fill(shape::Capsule(lx + 8, y - 34, lx + 28, y - 34, 3), kCream.WithAlpha(0.7f));
      }
    }
  }
  // The counter, with a stack of envelopes.
  image.Shadow(shape::RoundRect(0, 880, 720, 400, 0), 0, -6, 12, kShadow);
  image.Fill(shape::RoundRect(0, 880, 720, 400, 0), Gradient(kWood.Mix(kWhite, 0.2f), kWood, 880, 1280));
  image.Fill(shape::RoundRect(0, 870, 720, 28, 10), kWood.Mix(kPlum, 0.25f));
  // Each envelope is 4 to the right of and 9 above the one before and is painted over it. The
  // last, white, covers x 512 to 632 and y 815 to 845, which is where the rose band below has to
  // land.
  for (int k = 0; k < 4; ++k)
    image.Fill(shape::RoundRect(500.f + 4.f * static_cast<float>(k), 842.f - 9.f * static_cast<float>(k), 120, 30, 4),
               k == 3 ? kWhite : kCream.Mix(kRose, 0.15f));
  image.Fill(shape::RoundRect(530, 822, 60, 10, 3), kRoseDark);
  return image;
}

Image Lighthouse() {
  Image image(720, 1280);
  image.Fill([](float, float) { return -1.f; }, Gradient(Color::Hex(0x3E3560), Color::Hex(0xD98C8C), 0, 1000));
  for (int i = 0; i < 24; ++i) {
    // Multiplying and taking the remainder scatters the stars without a random source, so each run
    // draws the same sky. Star 5 lands at 865 % 720 = 145 and 485 % 560 = 485, with radius 2 + 2 =
    // 4.
    const float x = static_cast<float>((i * 173) % 720);
    const float y = static_cast<float>((i * 97) % 560);
    image.Fill(shape::Circle(x, y, 2.f + static_cast<float>(i % 3)), kWhite.WithAlpha(0.7f));
  }
  image.Fill(shape::RoundRect(0, 960, 720, 320, 0), Gradient(kSea, kSea.Mix(kPlum, 0.6f), 960, 1280));
  for (float y = 1000; y < 1280; y += 60) image.Fill(shape::Capsule(60, y, 660, y, 2), kWhite.WithAlpha(0.18f));
  // The tower, tapering, with its stripes and a dark lamp room.
  const Distance tower = shape::Polygon({{300, 360}, {420, 360}, {460, 1000}, {260, 1000}});
  image.Shadow(tower, 8, 0, 14, kShadow);
  image.Fill(tower, kCream);
  for (int k = 0; k < 3; ++k) {
    const float y = 480.f + 180.f * static_cast<float>(k);
    // The band is wider than the tower at its foot, and the intersection trims it to the slanted
    // sides. The stripes start at 480, 660 and 840.
    image.Fill(shape::Intersect(tower, shape::RoundRect(200, y, 320, 70, 0)), kRoseDark.Mix(kPlum, 0.2f));
  }
  // The gallery, lamp room and roof overlap by a few pixels, so no sky shows between them: the
  // gallery ends at 364 while the tower starts at 360.
  image.Fill(shape::RoundRect(285, 330, 150, 34, 8), kPlum);
  image.Fill(shape::RoundRect(310, 250, 100, 84, 10), kInk.WithAlpha(0.85f));
  image.Fill(shape::Polygon({{290, 252}, {360, 196}, {430, 252}}), kPlum);
  // Painted last to hide the tower's straight foot at 1000: the rock spans y 970 to 1050, with the
  // sea already behind it.
  image.Fill(shape::Capsule(240, 1010, 480, 1010, 40), kPlum.Mix(kInk, 0.4f));
  return image;
}

// The roof of the house at night: a moon over the harbour lights and the railing.
Image RooftopNight() {
  Image image(720, 1280);
  image.Fill([](float, float) { return -1.f; }, Gradient(Color::Hex(0x2E2A4F), Color::Hex(0x7A5C86), 0, 900));
  for (int i = 0; i < 30; ++i) {
    const float x = static_cast<float>((i * 229) % 720);
    const float y = static_cast<float>((i * 131) % 640);
    image.Fill(shape::Circle(x, y, 1.5f + static_cast<float>(i % 3)), kWhite.WithAlpha(0.75f));
  }
  // The circle cut away sits 30 right and 20 up, which leaves a crescent open to the upper right.
  // At its thickest it is about 70 + 36 - 62 = 44 pixels.
  image.Fill(shape::Subtract(shape::Circle(520, 260, 70), shape::Circle(550, 240, 62)), Color::Hex(0xFFF2C4));
  for (int i = 0; i < 12; ++i) {
    const float x = 30.f + 60.f * static_cast<float>(i);
    // The remainder keeps the lights between y 770 and 807, at uneven heights: the second is at
    // 807, the third at 804. The railing is painted later and passes in front of them.
    image.Fill(shape::Circle(x, 770.f + static_cast<float>((i * 37) % 40), 6), kGold.WithAlpha(0.8f));
  }
  image.Fill(shape::RoundRect(0, 880, 720, 400, 0), Gradient(kPlum, kPlum.Mix(kInk, 0.5f), 880, 1280));
  // The posts reach down to 890, ten pixels over the wall that starts at 880, and the handrail
  // then covers their tops, so the railing has no gaps.
  for (float x = 20; x < 720; x += 70) image.Fill(shape::RoundRect(x, 800, 10, 90, 4), kInk.WithAlpha(0.8f));
  image.Fill(shape::RoundRect(0, 796, 720, 12, 6), kInk.WithAlpha(0.9f));
  return image;
}

Image Frame(Color tint) {
  Image image(600, 800);
  // Pixels outside the rounded corners stay transparent, so whatever is painted on the frame later
  // must keep clear of the corners or be clipped to the same shape.
  image.Fill(shape::RoundRect(0, 0, 600, 800, 24), Gradient(kCream, tint.Mix(kWhite, 0.4f), 0, 800));
  image.Fill(shape::Heart(300, 240, 240), kRose.WithAlpha(0.22f));
  return image;
}

// Gon in his work clothes, the radio glowing on at last.
Image RadioIllustration() {
  Image image = Frame(kGon.outfit);
  for (int i = 0; i < 14; ++i) {
    const float x = 40.f + static_cast<float>((i * 151) % 520);
    const float y = 60.f + static_cast<float>((i * 89) % 300);
    image.Fill(shape::Circle(x, y, 4.f + static_cast<float>(i % 3) * 2.f), kGold.WithAlpha(0.75f));
  }
  // The rings share the radio's centre, (300, 645), and fade outward: radii 170, 204 and 238 with
  // alpha 0.7, 0.5 and 0.3. They come before the figure and the radio, which cover their inner
  // parts.
  for (float k = 0; k < 3; k += 1) image.Fill(shape::Ring(300, 645, 170.f + 34.f * k, 6), kGold.WithAlpha(0.7f - 0.2f * k));
  Bust(image, {kGon.outfit.Mix(kWhite, 0.2f), kGon.hair, kGon.style}, 300, 360, 110);
  // The radio follows the bust so that it stands in front of the chest; the shoulders run on past
  // the picture's lower edge, where Blend drops them.
  image.Shadow(shape::RoundRect(170, 560, 260, 170, 24), 0, 6, 10, kShadow);
  image.Fill(shape::RoundRect(170, 560, 260, 170, 24), kWood);
  image.Fill(shape::Circle(250, 645, 52), kCream.Mix(kWood, 0.2f));
  image.Fill(shape::Capsule(250, 645, 274, 612, 4), kRoseDark);
  for (float y = 600; y < 700; y += 22) image.Fill(shape::Capsule(330, y, 400, y, 4), kPlum.WithAlpha(0.6f));
  return image;
}

// Jang, tie loosened, beside the rule card with its handwritten new line.
Image RuleIllustration(TTF_Font* font) {
  Image image = Frame(kJang.outfit);
  Bust(image, kJang, 230, 340, 110);
  // The tie starts just under the chin, which is at 340 + 110 = 450, and slants 14 pixels to the
  // right. It must follow the bust, or the shoulders would cover it.
  image.Fill(shape::Capsule(230, 470, 244, 560, 12), kRoseDark);
  image.Shadow(shape::RoundRect(340, 420, 220, 300, 16), 0, 6, 10, kShadow);
  image.Fill(shape::RoundRect(340, 420, 220, 300, 16), kWhite);
  for (int k = 0; k < 6; ++k) {
    const float y = 460.f + 34.f * static_cast<float>(k);
    // Odd lines end 20 pixels short, at 510, like uneven writing. The last one is at y 630, which
    // leaves the foot of the card free for the number and the heart.
    image.Fill(shape::Capsule(370, y, 530.f - 20.f * static_cast<float>(k % 2), y, 4), kPlum.WithAlpha(0.35f));
  }
  if (font) image.Text(font, "24.", 400, 680, kRoseDark);
  image.Fill(shape::Heart(500, 676, 40), kRose);
  return image;
}

// Aaron with his guitar on the roof, the lighthouse beam across the sky behind him.
Image BeamIllustration() {
  Image image(600, 800);
  image.Fill(shape::RoundRect(0, 0, 600, 800, 24), Gradient(Color::Hex(0x4B3F6E), Color::Hex(0xE39A8E), 0, 800));
  // The beam is a triangle from the lamp at (520, 260), widening to y 120 to 330 at the left edge.
  // The tower and lamp are painted afterwards and cover its tip.
  image.Fill(shape::Intersect(shape::RoundRect(0, 0, 600, 800, 24), shape::Polygon({{520, 260}, {0, 120}, {0, 330}})),
             kGold.WithAlpha(0.45f));
  image.Fill(shape::Polygon({{505, 250}, {535, 250}, {545, 420}, {495, 420}}), kCream);
  image.Fill(shape::Circle(520, 260, 22), kGold);
  image.Fill(shape::Intersect(shape::RoundRect(0, 0, 600, 800, 24), shape::RoundRect(0, 420, 600, 120, 0)), kSea.WithAlpha(0.8f));
  Bust(image, kAaron, 250, 420, 105);
  // The neck goes first, so the guitar's body hides its lower end, and the sound hole comes last.
  image.Fill(shape::Capsule(330, 640, 560, 520, 12), kWood.Mix(kInk, 0.3f));
  image.Fill(shape::Union(shape::Circle(300, 650, 70), shape::Circle(360, 620, 55)), kWood);
  image.Fill(shape::Circle(320, 640, 20), kInk.WithAlpha(0.8f));
  // Clipped to the frame's shape, because a plain strip would fill the transparent lower corners.
  // It also covers the lower part of the figure.
  image.Fill(shape::Intersect(shape::RoundRect(0, 0, 600, 800, 24), shape::RoundRect(0, 740, 600, 60, 0)), kPlum);
  return image;
}

bool WriteChapter1(const std::string& outDir, const std::string& fontFile, std::string& error) {
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 64);
  if (!font) {
    error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return false;
  }
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  const bool ok = SavePicture(Bakery(), outDir, "BG/Bakery", error) &&
                  SavePicture(Lighthouse(), outDir, "BG/Lighthouse", error) &&
                  SavePicture(RooftopNight(), outDir, "BG/RooftopNight", error) &&
                  SavePicture(RadioIllustration(), outDir, "Illust/10301", error) &&
                  SavePicture(RuleIllustration(font), outDir, "Illust/10401", error) &&
                  SavePicture(BeamIllustration(), outDir, "Illust/10501", error);
  TTF_CloseFont(font);
  return ok;
}

ARTGEN_WRITER("chapter1", WriteChapter1);

}  // namespace

}  // namespace artgen
