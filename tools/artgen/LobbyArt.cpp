// The lobby's placeholder art: a warm evening room as its background, the four characters'
// portrait cards lit (met) and unlit, the episode button in each of its looks, the story
// progress bar with its critical marks, the round activity buttons, the small badges, the
// beginner quest's banner, the drop-down menu, the bottom bar with its page dots, the drag
// arrows and the pictures of the hotel and closet panels.
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Characters.h"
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
using lobby::kRed;
using lobby::kRose;
using lobby::kRoseDark;
using lobby::kWhite;

const Color kPlum = Color::Hex(0x5B4A6E);
const Color kPeach = Color::Hex(0xFFC4A3);
const Color kSkin = Color::Hex(0xFFE1D0);
const Color kGrey = Color::Hex(0xB9B2C4);

// Each character's portrait, in portrait order (Proy, Gon, Jang, Aaron), from the one table of
// the story's characters.
struct Look {
  int code;  // the speaker code, which names the portrait
  Color outfit;
  Color hair;
  HairStyle hairStyle;
};
const std::array<Look, 4> kLOOKS = [] {
  std::array<Look, 4> made{};
  for (std::size_t i = 0; i < made.size(); ++i) {
    const StoryCharacter& c = StoryCharacters()[i];
    made[i] = {c.speaker, c.outfit, c.hair, c.hairStyle};
  }
  return made;
}();

// Portrait sends the colours of an unlit card through this, so lit and unlit cards share one set
// of drawing steps.
Color Muted(Color c) { return c.Mix(kGrey, 0.78f); }

// The gradient covers the middle four fifths of the size: a heart of size 30 at cy 28 shades from
// y 16 to y 40.
void Heart(Image& image, float cx, float cy, float size, Color color) {
  image.Fill(shape::Heart(cx, cy, size), Gradient(color.Mix(kWhite, 0.3f), color, cy - size * 0.4f, cy + size * 0.4f));
}

// A half-plane used to cut other shapes. The result is negative where py is larger than y, and y
// grows downwards, so Intersect with it keeps the part lower on the picture.
Distance Below(float y) {
  return [=](float, float py) { return y - py; };
}

Image Background() {
  Image image(720, 1280);
  image.Fill([](float, float) { return -1.f; },
             [](float, float y) {
               const float t = y / 1280;
               return t < 0.55f ? Color::Hex(0xFFD9C2).Mix(Color::Hex(0xF7B8C8), t / 0.55f)
                                : Color::Hex(0xF7B8C8).Mix(Color::Hex(0xC7A6D8), (t - 0.55f) / 0.45f);
             });
  // A tall window with the evening sky and the sun going down behind the town.
  image.Shadow(shape::RoundRect(170, 300, 380, 420, 190), 0, 10, 18, Color::Hex(0x6A3F5A, 0.25f));
  image.Fill(shape::RoundRect(170, 300, 380, 420, 190), kCream);
  const Distance glass = shape::RoundRect(186, 316, 348, 388, 174);
  image.Fill(glass, Gradient(Color::Hex(0xFFB38A), Color::Hex(0xFF8FAE), 316, 704));
  image.Fill(shape::Intersect(glass, shape::Circle(360, 600, 70)), Color::Hex(0xFFE7A0, 0.9f));
  image.Fill(shape::Intersect(glass, shape::Polygon({{186, 640},
                                                     {240, 600},
                                                     {280, 630},
                                                     {330, 590},
                                                     {390, 625},
                                                     {440, 585},
                                                     {500, 620},
                                                     {534, 600},
                                                     {534, 704},
                                                     {186, 704}})),
             Color::Hex(0x9C6A9E, 0.75f));
  image.Fill(shape::Intersect(glass, shape::RoundRect(356, 316, 8, 388, 0)), kCream);
  image.Fill(shape::Intersect(glass, shape::RoundRect(186, 500, 348, 8, 0)), kCream);
  // Curtains, a garland of lights and a soft floor.
  for (float side : {120.f, 530.f})
    image.Fill(shape::RoundRect(side, 270, 70, 500, 35), Gradient(Color::Hex(0xE88AA8), Color::Hex(0xC9668C), 270, 770));
  for (int i = 0; i < 13; ++i) {
    const float x = 60 + i * 50.f, y = 250 + 26 * std::sin(i * 0.5f);
    image.Fill(shape::Circle(x, y, 16), kGold.WithAlpha(0.22f));
    image.Fill(shape::Circle(x, y, 7), i % 3 == 0 ? kRose : kGold);
  }
  image.Fill(shape::RoundRect(0, 930, 720, 350, 0), Gradient(Color::Hex(0xD9A7C9, 0.5f), Color::Hex(0xA58BC4, 0.7f), 930, 1280));
  // Floating hearts and lights, fixed places so every run draws the same picture.
  const std::array<std::array<float, 3>, 10> hearts{{{80, 140, 34},
                                                     {640, 170, 26},
                                                     {600, 820, 30},
                                                     {70, 860, 24},
                                                     {660, 470, 20},
                                                     {50, 560, 22},
                                                     {380, 110, 18},
                                                     {250, 980, 20},
                                                     {520, 1010, 26},
                                                     {150, 1150, 18}}};
  for (const auto& h : hearts) Heart(image, h[0], h[1], h[2], kWhite.WithAlpha(0.45f));
  return image;
}

