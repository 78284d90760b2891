#pragma once
// What the lobby shows and does, worked out from the player's document, the tables and the
// panel positions alone, so each rule can be checked without a screen: the episode button's
// look, the reward badge, the story progress bar, the lit portraits, the explore mark, the
// reminders to schedule, the beginner quest, the mini-game rubies, the bottom bar and the drag
// between the three panels.
#include <array>
#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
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
inline constexpr std::size_t kCRITICAL_MARKS = 3;
struct ProgressLook {
  int barWidth = 0;
  std::vector<CriticalMark> marks;  // the critical results in their order, at most three
};
// `episodeCount` is the number of episodes of the whole story. A story table without a count
// draws an empty bar.
ProgressLook ProgressFor(const PlayerEpisodeData& progress, float baseWidth, int episodeCount);
// Where the three marks stand, from the bar's centre: `markAt` are the episode counts they
// stand at.
std::array<float, kCRITICAL_MARKS> MarkPositions(float baseWidth, int episodeCount,
                                                 const std::array<int, kCRITICAL_MARKS>& markAt);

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

// A new player who has not yet played the prologue's second half, or has left it half-way, goes
// straight into it.
bool StartsPrologue(const PlayerEpisodeData& progress, int followPrologueIndex);

// The beginner quest: play past one episode of the story.
struct QuestLook {
  bool shown = false;  // hidden once its reward was taken
  bool done = false;
  int text = 0;  // server text: the goal or "done"
};
// `goalIndex` is the episode the quest asks the player to pass (a value of the table).
QuestLook QuestFor(const UserData& user, int goalIndex);

// Rubies the lobby's clicker earned but did not report yet.
enum class kMINIGAME_RUBIES { Nothing, Forget, Report };
// `compensationCount` is the user data's count of mini-game rewards already handed out: the
// stored rubies were then counted by the server already and are dropped.
kMINIGAME_RUBIES MiniGameRubies(int storedRubies, int compensationCount);

// The three panels side by side: the closet on the left, the lobby in the middle, the hotel on
// the right.
enum class kMODE { Closet = 0, Lobby = 1, Hotel = 2 };
BOOST_DESCRIBE_ENUM(kMODE, Closet, Lobby, Hotel)
// The panel a drag will snap to when it ends.
enum class kDIRECTION { None = 0, DirectionCloset = 1, DirectionHotel = 2, DirectionLobby = 3 };
BOOST_DESCRIBE_ENUM(kDIRECTION, None, DirectionCloset, DirectionHotel, DirectionLobby)
// The arrow hint shown while dragging, in the order of the arrow layer's notifications.
enum class kHINT { LobbyLeft = 0, LobbyRight = 1, ClosetRight = 2, HotelLeft = 3, None = 4 };

// Where the moving part of the lobby stands for each panel (the lobby's own position counts as
// 0), and how far a drag must go to change panels.
struct PanelPositions {
  float lobbyX = 0;
  float closetX = 720;
  float closetBackgroundX = 0;
  float hotelX = -720;
  float distance = 160;
};

struct DragOutcome {
  float x = 0;                          // where the panel stands after the step
  std::optional<kDIRECTION> direction;  // the new snap target, if the step decides one
  std::optional<kHINT> hint;            // the arrow to show, if any
};
// One drag step has moved the panel to `x` while `mode` shows.
DragOutcome DragStep(kMODE mode, float x, const PanelPositions& positions);

// The snap target of a panel: the moving part and the background.
struct SnapTarget {
  float x = 0;
  float backgroundX = 0;
  bool exactAtEnd = true;  // the closet and the hotel land exactly, the lobby by one last step
};
SnapTarget SnapTargetFor(kMODE mode, const PanelPositions& positions);
// One frame of the snap: the fraction clamp(dt * speed, 0, 1) of the remaining way.
float SnapStep(float from, float to, float dt, float speed);
inline constexpr float kSNAP_CLOSE_ENOUGH = 0.3f;

// The bottom bar under the panels: a button to each neighbour and three page dots.
struct BottomButton {
  bool shown = false;
  std::string sprite;
  int text = 0;  // server text
  kMODE target = kMODE::Lobby;
};
struct BottomLook {
  BottomButton left, right;
  std::array<std::string, 3> dots;
};
BottomLook BottomFor(kMODE mode);

}  // namespace lobby
