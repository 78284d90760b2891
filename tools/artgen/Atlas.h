#pragma once
// Sprites packed into one picture, written as a PNG and a JSON index of pixel rectangles
// (origin top-left) with optional 9-slice borders (left, bottom, right, top).
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "tools/artgen/Image.h"

namespace artgen {

struct AtlasSprite {
  std::string name;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::vector<int> border{0, 0, 0, 0};
};
BOOST_DESCRIBE_STRUCT(AtlasSprite, (), (name, x, y, w, h, border))

struct AtlasIndex {
  std::string texture;
  std::vector<AtlasSprite> sprites;
};
BOOST_DESCRIBE_STRUCT(AtlasIndex, (), (texture, sprites))

struct Border {
  int left = 0, bottom = 0, right = 0, top = 0;
};

class AtlasBuilder {
 public:
  // `texture` is the picture's resource path with its extension ("Atlas/Common.png").
  AtlasBuilder(std::string texture, int width) : m_Texture(std::move(texture)), m_Width(width) {}

  void Add(std::string name, Image image, Border border = {});
  // Packs in the order added, row by row, and writes <out>/<texture> and the .json beside it.
  bool Write(const std::string& outDir, std::string& error) const;

 private:
  struct Entry {
    std::string name;
    Image image;
    Border border;
  };
  std::string m_Texture;
  int m_Width;
  std::vector<Entry> m_Entries;
};

}  // namespace artgen
