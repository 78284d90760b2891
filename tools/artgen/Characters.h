#pragma once
// The four story characters as every picture draws them: the speaker code of the scripts and
// the text table (2 Proy, 3 Gon, 4 Jang, 5 Aaron), the stage body they wear, and one look. The
// stage, the episode log, the name plates and the lobby's portraits all read this table, so a
// face is the same character wherever it shows.
#include <array>

#include "tools/artgen/Image.h"

namespace artgen {

enum class HairStyle { Short, Long, Ponytail, Spiky };

struct StoryCharacter {
  int speaker;
  int body;
  Color outfit;
  Color hair;
  HairStyle hairStyle;
};

inline const std::array<StoryCharacter, 4>& StoryCharacters() {
  static const std::array<StoryCharacter, 4> characters{{
      {2, 2001, Color::Hex(0xB08AE0), Color::Hex(0x2F2A3A), HairStyle::Long},      // Proy
      {3, 3001, Color::Hex(0xF2B84B), Color::Hex(0xC9822E), HairStyle::Ponytail},  // Gon
      {4, 4001, Color::Hex(0x6CC4A1), Color::Hex(0xE36F8F), HairStyle::Spiky},     // Jang
      {5, 1001, Color::Hex(0xE8846B), Color::Hex(0x8A5A3C), HairStyle::Short},     // Aaron
  }};
  return characters;
}

}  // namespace artgen
