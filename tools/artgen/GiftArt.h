#pragma once
// The gifts of the item atlas, each drawn as the thing it is (a bouquet, a box of chocolates, a
// pendant, a camera, a pen, gloves, concert tickets, a cookbook) in the item icons' style: a soft
// shadow, a gradient body and a white glint, so that two gifts side by side in the character's
// gift list or on the roulette tell apart at a glance.
#include "tools/artgen/Atlas.h"

namespace artgen {

void AddGiftItems(AtlasBuilder& atlas);

}  // namespace artgen
