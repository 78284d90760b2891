#pragma once
// The colours the lobby and the meta-game's screens share: white rims, the lobby's rose, its cream
// and gold, the red of a mark and the soft shadow under cards. A screen takes the ones it draws
// with by name and keeps its own shades beside them.
#include "tools/artgen/Image.h"

namespace artgen::lobby {

inline const Color kWhite = Color::Hex(0xFFFFFF);
inline const Color kRose = Color::Hex(0xF27BA0);
inline const Color kRoseDark = Color::Hex(0xC9577E);
inline const Color kCream = Color::Hex(0xFFF6EE);
inline const Color kGold = Color::Hex(0xF8CF63);
inline const Color kGoldDark = Color::Hex(0xD9A23A);
inline const Color kLilac = Color::Hex(0xC9B6E4);
inline const Color kRed = Color::Hex(0xF0466A);
inline const Color kShadow = Color::Hex(0x3A2440, 0.3f);

}  // namespace artgen::lobby
