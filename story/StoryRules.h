#pragma once
// The decisions of episode play and completion that depend on data alone: achievements earned,
// the favor pop-up's character, the line an abandoned episode is saved at, the banner shift.
#include <optional>
#include <string_view>
#include <vector>

#include "data/Enumerations.h"
#include "data/UserData.h"
#include "vn/StageInterfaces.h"

namespace Farlane::StoryRules {

inline constexpr int kNORMAL_ENDING = 3001;
inline constexpr int kBANNER_SHIFT = 100;

// The ending-count achievements reached with `endingCount` endings, in rising order.
std::vector<kACHIEVE> EndingCountAchievements(int endingCount);
// One achievement per character ending in `clearEndings`, in list order.
std::vector<kACHIEVE> CharEndingAchievements(const std::vector<int>& clearEndings);
std::vector<kACHIEVE> IllustAchievements(const std::vector<IllustData>& illusts);
// Every ending 3001 to 3005 is cleared.
bool IsAllEndingsClear(const std::vector<int>& clearEndings);
// The analytics name of an ending episode's character.
std::string_view EndingType(int endingIndex);
// The character whose favor is closest below its cap, within `limit`; on equal gaps the later
// record wins. Records without a table row are passed over.
std::optional<int> FavorPopUpCharacter(const std::vector<FavorData>& favor, const std::vector<FavorData>& table, int limit);
// Where an abandoned episode resumes: the current line, or the last one when play ran past it.
int AbandonedLine(int currentIndex, int lineCount);
// The upward shift of the talk box for a screen of this width and height: none on a screen tall
// enough for the banner below the design surface.
float BannerShift(float width, float height);
// The auto mode after the auto button.
kAUTO NextAuto(kAUTO current, bool hasEnding);

}  // namespace Farlane::StoryRules
