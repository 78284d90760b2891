#pragma once
// What every art writer needs to put its pictures on disk: the bold label font, and saving a
// picture as a PNG with its folders made.
#include <SDL_ttf.h>

#include <filesystem>
#include <string>

#include "tools/artgen/Image.h"

namespace artgen {

// The label font at `size`, bold, closed when this goes; get() is null when it cannot be opened.
class BoldFont {
 public:
  BoldFont(const std::string& file, int size);
  ~BoldFont();
  BoldFont(const BoldFont&) = delete;
  BoldFont& operator=(const BoldFont&) = delete;
  TTF_Font* get() const { return m_Font; }

 private:
  TTF_Font* m_Font;
};

// Writes `image` to `file`, making its folders; false with the reason in `error`.
bool SavePicture(const Image& image, const std::filesystem::path& file, std::string& error);
// The same for `outDir`/`name`.png ("BG/Room").
bool SavePicture(const Image& image, const std::string& outDir, const std::string& name, std::string& error);

}  // namespace artgen