Image Portrait(const Look& look, bool lit) {
  const int w = 150, h = 190;
  Image image(w, h);
  auto tone = [lit](Color c) { return lit ? c : Muted(c); };
  image.Shadow(shape::RoundRect(4, 4, w - 8, h - 8, 22), 0, 4, 6, Color::Hex(0x5B3A5A, 0.3f));
  image.Fill(shape::RoundRect(4, 4, w - 8, h - 8, 22), kWhite);
  const Distance card = shape::RoundRect(9, 9, w - 18, h - 18, 18);
  image.Fill(card, Gradient(tone(look.outfit.Mix(kWhite, 0.7f)), tone(look.outfit.Mix(kWhite, 0.35f)), 9, h - 9));
  Image bust(w, h);
  const Color hair = tone(look.hair), skin = tone(kSkin), outfit = tone(look.outfit);
  if (look.hairStyle == HairStyle::Long) bust.Fill(shape::RoundRect(40, 40, 70, 96, 30), hair);
  if (look.hairStyle == HairStyle::Ponytail) bust.Fill(shape::Capsule(112, 62, 122, 128, 11), hair);
  bust.Fill(shape::Union(shape::Circle(75, 200, 62), shape::RoundRect(13, 160, 124, 40, 20)), outfit);
  bust.Fill(shape::RoundRect(64, 112, 22, 34, 8), skin);
  bust.Fill(shape::Circle(75, 82, 40), hair);
  bust.Fill(shape::Circle(75, 92, 32), skin);
  switch (look.hairStyle) {
    case HairStyle::Spiky:
      bust.Fill(
          shape::Polygon({{41, 86}, {46, 52}, {58, 72}, {66, 44}, {78, 68}, {88, 44}, {96, 70}, {110, 54}, {109, 86}, {75, 70}}),
          hair);
      break;
    case HairStyle::Ponytail: bust.Fill(shape::Intersect(shape::Circle(95, 56, 40), Below(62)), hair); break;
    case HairStyle::Short:
    case HairStyle::Long: bust.Fill(shape::Intersect(shape::Circle(75, 58, 38), Below(66)), hair); break;
  }
  const Color eye = tone(kPlum);
  for (float x : {63.f, 87.f}) {
    bust.Fill(shape::Circle(x, 94, 4.5f), eye);
    bust.Fill(shape::Circle(x + 1.4f, 92.5f, 1.5f), kWhite);
    if (lit) bust.Fill(shape::Circle(x + (x < 75 ? -7 : 7), 104, 5), kRose.WithAlpha(0.4f));
  }
  if (lit)
    bust.Fill(shape::Intersect(shape::Ring(75, 102, 7, 2.4f), Below(104)), kRoseDark);
  else
    bust.Fill(shape::Capsule(70, 108, 80, 108, 1.4f), eye);
  bust.Mask(card);
  image.Draw(bust, 0, 0);
  if (lit) {
    Heart(image, 124, 28, 30, kRose);
  } else {
    // A small lock: this character is still to be met.
    image.Fill(shape::Circle(124, 28, 18), kWhite.WithAlpha(0.9f));
    image.Fill(shape::Ring(124, 24, 6, 2.6f), kPlum.WithAlpha(0.8f));
    image.Fill(shape::RoundRect(115, 25, 18, 14, 3), kPlum.WithAlpha(0.8f));
  }
  return image;
}

