#pragma once
// The colours the story's pictures share: the stage, its buttons and sprites, the portraits, the
// first chapter and the season's illustrations. The title, the lobby and the top bar keep palettes
// of their own.
#include "tools/artgen/Image.h"

namespace artgen::story {

inline const Color kCream = Color::Hex(0xFFF7F2);
inline const Color kWhite = Color::Hex(0xFFFFFF);
inline const Color kPlum = Color::Hex(0x5B4A6E);
inline const Color kRose = Color::Hex(0xF48FB1);
inline const Color kRoseDark = Color::Hex(0xD8668E);
inline const Color kGold = Color::Hex(0xF8CF63);
inline const Color kInk = Color::Hex(0x3F3F44);
inline const Color kSkin = Color::Hex(0xFFE3D3);
inline const Color kWood = Color::Hex(0xB07A55);
inline const Color kSea = Color::Hex(0x4A5C8C);
inline const Color kShadow = Color::Hex(0x3A2A4A, 0.22f);

}  // namespace artgen::story
