/*
 * Loads pictures and atlases and keeps them in one process-wide cache keyed by lower-cased path.
 * Load and LoadAtlas look there first, and failures are stored as well; Load passes new bytes to
 * FromBytes, which decodes them and makes a texture on the main canvas's renderer. Atlases get
 * their picture through Load, so two that name the same picture share one texture. The cache owns
 * the textures: a TextureRef is a bare copy, and after ReleaseAll neither it nor an Atlas pointer
 * may be used.
 */
#include "ui/Textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "host/Log.h"
#include "host/Resources.h"
#include "host/json/Json.h"
#include "ui/Canvas.h"

namespace ui {

namespace {

struct AtlasFile {
  std::string texture;
  std::vector<AtlasSprite> sprites;
};
BOOST_DESCRIBE_STRUCT(AtlasFile, (), (texture, sprites))

struct Cache {
  std::map<std::string, TextureRef, std::less<>> textures;
  // A null entry records an atlas that failed to load.
  std::map<std::string, std::unique_ptr<Atlas>, std::less<>> atlases;
};
// The maps have no lock, so calls must come from one thread.
Cache& cache() {
  static Cache c;
  return c;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

// With duplicate names the first sprite wins. The result points into `sprites` and is valid only
// while that vector is unchanged.
const AtlasSprite* Atlas::Find(std::string_view name) const {
  for (const AtlasSprite& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

TextureRef Textures::FromBytes(std::string_view key, std::string_view bytes) {
  const std::string k = Lower(key);
  if (auto it = cache().textures.find(k); it != cache().textures.end()) return it->second;
  TextureRef ref;
  Canvas* canvas = Canvas::Main();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close `rw` itself, even when decoding fails.
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    host::log::Error("picture '{}': {}", key, IMG_GetError());
  } else if (canvas && canvas->renderer()) {
    ref.texture = SDL_CreateTextureFromSurface(canvas->renderer(), surface);
    ref.width = surface->w;
    ref.height = surface->h;
    if (ref.texture) SDL_SetTextureBlendMode(ref.texture, SDL_BLENDMODE_BLEND);
  }
  if (surface) SDL_FreeSurface(surface);
  cache().textures.emplace(k, ref);  // a failure is remembered too: it is not retried every frame
  return ref;
}

TextureRef Textures::Load(std::string_view path) {
  const std::string k = Lower(path);
  if (auto it = cache().textures.find(k); it != cache().textures.end()) return it->second;
  std::optional<std::string> bytes = host::Resources::Main().ReadText(path);
  if (!bytes) {
    host::log::Error("picture '{}': no such resource", path);
    cache().textures.emplace(k, TextureRef{});
    return {};
  }
  return FromBytes(path, *bytes);
}

const Atlas* Textures::LoadAtlas(std::string_view path) {
  const std::string k = Lower(path);
  if (auto it = cache().atlases.find(k); it != cache().atlases.end()) return it->second.get();
  std::string error;
  const boost::json::value* json = host::Resources::Main().LoadJson(path, &error);
  AtlasFile file;
  host::json::Errors errors;
  std::unique_ptr<Atlas> atlas;
  if (!json) {
    host::log::Error("atlas '{}': {}", path, error.empty() ? "no such resource" : error);
  } else if (!host::json::Read(*json, file, &errors)) {
    host::log::Error("atlas '{}': {}", path, errors.ToString());
  } else {
    atlas = std::make_unique<Atlas>();
    atlas->sprites = std::move(file.sprites);
    // The picture can fail on its own; the atlas is then still returned, with its sprites and a
    // null texture.
    atlas->texture = Load(file.texture);
  }
  // Taken before the move below, which leaves `atlas` empty.
  const Atlas* raw = atlas.get();
  cache().atlases.emplace(k, std::move(atlas));
  return raw;
}

// Remembered failures are dropped too, so the next request for such a path tries again.
void Textures::ReleaseAll() {
  for (auto& [key, ref] : cache().textures)
    if (ref.texture) SDL_DestroyTexture(ref.texture);
  cache().textures.clear();
  cache().atlases.clear();
}

}  // namespace ui
