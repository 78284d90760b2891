#pragma once
// The hotel's and the character screens' placeholder art that lives in the shared atlases: the
// rooms, their lock, the speech bubble and the dialog's buttons in the hotel atlas, and the gift
// items in the item atlas. The atlas writers call these; the hotel's own pictures (the player's
// outfits, the dialog's characters) come from the hotel writer.
#include <SDL_ttf.h>

#include "tools/artgen/Atlas.h"

namespace artgen {

void AddHotelSprites(AtlasBuilder& atlas, TTF_Font* font);
void AddGiftItems(AtlasBuilder& atlas);

}  // namespace artgen
