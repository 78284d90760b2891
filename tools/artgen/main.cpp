// glimmerhaven-artgen: writes the placeholder pictures and sounds into a folder. The same input
// always gives byte-identical files.
#include <SDL_ttf.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "tools/artgen/Registry.h"
#include "tools/artgen/Sounds.h"
#include "tools/artgen/Sprites.h"
#include "tools/artgen/Stage.h"

// The map is a local static built on the first call, so registrations made during static
// initialisation can use it whichever source file is initialised first.
std::map<std::string, artgen::Writer>& artgen::RegisteredWriters() {
  static std::map<std::string, Writer> writers;
  return writers;
}

int main(int argc, char** argv) {
  CLI::App app{"Writes the placeholder atlases and sounds"};
  std::string out;
  std::string font = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  app.add_option("--out", out, "folder to write into")->required();
  app.add_option("--font", font, "font for the labels")->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);

  if (TTF_Init() != 0) {
    std::fprintf(stderr, "artgen: cannot start the font renderer: %s\n", TTF_GetError());
    return 1;
  }
  std::string error;
  bool ok = artgen::WriteAtlases(out, font, error) && artgen::WriteStage(out, font, error) && artgen::WriteSounds(out, error);
  for (const auto& [name, writer] : artgen::RegisteredWriters()) {
    if (!ok) break;
    ok = writer(out, font, error);
    if (!ok) error = name + ": " + error;
  }
  TTF_Quit();
  if (!ok) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
