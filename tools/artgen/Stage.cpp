#include "tools/artgen/Stage.h"
#include "tools/artgen/Output.h"

#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Characters.h"
#include "tools/artgen/Image.h"
#include "tools/artgen/StoryPalette.h"

namespace artgen {

namespace {

using namespace story;

const Color kPeach = Color::Hex(0xFFC8A8);

// One character as the stage draws it: its body code, its speaker code, a colour that tells
// them apart at a glance, a hair colour and a hair style.
struct Look {
  int code;
  int speaker;
  Color outfit;
  Color hair;
  int hairStyle;  // 0 short, 1 long, 2 ponytail, 3 spiky
};

const std::array<Look, 4>& Looks() {
  static const std::array<Look, 4> looks = [] {
    std::array<Look, 4> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
      const StoryCharacter& c = StoryCharacters()[i];
      made[i] = {c.body, c.speaker, c.outfit, c.hair, static_cast<int>(c.hairStyle)};
    }
    return made;
  }();
  return looks;
}

Image Background(Color top, Color bottom, Color accent, int kind) {
  Image image(720, 1280);
  image.Fill([](float, float) { return -1.f; }, Gradient(top, bottom, 0, 1280));
  switch (kind) {
    case 0:  // a room: window and floor
      image.Fill(shape::RoundRect(400, 220, 240, 320, 16), kWhite.WithAlpha(0.6f));
      image.Fill(shape::RoundRect(412, 232, 216, 296, 10), Gradient(Color::Hex(0xBDE0FE), kWhite, 232, 528));
      image.Fill(shape::RoundRect(0, 900, 720, 380, 0), accent.WithAlpha(0.55f));
      break;
    case 1:  // a street: houses against the sky
      for (int i = 0; i < 4; ++i) {
        const float x = 20.f + 180.f * static_cast<float>(i);
        image.Fill(shape::RoundRect(x, 560.f - 40.f * static_cast<float>(i % 2), 160, 500, 8),
                   accent.Mix(kWhite, 0.15f * static_cast<float>(i)));
        image.Fill(shape::RoundRect(x + 40, 640, 36, 48, 4), kGold.WithAlpha(0.8f));
      }
      image.Fill(shape::RoundRect(0, 1040, 720, 240, 0), kPlum.WithAlpha(0.5f));
      break;
    default:  // a rooftop at dusk: a low sun and a railing
      image.Fill(shape::Circle(360, 760, 160), kGold.WithAlpha(0.7f));
      image.Fill(shape::RoundRect(0, 880, 720, 400, 0), accent.WithAlpha(0.8f));
      for (float x = 20; x < 720; x += 70) image.Fill(shape::RoundRect(x, 800, 10, 90, 4), kPlum.WithAlpha(0.7f));
      image.Fill(shape::RoundRect(0, 796, 720, 12, 6), kPlum.WithAlpha(0.8f));
      break;
  }
  return image;
}

// A full body, 360 × 900, with the head centred at (180, 190): the face pictures lie over it.
Image Body(const Look& look, bool secondCostume) {
  // The painting order sets what hides what: long hair lies behind the torso, the arms go under
  // its sides, and the fringe comes after the head. A Face picture is 200 pixels square, the same
  // as the head's diameter, so it fits with its corner at (80, 90). Moving or resizing the head
  // therefore means changing Face or its placement too.
  Image image(360, 900);
  const Color outfit = secondCostume ? look.outfit.Mix(kWhite, 0.45f) : look.outfit;
  // Joining the trunk and the lower part into one shape gives them a single shadow and one
  // unbroken gradient.
  const Distance torso = shape::Union(shape::RoundRect(80, 300, 200, 420, 70), shape::RoundRect(110, 680, 140, 220, 30));
  if (look.hairStyle == 1) image.Fill(shape::RoundRect(86, 150, 188, 260, 80), look.hair);
  image.Shadow(torso, 0, 6, 10, kShadow);
  image.Fill(shape::Capsule(70, 340, 50, 640, 28), outfit.Mix(kPlum, 0.15f));
  image.Fill(shape::Capsule(290, 340, 310, 640, 28), outfit.Mix(kPlum, 0.15f));
  image.Fill(torso, Gradient(outfit.Mix(kWhite, 0.2f), outfit, 300, 900));
  image.Fill(shape::RoundRect(150, 260, 60, 60, 20), kSkin);
  if (look.hairStyle == 2) image.Fill(shape::Capsule(290, 150, 320, 330, 26), look.hair);
  image.Fill(shape::Circle(180, 190, 100), kSkin);
  switch (look.hairStyle) {
    case 3:
      image.Fill(shape::Polygon({{80, 170}, {110, 70}, {150, 120}, {180, 50}, {210, 120}, {250, 70}, {280, 170}}), look.hair);
      break;
    default:
      // The half-plane keeps points above 150, which leaves a cap from the circle's top at 72 down
      // to a straight hairline. Styles 0, 1 and 2 share it and differ only in the hair painted
      // earlier.
      image.Fill(shape::Intersect(shape::Circle(180, 180, 108), [](float, float y) { return y - 150.f; }), look.hair);
      break;
  }
  if (secondCostume) image.Fill(shape::Capsule(120, 420, 240, 420, 10), kWhite);
  return image;
}

// A face, 200 × 200, to lie over the head: 1 smiling, 2 surprised, 3 sad.
Image Face(int expression, const Look& look) {
  Image image(200, 200);
  const float eyeY = 95;
  switch (expression) {
    case 2:
      for (float x : {65.f, 135.f}) image.Fill(shape::Circle(x, eyeY, 15), kInk);
      image.Fill(shape::Circle(100, 150, 14), kRoseDark);
      break;
    case 3:
      for (float x : {65.f, 135.f})
        image.Fill(shape::Capsule(x - 14, eyeY + 4, x + 14, eyeY - 4 * (x < 100 ? -1.f : 1.f), 4), kInk);
      image.Fill(shape::Intersect(shape::Ring(100, 170, 24, 6), [](float, float y) { return y - 165.f; }), kRoseDark);
      image.Fill(shape::Capsule(140, 110, 140, 130, 5), Color::Hex(0x9FD3F7));
      break;
    default:
      for (float x : {65.f, 135.f})
        image.Fill(shape::Intersect(shape::Ring(x, eyeY + 6, 14, 5), [=](float, float y) { return y - (eyeY + 6); }), kInk);
      image.Fill(shape::Intersect(shape::Circle(100, 132, 26), [](float, float y) { return 132.f - y; }), kRoseDark);
      break;
  }
  for (float x : {45.f, 155.f}) image.Fill(shape::Circle(x, 125, 14), look.outfit.Mix(kRose, 0.5f).WithAlpha(0.45f));
  return image;
}

// Emotion icons, five frames each: 1 heart, 2 sweat drop, 3 exclamation; the frames bounce.
Image Emotion(int set, int frame) {
  Image image(96, 96);
  const float lift = static_cast<float>((frame % 5 == 0 ? 0 : (frame % 2 == 0 ? 6 : 3)));
  image.Fill(shape::Circle(48, 48, 44), kWhite.WithAlpha(0.85f));
  switch (set) {
    case 1: image.Fill(shape::Heart(48, 50 - lift, 50), kRose); break;
    case 2:
      image.Fill(
          shape::Union(shape::Circle(48, 58 - lift, 18), shape::Polygon({{32, 52 - lift}, {48, 20 - lift}, {64, 52 - lift}})),
          Color::Hex(0x7CC4F2));
      break;
    default:
      image.Fill(shape::RoundRect(40, 14 - lift, 16, 48, 8), kRoseDark);
      image.Fill(shape::Circle(48, 76 - lift, 9), kRoseDark);
      break;
  }
  return image;
}

Image Illustration(const Look& a, const Look& b, int variant) {
  Image image(600, 800);
  image.Fill(shape::RoundRect(0, 0, 600, 800, 24), Gradient(kCream, a.outfit.Mix(kWhite, 0.4f), 0, 800));
  image.Fill(shape::Heart(300, 260, 260), kRose.WithAlpha(0.3f));
  image.Fill(shape::Circle(210 + 20.f * static_cast<float>(variant), 430, 90), kSkin);
  image.Fill(shape::Intersect(shape::Circle(210 + 20.f * static_cast<float>(variant), 420, 96),
                              [](float, float y) { return y - 400.f; }),
             a.hair);
  image.Fill(shape::Circle(400, 450, 80), kSkin);
  image.Fill(shape::Intersect(shape::Circle(400, 440, 86), [](float, float y) { return y - 420.f; }), b.hair);
  image.Fill(shape::RoundRect(100, 560, 400, 240, 80), a.outfit);
  return image;
}

Image Overlay(int kind) {
  Image image(720, 1280);
  if (kind == 0) {  // rain streaks
    for (int i = 0; i < 60; ++i) {
      // Multiplying by a fixed number and wrapping at the canvas size scatters the streaks without
      // a random source, so each run draws the same picture. Streak 6, for example, starts at x =
      // 822 % 720 = 102 and y = 1866 % 1280 = 586.
      const float x = static_cast<float>((i * 137) % 720);
      const float y = static_cast<float>((i * 311) % 1280);
      image.Fill(shape::Capsule(x, y, x - 12, y + 60, 2), kWhite.WithAlpha(0.5f));
    }
  } else {  // sparkles
    for (int i = 0; i < 40; ++i) {
      const float x = static_cast<float>((i * 211) % 720);
      const float y = static_cast<float>((i * 487) % 1280);
      // Scattered in the same way as the rain, with radii that cycle through 4, 6, 8 and 10.
      image.Fill(shape::Circle(x, y, 4.f + static_cast<float>(i % 4) * 2.f), kGold.WithAlpha(0.7f));
    }
  }
  return image;
}

// The edge lies 2 pixels in and the fill 5 pixels in, so 3 pixels of edge show. The fill's radius
// is smaller by the same 3 to keep the corners even, which calls for a radius of at least 3. As
// the fill lies on top of the edge colour, a translucent fill lets that colour through.
Image Frame(int w, int h, float radius, Color fill, Color edge) {
  Image image(w, h);
  image.Shadow(shape::RoundRect(4, 4, static_cast<float>(w) - 8, static_cast<float>(h) - 8, radius), 0, 2, 3, kShadow);
  image.Fill(shape::RoundRect(2, 2, static_cast<float>(w) - 4, static_cast<float>(h) - 4, radius), edge);
  image.Fill(shape::RoundRect(5, 5, static_cast<float>(w) - 10, static_cast<float>(h) - 10, radius - 3), fill);
  return image;
}

Image Round(int size, Color fill) {
  Image image(size, size);
  const float r = static_cast<float>(size) / 2;
  // Keeps 2 pixels clear all round: a size of 40 gives a disc of radius 18.
  image.Fill(shape::Circle(r, r, r - 2), fill);
  return image;
}

Image Card(Color color, TTF_Font* font, const char* text) {
  Image image(560, 200);
  image.Fill(shape::RoundRect(0, 0, 560, 200, 30), Gradient(color.Mix(kWhite, 0.35f), color, 0, 200));
  // A null font still yields a card, just without its word. WriteStage returns early when the font
  // fails to open, so on that path the text is drawn.
  if (font) image.Text(font, text, 280, 100, kWhite);
  return image;
}

bool WriteEpisodeAtlas(const std::string& outDir, TTF_Font* font, std::string& error) {
  AtlasBuilder atlas("Atlas/Episode.png", 2048);
  const Border frame{30, 30, 30, 30};
  atlas.Add("talkbox", Frame(160, 120, 28, kCream.WithAlpha(0.96f), kRose), frame);
  atlas.Add("talkbox_name", Frame(120, 64, 26, kRose, kWhite), {28, 28, 28, 28});
  atlas.Add("talkbox_next", [] {
    Image image(32, 24);
    image.Fill(shape::Polygon({{2, 2}, {30, 2}, {16, 22}}), kRoseDark);
    return image;
  }());
  atlas.Add("bt_select_normal", Frame(160, 88, 36, kWhite, kRose), {40, 40, 40, 40});
  atlas.Add("bt_select_pay", Frame(160, 88, 36, kGold.Mix(kWhite, 0.6f), kGold), {40, 40, 40, 40});
  atlas.Add("bt_select_ad", Frame(160, 88, 36, Color::Hex(0xD9F2E6), Color::Hex(0x6CC4A1)), {40, 40, 40, 40});
  atlas.Add("bt_select_hint", Frame(160, 88, 36, Color::Hex(0xE8E0F7), Color::Hex(0xB08AE0)), {40, 40, 40, 40});
  atlas.Add("select_timebar_bg", Frame(80, 28, 12, kWhite.WithAlpha(0.6f), kPlum.WithAlpha(0.5f)), {14, 12, 14, 12});
  atlas.Add("select_timebar", Frame(80, 28, 12, kRose, kRoseDark), {14, 12, 14, 12});
  atlas.Add("progress_complete", Round(40, Color::Hex(0x6CC4A1)));
  atlas.Add("progress_fail", Round(40, kRoseDark));
  atlas.Add("box_progress_white", Frame(80, 44, 20, kWhite, kPlum.WithAlpha(0.4f)), {22, 20, 22, 20});
  atlas.Add("box_progress_red", Frame(80, 44, 20, Color::Hex(0xF7C6CF), kRoseDark), {22, 20, 22, 20});
  atlas.Add("talkbox_log_0", Frame(120, 80, 30, kPlum.WithAlpha(0.75f), kPlum), frame);
  atlas.Add("talkbox_log_1", Frame(120, 80, 30, kWhite, kRose.Mix(kWhite, 0.4f)), frame);
  for (const Look& look : Looks()) {
    Image portrait(96, 96);
    portrait.Fill(shape::Circle(48, 48, 46), look.outfit);
    portrait.Fill(shape::Circle(48, 54, 30), kSkin);
    portrait.Fill(shape::Intersect(shape::Circle(48, 48, 34), [](float, float y) { return y - 44.f; }), look.hair);
    atlas.Add("log_" + std::to_string(look.speaker), std::move(portrait));
  }
  // Name plates: 0 for anyone without a plate of their own, 1 the player, 2 to 5 the four
  // characters in the colour of their outfit.
  atlas.Add("name_0", Frame(120, 64, 26, kPlum, kWhite), {28, 28, 28, 28});
  atlas.Add("name_1", Frame(120, 64, 26, kRose, kWhite), {28, 28, 28, 28});
  for (const Look& look : Looks()) {
    atlas.Add("name_" + std::to_string(look.speaker), Frame(120, 64, 26, look.outfit.Mix(kPlum, 0.25f), kWhite),
              {28, 28, 28, 28});
  }
  for (int i = 1; i <= 3; ++i) {
    Image icon(72, 72);
    icon.Fill(shape::Circle(36, 36, 34), i == 3 ? kPlum.WithAlpha(0.5f) : kRose);
    for (int k = 0; k < (i == 2 ? 2 : 1); ++k) {
      const float x = 26.f + 14.f * static_cast<float>(k);
      icon.Fill(shape::Polygon({{x, 22}, {x + 22, 36}, {x, 50}}), kWhite);
    }
    atlas.Add("icon_auto0" + std::to_string(i), std::move(icon));
  }
  // The episode's buttons: a white glyph on a round button with a white rim and a soft shadow,
  // so they read on the darkest night backgrounds as well as on daylight ones.
  const auto episodeButton = [](Color face, const std::function<void(Image&)>& glyph) {
    Image icon(72, 72);
    icon.Fill(shape::Circle(36, 38, 34), kShadow);
    icon.Fill(shape::Circle(36, 36, 33), kWhite);
    icon.Fill(shape::Circle(36, 36, 29), face);
    glyph(icon);
    return icon;
  };
  atlas.Add("icon_log", episodeButton(kRose, [](Image& icon) {
              for (int row = 0; row < 3; ++row) {
                const float y = 26.f + 10.f * static_cast<float>(row);
                icon.Fill(shape::Capsule(24, y, row == 2 ? 38.f : 48.f, y, 3), kWhite);
              }
            }));
  atlas.Add("icon_exit", episodeButton(kPlum, [](Image& icon) {
              icon.Fill(shape::Capsule(26, 26, 46, 46, 4), kWhite);
              icon.Fill(shape::Capsule(46, 26, 26, 46, 4), kWhite);
            }));
  // The hint: a light bulb on a gold button.
  atlas.Add("icon_hint", episodeButton(kGold.Mix(kRoseDark, 0.15f), [](Image& icon) {
              icon.Fill(shape::Circle(36, 31, 11), kWhite);
              icon.Fill(shape::RoundRect(30, 38, 12, 10, 3), kWhite);
              icon.Fill(shape::Capsule(31, 52, 41, 52, 2), kWhite);
            }));
  // The mark of an option unlocked by an advertisement: a play button on a green tag.
  atlas.Add("icon_ad", [] {
    Image tag(64, 40);
    tag.Fill(shape::RoundRect(0, 0, 64, 40, 12), Color::Hex(0x3FA37E));
    tag.Fill(shape::Polygon({{25, 10}, {43, 20}, {25, 30}}), kWhite);
    return tag;
  }());
  atlas.Add("btn_share", Frame(120, 72, 30, kRose, kWhite), {32, 32, 32, 32});
  atlas.Add("illust_frame", Frame(120, 100, 30, kCream, kGold), frame);
  atlas.Add("input_field", Frame(120, 80, 20, kWhite, kRose), {24, 24, 24, 24});
  atlas.Add("image_episode", Card(kRose, font, "EPISODE"));
  atlas.Add("image_episode_critical", Card(Color::Hex(0xD35C66), font, "CRITICAL"));
  atlas.Add("image_episode_deviation", Card(Color::Hex(0xBCCCF6), font, "DEVIATION"));
  atlas.Add("image_episode_vip", Card(Color::Hex(0xC19BDE), font, "VIP PARTY"));
  atlas.Add("image_episode_ending", Card(Color::Hex(0xEEB8E1), font, "ENDING"));
  atlas.Add("line", Frame(60, 12, 5, kWhite, kWhite), {6, 5, 6, 5});
  for (int i = 1; i <= 6; ++i) {
    Image emoticon(72, 72);
    emoticon.Fill(shape::Circle(36, 36, 32), kGold);
    emoticon.Fill(shape::Circle(25, 30, 5), kInk);
    emoticon.Fill(shape::Circle(47, 30, 5), kInk);
    if (i % 2 == 0)
      emoticon.Fill(shape::Heart(36, 50, 20), kRoseDark);
    else
      emoticon.Fill(shape::Intersect(shape::Ring(36, 42, 14, 4), [](float, float y) { return 42.f - y; }), kInk);
    atlas.Add(std::string(i < 10 ? "00" : "0") + std::to_string(i), std::move(emoticon));
  }
  return atlas.Write(outDir, error);
}

// Both numbers in a key count from 1, from Emotion1_1 to Emotion3_5. The lift in Emotion is worked
// out from the frame number, so counting from 0 would change the rhythm of the bounce.
bool WriteEmotionAtlas(const std::string& outDir, std::string& error) {
  AtlasBuilder atlas("Atlas/Emotion.png", 512);
  for (int set = 1; set <= 3; ++set)
    for (int frame = 1; frame <= 5; ++frame)
      atlas.Add("Emotion" + std::to_string(set) + "_" + std::to_string(frame), Emotion(set, frame));
  return atlas.Write(outDir, error);
}

}  // namespace

