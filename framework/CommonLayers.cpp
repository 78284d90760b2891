#include "framework/CommonLayers.h"

#include "host/ComponentRegistry.h"

namespace Farlane {

HOST_COMPONENT(UIAssetDirection)
HOST_COMPONENT(UIFavorDirection)
HOST_COMPONENT(UICharPopUp)

}  // namespace Farlane