// Draws the rounded bar behind buttons, tracks and plates. It expects w to be at least h, since
// the ends are half circles of radius h / 2, and h well above 6, since the rim takes 3 pixels on
// each side.
Image Pill(int w, int h, Color top, Color bottom, Color edge) {
  Image image(w, h);
  const float r = h / 2.f;
  image.Fill(shape::RoundRect(0, 0, float(w), float(h), r), edge);
  // The radius shrinks by the same 3 pixels as the sides, so the rim keeps its width round the
  // ends: at h 28 the outer radius is 14 and the inner one 11, half of the remaining 22.
  image.Fill(shape::RoundRect(3, 3, float(w - 6), float(h - 6), r - 3), Gradient(top, bottom, 3, float(h - 3)));
  image.Fill(shape::Intersect(shape::RoundRect(10, 6, float(w - 20), float(h) * 0.4f, r * 0.6f), Below(float(h) * 0.45f)),
             kWhite.WithAlpha(0.3f));
  return image;
}

// The size is fixed, which lets WriteLobby give the same border to each look.
Image EpisodeButton(Color face, Color deep) { return Pill(160, 120, face.Mix(kWhite, 0.15f), deep, kWhite); }

Image EpisodeIcon(Color color, int kind) {
  Image image(72, 72);
  image.Fill(shape::Circle(36, 36, 34), kWhite);
  image.Fill(shape::Circle(36, 36, 29), color);
  switch (kind) {
    case 0:  // an open book
      image.Fill(shape::Polygon({{14, 24}, {35, 28}, {35, 52}, {14, 48}}), kWhite);
      image.Fill(shape::Polygon({{58, 24}, {37, 28}, {37, 52}, {58, 48}}), kWhite);
      break;
    case 1:
      image.Fill(
          shape::Polygon({{36, 14}, {44, 32}, {58, 32}, {47, 43}, {52, 58}, {36, 49}, {20, 58}, {25, 43}, {14, 32}, {28, 32}}),
          kWhite);
      break;
    case 2: Heart(image, 36, 38, 36, kWhite); break;
    default: image.Fill(shape::Polygon({{20, 50}, {24, 24}, {32, 38}, {36, 20}, {40, 38}, {48, 24}, {52, 50}}), kWhite); break;
  }
  return image;
}

// The round buttons of the activities, each with its own colour and a simple sign.
Image ActivityIcon(Color color, const std::function<void(Image&)>& sign) {
  Image image(104, 104);
  // The disc's radius of 46 leaves 6 pixels to the picture's edge, which gives the shadow some
  // room.
  image.Shadow(shape::Circle(52, 52, 46), 0, 4, 6, Color::Hex(0x5B3A5A, 0.3f));
  image.Fill(shape::Circle(52, 52, 46), kWhite);
  image.Fill(shape::Circle(52, 52, 40), Gradient(color.Mix(kWhite, 0.25f), color, 12, 92));
  // The sign comes last, on top of the disc, and uses the button's own coordinates with the middle
  // at (52, 52). It is called before this returns, so a sign may capture the caller's locals by
  // reference.
  sign(image);
  return image;
}

