// The story's placeholder art: the endings map (a dusk sky over a seaside town with a path
// winding through the five endings' places) and the warm light the end of an episode fades to.
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"
#include "tools/artgen/Registry.h"

namespace artgen {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The places of the endings on the map, in pixels (y down): normal, Proy, Gon, Jang, Aaron.
const std::vector<std::pair<float, float>> kPLACES = {{360, 660}, {190, 390}, {530, 390}, {190, 940}, {530, 940}};

Image EndingMap() {
  Image image(kWidth, kHeight);
  const auto everywhere = [](float, float) { return -1.0f; };
  image.Fill(everywhere, Gradient(Color::Hex(0xFBD3C9), Color::Hex(0xC9B6E4), 0, kHeight));
  // A low sun and the sea under it.
  image.Fill(shape::Circle(360, 1000, 260), Color::Hex(0xFFE6C7, 0.55f));
  image.Fill([](float, float y) { return 1040 - y; }, Gradient(Color::Hex(0x9FB8E0), Color::Hex(0x6E86C2), 1040, kHeight));
  // Soft clouds.
  for (const auto& [x, y, r] : std::vector<std::tuple<float, float, float>>{
           {120, 180, 60}, {190, 200, 48}, {560, 240, 70}, {630, 260, 50}, {420, 120, 40}})
    image.Fill(shape::Circle(x, y, r), Color::Hex(0xFFFFFF, 0.45f));
  // The path from the normal ending's square out to each character's place.
  for (std::size_t i = 1; i < kPLACES.size(); ++i) {
    const auto [x, y] = kPLACES[i];
    image.Fill(shape::Capsule(kPLACES[0].first, kPLACES[0].second, x, y, 14), Color::Hex(0xFFF6EE, 0.8f));
  }
  for (const auto& [x, y] : kPLACES) {
    image.Shadow(shape::Circle(x, y, 118), 0, 8, 14, Color::Hex(0x5B4A6E, 0.25f));
    image.Fill(shape::Circle(x, y, 118), Color::Hex(0xFFF1EA, 0.9f));
    image.Fill(shape::Ring(x, y, 118, 6), Color::Hex(0xF27BA0, 0.7f));
  }
  // Little hearts scattered over the sky.
  for (const auto& [x, y, s] : std::vector<std::tuple<float, float, float>>{
           {80, 560, 22}, {650, 600, 26}, {360, 300, 18}, {90, 1150, 20}, {640, 1160, 24}})
    image.Fill(shape::Heart(x, y, s), Color::Hex(0xF27BA0, 0.6f));
  return image;
}

Image EndFade() {
  Image image(kWidth, kHeight);
  image.Fill([](float, float) { return -1.0f; }, Gradient(Color::Hex(0xFFF6EE), Color::Hex(0xFBD3C9), 0, kHeight));
  image.Fill(shape::Heart(360, 640, 90), Color::Hex(0xF27BA0, 0.35f));
  return image;
}

bool WriteStoryArt(const std::string& outDir, const std::string&, std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(outDir) / "Textures" / "Story";
  return SavePicture(EndingMap(), folder / "ending_map.png", error) && SavePicture(EndFade(), folder / "end_fade.png", error);
}

}  // namespace

ARTGEN_WRITER("story", WriteStoryArt);

}  // namespace artgen
