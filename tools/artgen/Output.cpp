/*
 * Keeps a bold font open for the lifetime of an object and saves pictures, the second SavePicture
 * only building the path that the first one writes.
 */
#include "tools/artgen/Output.h"

#include <system_error>

namespace artgen {

BoldFont::BoldFont(const std::string& file, int size) : m_Font(TTF_OpenFont(file.c_str(), size)) {
  if (m_Font) TTF_SetFontStyle(m_Font, TTF_STYLE_BOLD);
}

BoldFont::~BoldFont() {
  if (m_Font) TTF_CloseFont(m_Font);
}

bool SavePicture(const Image& image, const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Folders that already exist leave ec clear, so only a real failure stops here.
  if (ec) {
    error = "cannot make " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  return image.SavePng(file.string(), error);
}

bool SavePicture(const Image& image, const std::string& outDir, const std::string& name, std::string& error) {
  return SavePicture(image, std::filesystem::path(outDir) / (name + ".png"), error);
}

}  // namespace artgen
