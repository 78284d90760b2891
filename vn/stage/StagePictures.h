#pragma once
// Pictures named by episode scripts: from the loaded bundle, else from the built-in resources
// of the same path (where the placeholder art lives). A missing picture is logged with its
// name (once) and gives an empty reference.
#include <string_view>

#include "data/Enumerations.h"
#include "ui/Textures.h"

namespace Farlane::StagePictures {

ui::TextureRef Load(kBUNDLE bundle, std::string_view path);

}  // namespace Farlane::StagePictures
