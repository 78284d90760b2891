#pragma once
// Pictures and sprite atlases by resource path, loaded once per renderer and kept until the
// game asks to unload what nothing uses. An atlas is a JSON file naming its picture and the
// pixel rectangle (and optional 9-slice border) of each sprite:
//   {"texture": "Atlas/Common.png", "sprites": [{"name": "btn_confirm", "x": 0, "y": 0,
//    "w": 120, "h": 48, "border": [20, 20, 20, 20]}]}
#include <SDL.h>

#include <boost/describe.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct AtlasSprite {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<int> border;  // left, bottom, right, top; empty for none
};
BOOST_DESCRIBE_STRUCT(AtlasSprite, (), (name, x, y, w, h, border))

struct TextureRef {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class Atlas {
 public:
  TextureRef texture;
  const AtlasSprite* Find(std::string_view name) const;
  std::vector<AtlasSprite> sprites;
};

class Textures {
 public:
  // Nullptr / empty when the resource is missing or not a picture (logged once per path).
  static TextureRef Load(std::string_view path);
  // A picture from bytes already read (a bundle asset); cached under `key`.
  static TextureRef FromBytes(std::string_view key, std::string_view bytes);
  static const Atlas* LoadAtlas(std::string_view path);
  // Drops every cached picture and atlas (the canvas calls it before its renderer goes).
  static void ReleaseAll();
};

}  // namespace ui
