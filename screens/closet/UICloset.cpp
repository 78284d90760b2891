/*
 * Registers the closet panel, which adds no behaviour to PanelPlaceholder.
 */
#include "screens/closet/UICloset.h"

#include "host/ComponentRegistry.h"
#include "ui/Label.h"

HOST_COMPONENT(UICloset)
