#include "vn/stage/StagePictures.h"

#include <string>

#include "framework/ResourceManager.h"

namespace Farlane::StagePictures {

ui::TextureRef Load(kBUNDLE bundle, std::string_view path) {
  if (std::optional<std::string> bytes = ResourceManager::Instance().LoadBundleText(bundle, path, ".png")) {
    ui::TextureRef ref = ui::Textures::FromBytes(path, *bytes);
    if (ref.texture) return ref;
  }
  return ui::Textures::Load(path);  // a miss is logged there, once per name
}

}  // namespace Farlane::StagePictures
