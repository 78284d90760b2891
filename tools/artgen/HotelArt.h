#pragma once
// The hotel's and the character screens' placeholder art that lives in the shared atlases: the
// rooms, their lock, the speech bubble and the dialog's buttons in the hotel atlas (the gift items
// of the item atlas are GiftArt's). The atlas writer calls this; the hotel's own pictures (the
// player's outfits, the dialog's characters) come from the hotel writer.
#include <SDL_ttf.h>

#include "tools/artgen/Atlas.h"

namespace artgen {

void AddHotelSprites(AtlasBuilder& atlas, TTF_Font* font);

}  // namespace artgen