bool WriteStage(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const BoldFont font(fontFile, 44);
  if (!font.get()) {
    error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return false;
  }
  const auto& looks = Looks();
  bool ok =
      SavePicture(Background(Color::Hex(0xFFE9D6), Color::Hex(0xF7C9A9), Color::Hex(0xC98B6B), 0), outDir, "BG/Room", error) &&
      SavePicture(Background(Color::Hex(0xFFD6C2), Color::Hex(0xF4A68A), Color::Hex(0xB5707A), 1), outDir, "BG/Street", error) &&
      SavePicture(Background(Color::Hex(0xF9B27C), Color::Hex(0xD9707A), Color::Hex(0x6E4A6E), 2), outDir, "BG/Rooftop", error);
  for (const Look& look : looks) {
    const std::string code = std::to_string(look.code);
    ok = ok && SavePicture(Body(look, false), outDir, "Character/" + code, error);
    for (int face = 1; face <= 3; ++face)
      ok = ok && SavePicture(Face(face, look), outDir, "CharacterFace/Char_" + code + "/" + std::to_string(face), error);
  }
  // A second costume that shares the first costume's faces.
  ok = ok && SavePicture(Body(looks[2], true), outDir, "Character/3002", error);
  ok = ok && SavePicture(Illustration(looks[0], looks[1], 0), outDir, "Illust/10101", error) &&
       SavePicture(Illustration(looks[1], looks[2], 1), outDir, "Illust/10201", error) &&
       SavePicture(Illustration(looks[2], looks[3], 2), outDir, "CutScene/Rooftop", error);
  if (ok) {
    Image mask(680, 900);
    mask.Fill(shape::RoundRect(0, 0, 680, 900, 40), kWhite);
    ok = SavePicture(mask, outDir, "CutScene/Clipping", error);
  }
  ok = ok && SavePicture(Overlay(0), outDir, "ScreenEffect/Rain", error) &&
       SavePicture(Overlay(1), outDir, "ScreenEffect/Sparkle", error);
  return ok && WriteEpisodeAtlas(outDir, font.get(), error) && WriteEmotionAtlas(outDir, error);
}

}  // namespace artgen
