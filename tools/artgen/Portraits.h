#pragma once
// The characters as the illustrations draw them: each keeps the outfit colour, hair colour and
// hair style of their stage body, drawn as a smiling head and shoulders.
#include "tools/artgen/Image.h"

namespace artgen {

enum class Hair { Long, Ponytail, Spiky, Short };

struct Look {
  Color outfit;
  Color hair;
  Hair style;
};

// As the stage bodies are drawn: Proy 2001, Gon 3001, Jang 4001, Aaron 1001.
inline const Look kProy{Color::Hex(0xB08AE0), Color::Hex(0x2F2A3A), Hair::Long};
inline const Look kGon{Color::Hex(0xF2B84B), Color::Hex(0xC9822E), Hair::Ponytail};
inline const Look kJang{Color::Hex(0x6CC4A1), Color::Hex(0xE36F8F), Hair::Spiky};
inline const Look kAaron{Color::Hex(0xE8846B), Color::Hex(0x8A5A3C), Hair::Short};

// A head and shoulders, the head centred at (cx, cy) with radius r, smiling.
void Bust(Image& image, const Look& look, float cx, float cy, float r);

}  // namespace artgen
