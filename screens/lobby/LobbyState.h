#pragma once
// What the lobby shows, worked out from the player's document and the tables alone, so each
// rule can be checked without a screen: the episode button's look, the reward badge, the story
// progress bar, the lit portraits, the explore mark and the reminders to schedule.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Enumerations.h"
#include "data/UserData.h"
#include "vn/script/ScriptRecords.h"

namespace lobby {

inline constexpr int kVIP_PARTY = 201;
inline constexpr int kDEVIATION = 202;

struct EpisodeButtonLook {
  bool changed = false;      // false: the button stays as it was and the badge is not updated
  bool normalLabel = false;  // prologue and main episodes show their chapter number
  bool prologue = false;     // the prologue is named, not numbered
  int chapter = 0;
  int captionText = 0;  // server text of the caption when not `normalLabel`
  std::string buttonSprite;
  std::string iconSprite;
};
// `episode` is the player's current episode; nullptr when the table has no such row.
EpisodeButtonLook EpisodeButtonFor(const DirectionSEQData* episode);

// The main-episode reward badge: only main episodes carry it.
bool ShowsRewardBadge(const DirectionSEQData& episode);

struct CriticalMark {
  bool cleared = false;
  std::string background;  // "box_progress_white" or "box_progress_grey"
  std::string mark;        // "progress_complete" or "progress_fail"
};
struct ProgressLook {
  int barWidth = 0;
  std::array<float, 3> markX{};        // from the bar's centre
  std::vector<CriticalMark> marks;     // the critical results in their order, at most three
};
// `episodeCount` is the number of episodes of the whole story; `markAt` the episode counts at
// which the three marks stand. A story table without a count draws an empty bar.
ProgressLook ProgressFor(const PlayerEpisodeData& progress, float baseWidth, int episodeCount,
                         const std::array<int, 3>& markAt);

// The four story characters in the order of their portraits (Proy, Gon, Jang, Aaron).
inline constexpr std::array<int, 4> kPORTRAIT_CHARACTERS{2, 3, 4, 5};
// A portrait is lit once the player has won some favor of its character; without a document
// every portrait is unlit, so nothing of an earlier account shows.
std::array<bool, 4> LitPortraits(const UserData* user);

// The explore errand is over and its reward waits.
bool ExploreFinished(const PlayerExploreData& explore, std::int64_t nowMs);

struct Reminder {
  kLOCAL_PUSH id = kLOCAL_PUSH::Day3;
  int titleText = 0;  // server texts
  int bodyText = 0;
  int seconds = 0;
};
// What to schedule when the game loses focus, in order.
std::vector<Reminder> RemindersOnFocusLost(const PlayerExploreData& explore, std::int64_t nowMs);

// A new player who has not yet played the prologue's second half goes straight into it.
bool StartsPrologue(const PlayerEpisodeData& progress, int followPrologueIndex);

}  // namespace lobby
