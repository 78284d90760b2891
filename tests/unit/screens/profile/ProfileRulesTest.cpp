// Which profiles are open, where each character's memories and ending are, and how a memory
// looks and answers a touch, from the player's progress and the episode table alone.
#include <gtest/gtest.h>

#include <vector>

#include "data/Enumerations.h"
#include "screens/profile/ProfileRules.h"

namespace {

using namespace profile;

PlayerEpisodeData Progress(int directionIndex, std::vector<int> clearEndings = {}, std::vector<int> bought = {}) {
  PlayerEpisodeData p;
  p.DIRECTION_INDEX = directionIndex;
  p.CLEAR_ENDINGS = std::move(clearEndings);
  p.PURCHASE_EPIOSDE = std::move(bought);
  return p;
}

DirectionSEQData Episode(int index, kEPISODE type, int stringIndex, int active = 1, std::vector<int> namedCharacters = {}) {
  DirectionSEQData e;
  e.INDEX = index;
  e.TYPE = static_cast<int>(type);
  e.STRING_INDEX = stringIndex;
  e.ACTIVE = active;
  for (int c : namedCharacters) e.IF.push_back({static_cast<int>(kIF_TYPE::Favor), c, 50});
  return e;
}

TEST(ProfileRules, ProfilesOpenWithTheStoryOrAllAtOnceWithAnyEnding) {
  struct Case {
    const char* name;
    PlayerEpisodeData progress;
    std::vector<int> open;
  };
  const Case cases[] = {
      {"the prologue: Proy only", Progress(1000), {2}},
      {"the first chapter: still Proy only", Progress(1001), {2}},
      {"past the first chapter: Gon and Aaron too", Progress(1002), {2, 3, 5}},
      {"past the second chapter: everyone", Progress(1003), {2, 3, 4, 5}},
      {"any cleared ending opens every profile", Progress(1000, {3001}), {2, 3, 4, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenCharacters(c.progress), c.open) << c.name;
}

TEST(ProfileRules, TheCharacterIndexIsThePositionPlusTheFirstCodeMinusOne) {
  const std::pair<int, int> cases[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 0}};
  for (auto [code, index] : cases) EXPECT_EQ(GetCharacterIndex(code), index) << code;
}

TEST(ProfileRules, MemoriesAndEndingsAreFoundByTheCharacterTheyName) {
  const std::vector<DirectionSEQData> memories{Episode(4201, kEPISODE::MEMORY, 16201), Episode(4302, kEPISODE::MEMORY, 16302),
                                               Episode(9, kEPISODE::MEMORY, 7)};
  const std::vector<DirectionSEQData> endings{Episode(3001, kEPISODE::ENDING, 16001, 1, {0}),
                                              Episode(3003, kEPISODE::ENDING, 16003, 1, {3}),
                                              Episode(3103, kEPISODE::ENDING, 16103, 1, {3})};
  ASSERT_NE(FindMemoryEpisode(memories, 2, 1), nullptr);
  EXPECT_EQ(FindMemoryEpisode(memories, 2, 1)->INDEX, 4201);
  EXPECT_EQ(FindMemoryEpisode(memories, 2, 2), nullptr);
  ASSERT_NE(FindMemoryEpisode(memories, 3, 2), nullptr);
  EXPECT_EQ(FindMemoryEpisode(memories, 3, 2)->INDEX, 4302);
  ASSERT_NE(FindEndingEpisode(endings, 3), nullptr);
  EXPECT_EQ(FindEndingEpisode(endings, 3)->INDEX, 3003) << "the first ending naming the character";
  EXPECT_EQ(FindEndingEpisode(endings, 4), nullptr);
}

TEST(ProfileRules, AMemoryIsOffPaidOrPlayableAndAMissingEpisodeIsNeverAnError) {
  const std::vector<DirectionSEQData> memories{Episode(4201, kEPISODE::MEMORY, 16201), Episode(4202, kEPISODE::MEMORY, 16202, 0),
                                               Episode(4401, kEPISODE::MEMORY, 16401)};
  const std::vector<DirectionSEQData> endings{Episode(3002, kEPISODE::ENDING, 16002, 1, {2})};
  struct Case {
    const char* name;
    int charCode, n;
    PlayerEpisodeData progress;
    bool active;
    kMEMORY_LOOK look;
    kMEMORY_TOUCH touch;
  };
  const Case cases[] = {
      {"not in the table", 3, 1, Progress(1003, {3002}), false, kMEMORY_LOOK::Off, kMEMORY_TOUCH::NotAvailable},
      {"switched off", 2, 2, Progress(1003, {3002}), false, kMEMORY_LOOK::Off, kMEMORY_TOUCH::NotAvailable},
      {"the ending not cleared", 2, 1, Progress(1003, {}), true, kMEMORY_LOOK::Off, kMEMORY_TOUCH::EndingFirst},
      {"the character has no ending", 4, 1, Progress(1003, {3002}), true, kMEMORY_LOOK::Off, kMEMORY_TOUCH::EndingFirst},
      {"the ending cleared: for sale", 2, 1, Progress(1003, {3002}), true, kMEMORY_LOOK::Pay, kMEMORY_TOUCH::Buy},
      {"bought: it plays", 2, 1, Progress(1003, {3002}, {4201}), true, kMEMORY_LOOK::Ok, kMEMORY_TOUCH::Play},
  };
  for (const Case& c : cases) {
    const MemorySlot slot = MemoryFor(c.charCode, c.n, memories, endings, c.progress);
    EXPECT_EQ(slot.active, c.active) << c.name;
    EXPECT_EQ(slot.look, c.look) << c.name;
    EXPECT_EQ(slot.touch, c.touch) << c.name;
  }
}

}  // namespace
