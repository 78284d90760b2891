/*
 * Opens one font file at each pixel size asked for and keeps the handles in a single process-wide
 * state until the file changes or CloseAll runs.
 */
#include "ui/Fonts.h"

#include <SDL_ttf.h>

#include <map>

#include "host/Log.h"

namespace ui {

namespace {
struct State {
  std::filesystem::path file;
  std::map<int, TTF_Font*> open;
  bool failed = false;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

// Open handles belong to the old file, so pointers from earlier Get calls die here. Clearing the
// flag gives the new file its chance.
void Fonts::SetFontFile(std::filesystem::path file) {
  CloseAll();
  state().file = std::move(file);
  state().failed = false;
}

const std::filesystem::path& Fonts::fontFile() { return state().file; }

TTF_Font* Fonts::Get(int pixelSize) {
  State& s = state();
  if (auto it = s.open.find(pixelSize); it != s.open.end()) return it->second;
  // After one failure no new size is tried, though sizes already open are still served above.
  if (s.failed) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    host::log::Error("fonts: cannot start the font renderer: {}", TTF_GetError());
    s.failed = true;
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(s.file.string().c_str(), pixelSize);
  if (!font) {
    host::log::Error("fonts: cannot open '{}': {}", s.file.string(), TTF_GetError());
    s.failed = true;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);  // even strokes at small sizes
  s.open.emplace(pixelSize, font);
  return font;
}

void Fonts::CloseAll() {
  for (auto& [size, font] : state().open) TTF_CloseFont(font);
  state().open.clear();
}

}  // namespace ui
