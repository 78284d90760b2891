/*
 * Registers the character pop-up as a host component, nothing more.
 */
#include "framework/CommonLayers.h"

#include "host/ComponentRegistry.h"

namespace Farlane {

HOST_COMPONENT(UICharPopUp)

}  // namespace Farlane
