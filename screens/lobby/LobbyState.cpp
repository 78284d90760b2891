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
  // Every recognised kind goes through this helper, so `changed` is set exactly when a caption and
  // both sprites are filled in.
  const auto themed = [&look](int caption, const std::string& suffix) {
    look.changed = true;
    look.captionText = caption;
    look.buttonSprite = "bt_main" + suffix;
    look.iconSprite = "icon_episode" + suffix;
  };
  // The order of the tests decides. Prologue, main and critical episodes are settled by type
  // whatever their scene number; the deviation and VIP scene numbers come next and win over the
  // ending type. An episode that matches nothing returns with `changed` false.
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

ProgressLook ProgressFor(const PlayerEpisodeData& progress, float baseWidth, int episodeCount) {
  ProgressLook look;
  for (const auto& [episode, cleared] : progress.CLEAR_CRITICAL) {
    // Stops at the three marks the bar has room for; further critical results are ignored.
    if (look.marks.size() == kCRITICAL_MARKS) break;
    look.marks.push_back(cleared ? CriticalMark{true, "box_progress_white", "progress_complete"}
                                 : CriticalMark{false, "box_progress_grey", "progress_fail"});
  }
  if (episodeCount > 0) {
    // With a base width of 400, 30 cleared episodes out of 120 give a share of 0.25 and a bar of
    // 100. The clamp keeps the bar within its base width when the cleared count exceeds the total.
    const float share = std::clamp(static_cast<float>(progress.CLEAR_EPISODE_COUNT) / static_cast<float>(episodeCount), 0.f, 1.f);
    look.barWidth = static_cast<int>(baseWidth * share);
  }
  return look;
}

std::array<float, kCRITICAL_MARKS> MarkPositions(float baseWidth, int episodeCount,
                                                 const std::array<int, kCRITICAL_MARKS>& markAt) {
  std::array<float, kCRITICAL_MARKS> x{};
  for (std::size_t i = 0; i < markAt.size(); ++i) {
    const long long along =
        episodeCount > 0 ? static_cast<long long>(std::trunc(baseWidth * static_cast<float>(markAt[i]))) / episodeCount : 0;
    x[i] = static_cast<float>(along) - baseWidth / 2;
  }
  return x;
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
  // Integer division drops the fraction, so the errand counts as finished once less than a full
  // second remains: 999 ms left gives 0, 1000 ms gives 1.
  return explore.IS_EXPLORE && (explore.EXPLORE_REDT - nowMs) / 1000 <= 0;
}

std::vector<Reminder> RemindersOnFocusLost(const PlayerExploreData& explore, std::int64_t nowMs) {
  std::vector<Reminder> reminders;
  // An end already past gets no explore reminder, while an end exactly now gets one of 0 seconds.
  // The limit is applied in 64 bits, before the cast to int.
  if (explore.EXPLORE_REDT >= nowMs)
    reminders.push_back({kLOCAL_PUSH::Explore, kREMINDER_TITLE, kREMINDER_EXPLORE,
                         static_cast<int>(std::min<std::int64_t>((explore.EXPLORE_REDT - nowMs) / 1000, kMAX_SECONDS))});
  reminders.push_back({kLOCAL_PUSH::Day3, kREMINDER_TITLE, kREMINDER_DAY3, kDAY3_SECONDS});
  return reminders;
}

bool StartsPrologue(const PlayerEpisodeData& progress, int followPrologueIndex) {
  // A prologue left half-way (the name given, a line saved) resumes at its line, as every other
  // episode does, instead of leaving the new player in a lobby with nothing yet to do.
  const bool halfPlayed = progress.LAST_INDEX > 0;
  return progress.ENDING_COUNT == 0 && (progress.LAST_INDEX == followPrologueIndex || halfPlayed) &&
         progress.DIRECTION_INDEX == PlayerEpisodeData::kPROLOGUE;
}

QuestLook QuestFor(const UserData& user, int goalIndex) {
  constexpr int kQUEST_GOAL = 8002, kQUEST_DONE = 8003;
  if (user.QUEST_CLEAR_COUNT > 0) return {};
  const PlayerEpisodeData& progress = user.PLAYER_EPISODE_DATA;
  // The goal is passed once the story has moved beyond it, or once it was read to its end when
  // nothing published follows it yet.
  const bool readGoalToEnd = progress.DIRECTION_INDEX == goalIndex && progress.LAST_INDEX == PlayerEpisodeData::kREAD_TO_END;
  const bool done = progress.ENDING_COUNT > 0 || goalIndex < progress.DIRECTION_INDEX || readGoalToEnd;
  return {true, done, done ? kQUEST_DONE : kQUEST_GOAL};
}

