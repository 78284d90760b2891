#include "tools/artgen/Atlas.h"

#include <algorithm>
#include <filesystem>

#include "host/Files.h"
#include "host/json/Json.h"

namespace artgen {

namespace {
constexpr int kPadding = 2;  // keeps filtering from bleeding a neighbour into a sprite
constexpr auto kReadable = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                           std::filesystem::perms::group_read | std::filesystem::perms::others_read;
}  // namespace

void AtlasBuilder::Add(std::string name, Image image, Border border) {
  m_Entries.push_back({std::move(name), std::move(image), border});
}

bool AtlasBuilder::Write(const std::string& outDir, std::string& error) const {
  AtlasIndex index;
  index.texture = m_Texture;
  int x = kPadding, y = kPadding, rowHeight = 0;
  for (const Entry& e : m_Entries) {
    if (x + e.image.width() + kPadding > m_Width) {
      x = kPadding;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    index.sprites.push_back(
        {e.name, x, y, e.image.width(), e.image.height(), {e.border.left, e.border.bottom, e.border.right, e.border.top}});
    x += e.image.width() + kPadding;
    rowHeight = std::max(rowHeight, e.image.height());
  }
  const int height = (y + rowHeight + kPadding + 3) / 4 * 4;

  Image sheet(m_Width, height);
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    const Image& image = m_Entries[i].image;
    sheet.Copy(image, 0, 0, image.width(), image.height(), index.sprites[i].x, index.sprites[i].y);
  }

  const std::filesystem::path png = std::filesystem::path(outDir) / m_Texture;
  std::error_code ec;
  std::filesystem::create_directories(png.parent_path(), ec);
  if (ec) {
    error = png.parent_path().string() + ": " + ec.message();
    return false;
  }
  if (!sheet.SavePng(png.string(), error)) {
    error = png.string() + ": " + error;
    return false;
  }
  std::filesystem::path json = png;
  json.replace_extension(".json");
  return host::Files::WriteFileAtomic(json, host::json::ToText(index) + "\n", &error, kReadable);
}

}  // namespace artgen
