#pragma once
// The profile pop-up's pictures in the hotel atlas: each character's card and round button (lit
// and unlit), the grey pieces of the puzzle not yet held, and the gold and grey reward buttons.
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Image.h"

namespace artgen {

// `picture` is the hotel picture the puzzle is cut from.
void AddProfileSprites(AtlasBuilder& atlas, const Image& picture);
// The whole picture, which the profile opens once the puzzle is complete.
bool WritePuzzlePicture(const Image& picture, const std::string& outDir, std::string& error);

}  // namespace artgen