std::vector<std::pair<std::string, Image>> ActivityIcons() {
  const Color ink = kWhite;
  std::vector<std::pair<std::string, Image>> icons;
  icons.emplace_back("icon_shop", ActivityIcon(kRose, [&](Image& i) {
                       i.Fill(shape::RoundRect(32, 42, 40, 34, 6), ink);
                       i.Fill(shape::Ring(52, 42, 11, 4), ink);
                     }));
  icons.emplace_back("icon_roulette", ActivityIcon(kGoldDark, [&](Image& i) {
                       i.Fill(shape::Ring(52, 52, 22, 5), ink);
                       for (int k = 0; k < 4; ++k) {
                         const double a = k * std::numbers::pi / 4;
                         const float dx = 20 * float(std::cos(a)), dy = 20 * float(std::sin(a));
                         i.Fill(shape::Capsule(52 - dx, 52 - dy, 52 + dx, 52 + dy, 2), ink);
                       }
                     }));
  icons.emplace_back("icon_explore", ActivityIcon(Color::Hex(0x5CB896), [&](Image& i) {
                       i.Fill(shape::Ring(52, 52, 22, 4), ink);
                       i.Fill(shape::Polygon({{52, 32}, {58, 52}, {52, 72}, {46, 52}}), ink);
                     }));
  icons.emplace_back("icon_characters", ActivityIcon(Color::Hex(0xE86A8E), [&](Image& i) { Heart(i, 52, 54, 44, ink); }));
  icons.emplace_back("icon_hotel", ActivityIcon(Color::Hex(0x9C7BD6), [&](Image& i) {
                       i.Fill(shape::Polygon({{28, 50}, {52, 28}, {76, 50}}), ink);
                       i.Fill(shape::RoundRect(34, 48, 36, 28, 3), ink);
                     }));
  icons.emplace_back(
      "icon_mail", ActivityIcon(Color::Hex(0x7FA8E0), [&](Image& i) {
        i.Fill(shape::RoundRect(28, 36, 48, 34, 5), ink);
        i.Fill(shape::Subtract(shape::Polygon({{30, 38}, {52, 56}, {74, 38}}), shape::Polygon({{34, 38}, {52, 52}, {70, 38}})),
               Color::Hex(0x7FA8E0));
      }));
  icons.emplace_back("icon_attendance", ActivityIcon(Color::Hex(0xF29A5E), [&](Image& i) {
                       i.Fill(shape::RoundRect(30, 32, 44, 42, 6), ink);
                       i.Fill(shape::RoundRect(30, 32, 44, 11, 4), Color::Hex(0xC9577E));
                       i.Fill(shape::Polygon({{40, 58}, {46, 64}, {62, 50}, {62, 56}, {46, 70}, {40, 64}}), Color::Hex(0xF29A5E));
                     }));
  icons.emplace_back(
      "icon_notice", ActivityIcon(Color::Hex(0xE0A030), [&](Image& i) {
        // A bell.
        i.Fill(shape::Union(shape::Circle(52, 46, 15), shape::Polygon({{37, 46}, {67, 46}, {74, 68}, {30, 68}})), ink);
        i.Fill(shape::Circle(52, 73, 6), ink);
        i.Fill(shape::Circle(52, 29, 4), ink);
      }));
  icons.emplace_back("icon_closet", ActivityIcon(Color::Hex(0xD47FC4), [&](Image& i) {
                       i.Fill(shape::Polygon({{44, 30}, {60, 30}, {56, 44}, {72, 76}, {32, 76}, {48, 44}}), ink);
                     }));
  icons.emplace_back(
      "icon_clicker", ActivityIcon(Color::Hex(0xF0B43C), [&](Image& i) {
        i.Fill(
            shape::Polygon({{52, 26}, {59, 44}, {78, 44}, {63, 56}, {69, 76}, {52, 64}, {35, 76}, {41, 56}, {26, 44}, {45, 44}}),
            ink);
      }));
  icons.emplace_back("icon_config", ActivityIcon(Color::Hex(0x8E86A8), [&](Image& i) {
                       for (int k = 0; k < 8; ++k) {
                         const double a = k * std::numbers::pi / 4;
                         i.Fill(shape::Circle(52 + 20 * float(std::cos(a)), 52 + 20 * float(std::sin(a)), 6), ink);
                       }
                       i.Fill(shape::Ring(52, 52, 15, 6), ink);
                     }));
  icons.emplace_back("icon_profile", ActivityIcon(Color::Hex(0x6FB7D6), [&](Image& i) {
                       i.Fill(shape::Circle(52, 42, 12), ink);
                       i.Fill(shape::Intersect(shape::Circle(52, 88, 24), shape::Circle(52, 52, 33)), ink);
                     }));
  icons.emplace_back("icon_memories", ActivityIcon(Color::Hex(0xC98BD9), [&](Image& i) {
                       i.Fill(shape::RoundRect(30, 34, 44, 36, 5), ink);
                       i.Fill(shape::Polygon({{34, 64}, {46, 48}, {54, 58}, {60, 52}, {70, 64}}), Color::Hex(0xC98BD9));
                     }));
  icons.emplace_back("icon_lobby", ActivityIcon(kRose, [&](Image& i) {
                       // A sofa with a heart over it: home.
                       i.Fill(shape::RoundRect(28, 52, 48, 20, 6), ink);
                       i.Fill(shape::RoundRect(24, 46, 10, 28, 4), ink);
                       i.Fill(shape::RoundRect(70, 46, 10, 28, 4), ink);
                       Heart(i, 52, 36, 22, ink);
                     }));
  icons.emplace_back("icon_puzzle", ActivityIcon(Color::Hex(0x6CC4A1), [&](Image& i) {
                       i.Fill(shape::Union(shape::RoundRect(34, 40, 32, 32, 4),
                                           shape::Union(shape::Circle(50, 38, 8), shape::Circle(68, 56, 8))),
                              ink);
                     }));
  return icons;
}

