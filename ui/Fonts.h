#pragma once
// The UI font, opened once per pixel size. The font file is found in the read-only data folder
// (Fonts/), where the build copies it from the system's font package.
#include <filesystem>

typedef struct _TTF_Font TTF_Font;

namespace ui {

class Fonts {
 public:
  // The font to use; must be set before the first label draws.
  static void SetFontFile(std::filesystem::path file);
  static const std::filesystem::path& fontFile();
  // Nullptr when the font cannot be opened (logged once).
  static TTF_Font* Get(int pixelSize);
  static void CloseAll();
};

}  // namespace ui
