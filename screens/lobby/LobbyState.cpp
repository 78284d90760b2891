#include "screens/lobby/LobbyState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Enumerations.h"

namespace lobby {

namespace {

constexpr int kREMINDER_TITLE = 19999;
constexpr int kREMINDER_EXPLORE = 20000;
constexpr int kREMINDER_DAY3 = 20001;
constexpr int kDAY3_SECONDS = 259200;
// A far-off end stays a far-off reminder instead of wrapping round.
constexpr std::int64_t kMAX_SECONDS = std::numeric_limits<int>::max();

}  // namespace

EpisodeButtonLook EpisodeButtonFor(const DirectionSEQData* episode) {
  EpisodeButtonLook look;
  if (!episode) return look;
  const auto type = static_cast<kEPISODE>(episode->TYPE);
  const auto themed = [&look](int caption, const std::string& suffix) {
    look.changed = true;
    look.captionText = caption;
    look.buttonSprite = "bt_main" + suffix;
    look.iconSprite = "icon_episode" + suffix;
  };
  if (type == kEPISODE::PROLOG || type == kEPISODE::MAIN) {
    themed(0, "");
    look.normalLabel = true;
    look.chapter = episode->SCENE_NUMBER.CURRENT;
    look.prologue = type == kEPISODE::PROLOG;
  } else if (type == kEPISODE::CRITICAL) {
    themed(10008, "_critical");
  } else if (episode->SCENE_NUMBER.CURRENT == kDEVIATION) {
    themed(10006, "_deviation");
  } else if (episode->SCENE_NUMBER.CURRENT == kVIP_PARTY) {
    themed(10007, "_vip");
  } else if (type == kEPISODE::ENDING) {
    themed(10036, "_ending");
  }
  return look;
}

bool ShowsRewardBadge(const DirectionSEQData& episode) { return static_cast<kEPISODE>(episode.TYPE) == kEPISODE::MAIN; }

ProgressLook ProgressFor(const PlayerEpisodeData& progress, float baseWidth, int episodeCount,
                         const std::array<int, 3>& markAt) {
  ProgressLook look;
  for (std::size_t i = 0; i < markAt.size(); ++i) {
    const long long along = episodeCount > 0 ? static_cast<long long>(std::trunc(baseWidth * static_cast<float>(markAt[i]))) / episodeCount : 0;
    look.markX[i] = static_cast<float>(along) - baseWidth / 2;
  }
  for (const auto& [episode, cleared] : progress.CLEAR_CRITICAL) {
    if (look.marks.size() == markAt.size()) break;
    look.marks.push_back(cleared ? CriticalMark{true, "box_progress_white", "progress_complete"}
                                 : CriticalMark{false, "box_progress_grey", "progress_fail"});
  }
  if (episodeCount > 0) {
    const float share = std::clamp(static_cast<float>(progress.CLEAR_EPISODE_COUNT) / static_cast<float>(episodeCount), 0.f, 1.f);
    look.barWidth = static_cast<int>(baseWidth * share);
  }
  return look;
}

std::array<bool, 4> LitPortraits(const UserData* user) {
  std::array<bool, 4> lit{};
  if (!user) return lit;
  for (std::size_t i = 0; i < kPORTRAIT_CHARACTERS.size(); ++i)
    lit[i] = std::any_of(user->FAVOR_DATA.begin(), user->FAVOR_DATA.end(),
                         [&](const FavorData& f) { return f.CHAR_CODE == kPORTRAIT_CHARACTERS[i] && f.MIN > 0; });
  return lit;
}

bool ExploreFinished(const PlayerExploreData& explore, std::int64_t nowMs) {
  return explore.IS_EXPLORE && (explore.EXPLORE_REDT - nowMs) / 1000 <= 0;
}

std::vector<Reminder> RemindersOnFocusLost(const PlayerExploreData& explore, std::int64_t nowMs) {
  std::vector<Reminder> reminders;
  if (explore.EXPLORE_REDT >= nowMs)
    reminders.push_back({kLOCAL_PUSH::Explore, kREMINDER_TITLE, kREMINDER_EXPLORE,
                         static_cast<int>(std::min<std::int64_t>((explore.EXPLORE_REDT - nowMs) / 1000, kMAX_SECONDS))});
  reminders.push_back({kLOCAL_PUSH::Day3, kREMINDER_TITLE, kREMINDER_DAY3, kDAY3_SECONDS});
  return reminders;
}

bool StartsPrologue(const PlayerEpisodeData& progress, int followPrologueIndex) {
  return progress.ENDING_COUNT == 0 && progress.LAST_INDEX == followPrologueIndex &&
         progress.DIRECTION_INDEX == PlayerEpisodeData::kPROLOGUE;
}

}  // namespace lobby
