/*
 * Registers UIHotel as a host component; its behaviour is in the header.
 */
#include "screens/hotel/UIHotel.h"

#include "host/ComponentRegistry.h"
#include "ui/Label.h"

HOST_COMPONENT(UIHotel)