// The drop-down menu button (closed and open), its entries' icons, the quest banner, the
// bottom bar's buttons and page dots, the drag arrows and the two panels' pictures.
std::vector<std::pair<std::string, std::pair<Image, Border>>> LobbyControls() {
  std::vector<std::pair<std::string, std::pair<Image, Border>>> out;
  const auto add = [&out](std::string name, Image image, Border border = {}) {
    out.emplace_back(std::move(name), std::make_pair(std::move(image), border));
  };
  for (bool open : {false, true}) {
    add(open ? "icon_menu_on" : "icon_menu", ActivityIcon(open ? kRoseDark : Color::Hex(0xB48CD0), [&](Image& i) {
          for (int row = 0; row < 3; ++row) i.Fill(shape::Capsule(36, 40 + row * 12.f, 68, 40 + row * 12.f, 3.5f), kWhite);
        }));
  }
  add("icon_free", ActivityIcon(kRed, [&](Image& i) {
        // A cut ruby.
        i.Fill(shape::Polygon({{34, 44}, {42, 32}, {62, 32}, {70, 44}, {52, 72}}), kWhite);
        i.Fill(shape::Polygon({{42, 44}, {52, 34}, {62, 44}, {52, 64}}), Color::Hex(0xFFB3C4));
      }));
  add("menu_panel",
      [] {
        Image image(96, 96);
        image.Shadow(shape::RoundRect(4, 4, 88, 88, 24), 0, 3, 5, Color::Hex(0x5B3A5A, 0.25f));
        image.Fill(shape::RoundRect(4, 4, 88, 88, 24), kRose.Mix(kWhite, 0.5f));
        image.Fill(shape::RoundRect(7, 7, 82, 82, 21), kWhite);
        return image;
      }(),
      {32, 32, 32, 32});
  add("quest_banner", Pill(96, 64, kWhite, Color::Hex(0xFFF1F5), kRose.Mix(kWhite, 0.4f)), {30, 30, 30, 30});
  add("icon_quest", [] {
    Image image(48, 48);
    image.Fill(shape::Circle(24, 24, 23), kGold);
    image.Fill(shape::Polygon({{24, 8}, {29, 19}, {41, 19}, {31, 27}, {35, 39}, {24, 32}, {13, 39}, {17, 27}, {7, 19}, {19, 19}}),
               kWhite);
    return image;
  }());
  add("quest_done", [] {
    Image image(44, 44);
    image.Fill(shape::Circle(22, 22, 21), Color::Hex(0x5CB896));
    image.Fill(shape::Polygon({{11, 22}, {18, 29}, {33, 13}, {36, 17}, {18, 35}, {8, 25}}), kWhite);
    return image;
  }());
  add("bottom_button", Pill(96, 96, kWhite, kCream, kRose.Mix(kWhite, 0.55f)), {46, 46, 46, 46});
  add("nv_on", [] {
    Image image(18, 18);
    image.Fill(shape::Circle(9, 9, 8), kRoseDark);
    return image;
  }());
  add("nv_off", [] {
    Image image(18, 18);
    image.Fill(shape::Circle(9, 9, 8), kWhite);
    image.Fill(shape::Ring(9, 9, 6.5f, 2), kLilac);
    return image;
  }());
  for (bool left : {true, false}) {
    Image image(64, 96);
    image.Fill(shape::RoundRect(0, 0, 64, 96, 24), kWhite.WithAlpha(0.75f));
    const float tip = left ? 16 : 48, back = left ? 42 : 22;
    image.Fill(shape::Capsule(back, 26, tip, 48, 5), kRoseDark);
    image.Fill(shape::Capsule(tip, 48, back, 70, 5), kRoseDark);
    add(left ? "arrow_left" : "arrow_right", std::move(image));
  }
  add("panel_hotel", [] {
    // A small hotel with lit windows under a crescent moon.
    Image image(300, 300);
    image.Fill(shape::Circle(150, 150, 146), Color::Hex(0xF3E6F7));
    image.Fill(shape::Subtract(shape::Circle(236, 70, 26), shape::Circle(248, 62, 24)), kGold);
    image.Fill(shape::Polygon({{60, 120}, {150, 56}, {240, 120}}), Color::Hex(0x9C7BD6));
    image.Fill(shape::RoundRect(74, 116, 152, 140, 8), kWhite);
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col)
        image.Fill(shape::RoundRect(92 + col * 44.f, 134 + row * 44.f, 28, 28, 5), kGold.Mix(kWhite, 0.3f));
    image.Fill(shape::RoundRect(132, 216, 36, 40, 6), kRoseDark);
    return image;
  }());
  add("panel_closet", [] {
    // A wardrobe with a dress on its door.
    Image image(300, 300);
    image.Fill(shape::Circle(150, 150, 146), Color::Hex(0xFCE7EF));
    image.Fill(shape::RoundRect(80, 54, 140, 200, 14), Color::Hex(0xD9A07A));
    image.Fill(shape::RoundRect(90, 64, 58, 180, 8), Color::Hex(0xF2C9A8));
    image.Fill(shape::RoundRect(152, 64, 58, 180, 8), Color::Hex(0xF2C9A8));
    image.Fill(shape::Polygon({{168, 92}, {194, 92}, {188, 118}, {206, 190}, {156, 190}, {174, 118}}), kRose);
    image.Fill(shape::Circle(144, 154, 5), Color::Hex(0x8A5A3C));
    image.Fill(shape::Circle(156, 154, 5), Color::Hex(0x8A5A3C));
    return image;
  }());
  return out;
}

