#pragma once
// What the profile shows, worked out from the player's document and the episode table alone, so
// each rule can be checked without a screen: which characters have an open profile, where each
// character's memories and ending are, and how a memory slot looks and answers a touch.
#include <optional>
#include <vector>

#include "data/UserData.h"
#include "vn/script/ScriptRecords.h"

namespace profile {

// The story steps that open the later characters' profiles (the hotel's slots follow the same).
inline constexpr int kPROLOG = 1000;
inline constexpr int kEPISODE1 = 1001;
inline constexpr int kEPISODE2 = 1002;

// Any cleared ending opens every profile; otherwise Proy always, Gon and Aaron after the first
// chapter, Jang after the second.
bool IsProfileOpen(int charCode, const PlayerEpisodeData& progress);
// The open characters in the order of kCHARACTER.
std::vector<int> OpenCharacters(const PlayerEpisodeData& progress);

// The position of the code among the kCHARACTER values, plus the first value, minus one; 0 for
// a code that is not a character.
int GetCharacterIndex(int charCode);

// Memory `n` (1 or 2) of the character: the memory episode whose story text number reads the
// character, "0" and n from its third digit on (16201 is Proy's first). nullptr when none.
const DirectionSEQData* FindMemoryEpisode(const std::vector<DirectionSEQData>& memories, int charCode, int n);
// The character's ending: the first ending episode with a condition naming the character.
const DirectionSEQData* FindEndingEpisode(const std::vector<DirectionSEQData>& endings, int charCode);

enum class kMEMORY_LOOK { Off, Pay, Ok };
enum class kMEMORY_TOUCH { NotAvailable, EndingFirst, Play, Buy };

struct MemorySlot {
  std::optional<DirectionSEQData> episode;  // none: the memory is not in the table
  bool active = false;                      // it exists and is switched on
  kMEMORY_LOOK look = kMEMORY_LOOK::Off;
  kMEMORY_TOUCH touch = kMEMORY_TOUCH::NotAvailable;
};
// A missing memory is inactive and a missing ending is not cleared: neither is an error.
MemorySlot MemoryFor(int charCode, int n, const std::vector<DirectionSEQData>& memories,
                     const std::vector<DirectionSEQData>& endings, const PlayerEpisodeData& progress);

}  // namespace profile