kMINIGAME_RUBIES MiniGameRubies(int storedRubies, int compensationCount) {
  // Tested first, so with nothing stored the compensation count does not matter.
  if (storedRubies == 0) return kMINIGAME_RUBIES::Nothing;
  return compensationCount != 0 ? kMINIGAME_RUBIES::Forget : kMINIGAME_RUBIES::Report;
}

DragOutcome DragStep(kMODE mode, float x, const PanelPositions& p) {
  // With the default positions the closet's drag range is 560 to 720: x = 600 still snaps back to
  // the closet, while x = 540 is held at 560 and snaps to the lobby. The comparisons are strict,
  // so exactly on a limit x stays, no direction is decided and the hint is None. That differs from
  // an empty hint, which names no arrow state at all.
  const float d = p.distance;
  DragOutcome out{x, std::nullopt, kHINT::None};
  switch (mode) {
    case kMODE::Closet:
      if (p.closetX - d < x && x < p.closetX) {
        out.direction = kDIRECTION::DirectionCloset;
        out.hint = kHINT::ClosetRight;
      } else if (x < p.closetX - d) {
        out = {p.closetX - d, kDIRECTION::DirectionLobby, kHINT::ClosetRight};
      } else if (x > p.closetX) {
        out = {p.closetX, std::nullopt, std::nullopt};  // nothing lies left of the closet
      }
      break;
    case kMODE::Hotel:
      if (p.hotelX < x && x < p.hotelX + d) {
        out.direction = kDIRECTION::DirectionHotel;
        out.hint = kHINT::HotelLeft;
      } else if (x > p.hotelX + d) {
        out = {p.hotelX + d, kDIRECTION::DirectionLobby, kHINT::HotelLeft};
      } else if (x < p.hotelX) {
        out = {p.hotelX, std::nullopt, std::nullopt};  // nothing lies right of the hotel
      }
      break;
    case kMODE::Lobby:
      // The lobby can move both ways from 0. With a distance of 160, x = -100 stays with the
      // lobby, and x = -200 is held at -160 and heads for the hotel.
      if (-d < x && x < 0) {
        out.direction = kDIRECTION::DirectionLobby;
        out.hint = kHINT::LobbyRight;
      } else if (0 < x && x < d) {
        out.direction = kDIRECTION::DirectionLobby;
        out.hint = kHINT::LobbyLeft;
      } else if (x < -d) {
        out = {-d, kDIRECTION::DirectionHotel, kHINT::LobbyRight};
      } else if (x > d) {
        out = {d, kDIRECTION::DirectionCloset, kHINT::LobbyLeft};
      }
      break;
  }
  return out;
}

SnapTarget SnapTargetFor(kMODE mode, const PanelPositions& p) {
  switch (mode) {
    case kMODE::Closet: return {p.closetX, p.closetBackgroundX, true};
    case kMODE::Hotel: return {p.hotelX, 0, true};
    case kMODE::Lobby: break;
  }
  // Reached only for the lobby, whose background comes to rest at the same x as the moving part.
  return {p.lobbyX, p.lobbyX, false};
}

// From 0 to 720 with dt 0.02 and speed 10, the fraction is 0.2: the first frame reaches 144, the
// second 259.2. The steps keep shrinking, so the caller needs a closeness threshold to end the
// snap. The clamp makes a long frame land on the target instead of overshooting it.
float SnapStep(float from, float to, float dt, float speed) { return from + (to - from) * std::clamp(dt * speed, 0.f, 1.f); }

BottomLook BottomFor(kMODE mode) {
  const BottomButton toCloset{true, "icon_closet", 208, kMODE::Closet};
  const BottomButton toLobby{true, "icon_lobby", 209, kMODE::Lobby};
  const BottomButton toHotel{true, "icon_hotel", 210, kMODE::Hotel};
  switch (mode) {
    // The empty button keeps `shown` false, since the closet has no neighbour on its left. The
    // dots run closet, lobby, hotel, with the current panel's dot on.
    case kMODE::Closet: return {{}, toLobby, {"nv_on", "nv_off", "nv_off"}};
    case kMODE::Hotel: return {toLobby, {}, {"nv_off", "nv_off", "nv_on"}};
    case kMODE::Lobby: break;
  }
  return {toCloset, toHotel, {"nv_off", "nv_on", "nv_off"}};
}

}  // namespace lobby
