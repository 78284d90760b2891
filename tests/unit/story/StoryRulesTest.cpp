// The data-only decisions of the story: achievements, the favor pop-up's character, the saved
// line of an abandoned episode, the banner shift.
#include <gtest/gtest.h>

#include <vector>

#include "story/StoryRules.h"

namespace {

using namespace Farlane::StoryRules;

TEST(StoryRules, EndingCountAchievementsReportEveryThresholdReached) {
  const std::vector<std::pair<int, std::vector<kACHIEVE>>> cases = {
      {0, {}},
      {1, {kACHIEVE::EndingClear1}},
      {4, {kACHIEVE::EndingClear1}},
      {5, {kACHIEVE::EndingClear1, kACHIEVE::EndingClear5}},
      {25, {kACHIEVE::EndingClear1, kACHIEVE::EndingClear5, kACHIEVE::EndingClear10, kACHIEVE::EndingClear25}},
      {60,
       {kACHIEVE::EndingClear1, kACHIEVE::EndingClear5, kACHIEVE::EndingClear10, kACHIEVE::EndingClear25,
        kACHIEVE::EndingClear50}},
  };
  for (const auto& [count, expected] : cases) EXPECT_EQ(EndingCountAchievements(count), expected) << count;
}

// The result follows the input, not the numbering: 3004 comes first and so does its achievement.
// The unknown 3999 is dropped without leaving a gap.
TEST(StoryRules, CharacterEndingsAreReportedInListOrderAndOthersNot) {
  EXPECT_EQ(CharEndingAchievements({3004, 3001, 3999, 3005, 3002, 3003}),
            (std::vector<kACHIEVE>{kACHIEVE::JangEndingClear, kACHIEVE::NormalEndingClear, kACHIEVE::AaronEndingClear,
                                   kACHIEVE::ProyEndingClear, kACHIEVE::GonEndingClear}));
}

// Images are added up across characters: 10 + 5 = 15 earns only the first achievement, 10 + 6 = 16
// earns both.
TEST(StoryRules, IllustrationAchievementsCountEveryImage) {
  const auto owning = [](std::size_t first, std::size_t second) {
    return std::vector<IllustData>{{2, std::vector<ImageData>(first)}, {3, std::vector<ImageData>(second)}};
  };
  EXPECT_TRUE(IllustAchievements(owning(0, 0)).empty());
  EXPECT_EQ(IllustAchievements(owning(10, 5)), std::vector<kACHIEVE>{kACHIEVE::FirstIllust});
  EXPECT_EQ(IllustAchievements(owning(10, 6)), (std::vector<kACHIEVE>{kACHIEVE::FirstIllust, kACHIEVE::AllIllust}));
}

// Order and repeats do not matter, but each ending must be there. The last list has five entries,
// yet 3001 appears twice and 3005 is missing, so comparing the length would not do.
TEST(StoryRules, TheWholeStoryNeedsAllFiveEndings) {
  EXPECT_TRUE(IsAllEndingsClear({3001, 3002, 3003, 3004, 3005}));
  EXPECT_TRUE(IsAllEndingsClear({3005, 3001, 3001, 3004, 3003, 3002}));
  EXPECT_FALSE(IsAllEndingsClear({3001, 3002, 3003, 3004}));
  EXPECT_FALSE(IsAllEndingsClear({3001, 3001, 3002, 3003, 3004}));
}

// The gap is MAX minus MIN and may be at most about the limit of 10. Two gaps of 8 tie and the
// later character 4 wins; a gap of 5 beats 8; a gap of 20 is too wide and a full 100 no longer
// counts.
TEST(StoryRules, TheFavorPopUpOffersTheSmallestGapAndTheLaterOnATie) {
  const std::vector<FavorData> table = {{2, 0}, {3, 0}, {4, 0}, {5, 0}};
  std::vector<FavorData> caps = table;
  for (FavorData& row : caps) row.MAX = 100;
  const auto favor = [](std::vector<std::pair<int, int>> values) {
    std::vector<FavorData> records;
    for (const auto& [code, min] : values) records.emplace_back(code, min);
    return records;
  };
  EXPECT_EQ(FavorPopUpCharacter(favor({{2, 92}, {4, 92}}), caps, 10), 4);
  EXPECT_EQ(FavorPopUpCharacter(favor({{2, 95}, {4, 92}}), caps, 10), 2);
  EXPECT_EQ(FavorPopUpCharacter(favor({{2, 80}, {3, 100}}), caps, 10), std::nullopt);
  // A character without a table row is passed over.
  EXPECT_EQ(FavorPopUpCharacter(favor({{9, 99}, {3, 95}}), caps, 10), 3);
}

// The smaller of the two numbers is kept, so 121 in an episode of 120 lines becomes 120.
TEST(StoryRules, AnAbandonedEpisodeResumesAtItsLineOrItsLastOne) {
  EXPECT_EQ(AbandonedLine(57, 120), 57);
  EXPECT_EQ(AbandonedLine(120, 120), 120);
  EXPECT_EQ(AbandonedLine(121, 120), 120);
}

// The comparison is strict: 1080 is more than half of 1920, while 720 is exactly half of 1440 and
// gets no shift.
TEST(StoryRules, OnlyScreensWiderThanHalfTheirHeightMakeRoomForTheBanner) {
  EXPECT_EQ(BannerShift(1080, 1920), 100);  // 9:16
  EXPECT_EQ(BannerShift(1080, 2340), 0);    // 9:19.5
  EXPECT_EQ(BannerShift(720, 1440), 0);     // exactly 1:2
}

// "normal" is also the fallback, as 3100 shows, so an ending without a name of its own is reported
// the same way as 3001.
TEST(StoryRules, EndingStartsNameTheirCharacter) {
  EXPECT_EQ(EndingType(3002), "proy");
  EXPECT_EQ(EndingType(3005), "aaron");
  EXPECT_EQ(EndingType(3001), "normal");
  EXPECT_EQ(EndingType(3100), "normal");
}

}  // namespace