bool WriteLobby(const std::string& outDir, const std::string& fontFile, std::string& error) {
  const std::filesystem::path backgroundFile = std::filesystem::path(outDir) / "Textures" / "Lobby" / "lobby_bg.png";
  if (!SavePicture(Background(), backgroundFile, error)) return false;

  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 22);
  if (!font) {
    error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return false;
  }
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  AtlasBuilder atlas("Atlas/Lobby.png", 1024);
  for (const Look& look : kLOOKS)
    for (bool lit : {true, false})
      atlas.Add("portrait_" + std::to_string(look.code) + (lit ? "_on" : "_off"), Portrait(look, lit));
  const Border pill{56, 56, 56, 56};
  atlas.Add("bt_main", EpisodeButton(kRose, kRoseDark), pill);
  atlas.Add("bt_main_critical", EpisodeButton(Color::Hex(0xE25A6E), Color::Hex(0xA8344E)), pill);
  atlas.Add("bt_main_deviation", EpisodeButton(Color::Hex(0x8C7BD6), Color::Hex(0x5E4CA8)), pill);
  atlas.Add("bt_main_vip", EpisodeButton(kGold, kGoldDark), pill);
  atlas.Add("bt_main_ending", EpisodeButton(Color::Hex(0x6CB8D6), Color::Hex(0x3F86A8)), pill);
  atlas.Add("icon_episode", EpisodeIcon(kRoseDark, 0));
  atlas.Add("icon_episode_critical", EpisodeIcon(Color::Hex(0xA8344E), 1));
  atlas.Add("icon_episode_deviation", EpisodeIcon(Color::Hex(0x5E4CA8), 3));
  atlas.Add("icon_episode_vip", EpisodeIcon(kGoldDark, 1));
  atlas.Add("icon_episode_ending", EpisodeIcon(Color::Hex(0x3F86A8), 2));
  atlas.Add("progress_track", Pill(64, 28, Color::Hex(0xEAD9EE), Color::Hex(0xF7EEF7), kWhite), {14, 14, 14, 14});
  atlas.Add("progress_fill", Pill(40, 20, Color::Hex(0xFF9DBA), kRose, kRose), {10, 10, 10, 10});
  atlas.Add("box_progress_white", [] {
    Image image(44, 44);
    image.Fill(shape::Circle(22, 22, 21), kRoseDark);
    image.Fill(shape::Circle(22, 22, 17), kWhite);
    return image;
  }());
  atlas.Add("box_progress_grey", [] {
    Image image(44, 44);
    image.Fill(shape::Circle(22, 22, 21), kGrey);
    image.Fill(shape::Circle(22, 22, 17), Color::Hex(0xE8E4EE));
    return image;
  }());
  atlas.Add("progress_complete", [] {
    Image image(26, 24);
    Heart(image, 13, 13, 24, kRose);
    return image;
  }());
  atlas.Add("progress_fail", [] {
    Image image(22, 22);
    image.Fill(shape::Capsule(5, 5, 17, 17, 2.5f), Color::Hex(0x8E86A8));
    image.Fill(shape::Capsule(17, 5, 5, 17, 2.5f), Color::Hex(0x8E86A8));
    return image;
  }());
  atlas.Add("progress_pending", [] {
    Image image(44, 44);
    image.Fill(shape::Circle(22, 22, 21), kWhite.WithAlpha(0.85f));
    image.Fill(shape::Ring(22, 22, 15, 3), kLilac);
    return image;
  }());
  atlas.Add("favor_track", Pill(40, 14, Color::Hex(0xEDE3F0), kWhite, kWhite), {7, 7, 7, 7});
  atlas.Add("favor_fill", Pill(40, 14, Color::Hex(0xFF9DBA), kRose, kRose), {7, 7, 7, 7});
  atlas.Add("name_plate", Pill(64, 36, kWhite, kCream, kWhite), {18, 18, 18, 18});
  atlas.Add("panel",
            [] {
              Image image(96, 96);
              image.Fill(shape::RoundRect(0, 0, 96, 96, 28), kWhite.WithAlpha(0.82f));
              image.Fill(shape::Subtract(shape::RoundRect(0, 0, 96, 96, 28), shape::RoundRect(3, 3, 90, 90, 25)), kWhite);
              return image;
            }(),
            {32, 32, 32, 32});
  atlas.Add("new_mark", [&] {
    Image image(36, 36);
    image.Fill(shape::Circle(18, 18, 17), kWhite);
    image.Fill(shape::Circle(18, 18, 14), kRed);
    image.Text(font, "N", 18, 18, kWhite);
    return image;
  }());
  atlas.Add("reward_badge",
            [] {
              Image image(96, 60);
              image.Fill(shape::RoundRect(0, 0, 96, 60, 30), kWhite);
              image.Fill(shape::RoundRect(3, 3, 90, 54, 27), Gradient(Color::Hex(0xFFF3C4), kGold, 3, 57));
              return image;
            }(),
            {30, 30, 30, 30});
  for (auto& [name, icon] : ActivityIcons()) atlas.Add(name, std::move(icon));
  for (auto& [name, image] : LobbyControls()) atlas.Add(name, std::move(image.first), image.second);
  TTF_CloseFont(font);
  return atlas.Write(outDir, error);
}

}  // namespace

// Runs at start-up and only stores the function's address under its name; nothing is drawn until
// the writer is called. The map's emplace keeps an existing entry, so a second writer named Lobby
// would be ignored without a word.
ARTGEN_WRITER("Lobby", WriteLobby);

}  // namespace artgen
