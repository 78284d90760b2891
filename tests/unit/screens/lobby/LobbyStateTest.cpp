// The lobby's rules worked out from documents and positions: the episode button's look, the
// reward badge, the story progress bar, the lit portraits, the explore mark, the reminders, the
// prologue, the beginner quest, the clicker's rubies, the drag between the panels and the
// bottom bar.
#include <gtest/gtest.h>

#include <limits>

#include "data/Enumerations.h"
#include "screens/lobby/LobbyState.h"

namespace {

using namespace lobby;

// Checks the lobby's rule functions one at a time: each test fills a document or picks positions
// by hand, calls a function from LobbyState.h and compares the plain value it returns. No scene,
// server or clock is started, and rules that depend on time get the present moment as an argument.
// Most tests walk a table of cases in which neighbouring rows differ in little, so a failing row
// points at the condition that moved. This helper serves the episode button's table: it sets the
// type and the scene number and gives each episode the same index.
DirectionSEQData Episode(kEPISODE type, int chapter) {
  DirectionSEQData e;
  e.INDEX = 1001;
  e.TYPE = static_cast<int>(type);
  e.SCENE_NUMBER.CURRENT = chapter;
  return e;
}

TEST(LobbyEpisodeButton, TheLookFollowsTheEpisodeTypeAndItsSceneNumber) {
  struct Case {
    kEPISODE type;
    int chapter;
    bool changed;
    bool normalLabel;
    int caption;
    const char* button;
    const char* icon;
    bool badge;
  };
  // Where changed is false the other columns hold the values of an untouched look: no caption,
  // empty sprite names. The prologue and a main episode share their sprites and differ in the
  // badge, which only the main row expects.
  const Case cases[] = {
      {kEPISODE::PROLOG, 0, true, true, 0, "bt_main", "icon_episode", false},
      {kEPISODE::MAIN, 3, true, true, 0, "bt_main", "icon_episode", true},
      {kEPISODE::CRITICAL, 3, true, false, 10008, "bt_main_critical", "icon_episode_critical", false},
      {kEPISODE::SPECIAL, kDEVIATION, true, false, 10006, "bt_main_deviation", "icon_episode_deviation", false},
      {kEPISODE::SPECIAL, kVIP_PARTY, true, false, 10007, "bt_main_vip", "icon_episode_vip", false},
      {kEPISODE::ENDING, 9, true, false, 10036, "bt_main_ending", "icon_episode_ending", false},
      // A scene number decides before the ending type does.
      {kEPISODE::ENDING, kVIP_PARTY, true, false, 10007, "bt_main_vip", "icon_episode_vip", false},
      // A special episode of another scene leaves the button as it was.
      {kEPISODE::SPECIAL, 150, false, false, 0, "", "", false},
      {kEPISODE::MEMORY, 4, false, false, 0, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " scene " << c.chapter);
    const DirectionSEQData episode = Episode(c.type, c.chapter);
    const EpisodeButtonLook look = EpisodeButtonFor(&episode);
    EXPECT_EQ(look.changed, c.changed);
    EXPECT_EQ(look.normalLabel, c.normalLabel);
    EXPECT_EQ(look.captionText, c.caption);
    EXPECT_EQ(look.buttonSprite, c.button);
    EXPECT_EQ(look.iconSprite, c.icon);
    // The chapter and the prologue flag are compared only where the normal label is used; for the
    // other looks this test leaves them open.
    if (c.normalLabel) {
      EXPECT_EQ(look.chapter, c.chapter);
      EXPECT_EQ(look.prologue, c.type == kEPISODE::PROLOG);
    }
    EXPECT_EQ(ShowsRewardBadge(episode), c.badge);
  }
  EXPECT_FALSE(EpisodeButtonFor(nullptr).changed) << "an episode the table lacks changes nothing";
}

TEST(LobbyProgress, MarksStandAtTheirEpisodeCountsAndTheBarFillsWithClearedEpisodes) {
  PlayerEpisodeData progress;
  progress.CLEAR_EPISODE_COUNT = 7;
  const ProgressLook look = ProgressFor(progress, 560, 20);
  const std::array<float, kCRITICAL_MARKS> markX = MarkPositions(560, 20, {5, 10, 15});
  // Marks are measured from the middle of the bar. 5 of 20 episodes is a quarter of 560, which is
  // 140, and taking off half the width, 280, gives -140. In the same way 10 gives 0 and 15 gives
  // 140.
  EXPECT_FLOAT_EQ(markX[0], -140);
  EXPECT_FLOAT_EQ(markX[1], 0);
  EXPECT_FLOAT_EQ(markX[2], 140);
  // 7 of 20 episodes on a bar 560 wide: 560 * 7 / 20 = 196.
  EXPECT_EQ(look.barWidth, 196);
  // The marks list holds results of critical episodes, not places on the bar, so it is empty while
  // CLEAR_CRITICAL is.
  EXPECT_TRUE(look.marks.empty());

  // The mark's place is cut to whole units before the division.
  EXPECT_FLOAT_EQ(MarkPositions(101, 3, {1, 2, 3})[0], 33 - 50.5f);
}

TEST(LobbyProgress, CriticalResultsFillTheMarksInTheirOrderAndStopAtThree) {
  PlayerEpisodeData progress;
  // The keys go in out of numeric order on purpose of the check: 1309 comes before 1105, so the
  // uncleared result must land in the first mark. Sorting by key would put the cleared 1105 there
  // and fail. 1502 is the fourth entry and gets no mark.
  progress.CLEAR_CRITICAL.insert_or_assign(1309, false);
  progress.CLEAR_CRITICAL.insert_or_assign(1105, true);
  progress.CLEAR_CRITICAL.insert_or_assign(1407, true);
  progress.CLEAR_CRITICAL.insert_or_assign(1502, false);
  const ProgressLook look = ProgressFor(progress, 560, 20);
  // This stops the test on a wrong size, since the lines below index up to the third mark.
  ASSERT_EQ(look.marks.size(), 3u);
  EXPECT_FALSE(look.marks[0].cleared);
  EXPECT_EQ(look.marks[0].background, "box_progress_grey");
  EXPECT_EQ(look.marks[0].mark, "progress_fail");
  EXPECT_TRUE(look.marks[1].cleared);
  EXPECT_EQ(look.marks[1].background, "box_progress_white");
  EXPECT_EQ(look.marks[1].mark, "progress_complete");
  EXPECT_TRUE(look.marks[2].cleared);
}

TEST(LobbyProgress, ATableWithoutAnEpisodeCountOrWithTooManyClearedEpisodesStaysInTheBar) {
  PlayerEpisodeData progress;
  progress.CLEAR_EPISODE_COUNT = 7;
  // An episode count of zero must not be divided by: the bar stays empty, and below a mark falls
  // to the left end, 0 - 280 = -280.
  const ProgressLook none = ProgressFor(progress, 560, 0);
  EXPECT_EQ(none.barWidth, 0);
  EXPECT_FLOAT_EQ(MarkPositions(560, 0, {5, 10, 15})[1], -280);
  // Unlimited, 45 of 20 would give 560 * 45 / 20 = 1260, so the width is held at the full 560. The
  // negative count further down would give -84 and is held at 0.
  progress.CLEAR_EPISODE_COUNT = 45;
  EXPECT_EQ(ProgressFor(progress, 560, 20).barWidth, 560);
  progress.CLEAR_EPISODE_COUNT = -3;
  EXPECT_EQ(ProgressFor(progress, 560, 20).barWidth, 0);
}

TEST(LobbyPortraits, APortraitIsLitOnceItsCharacterHasFavorAndOnlyFromTheCurrentDocument) {
  EXPECT_EQ(LitPortraits(nullptr), (std::array<bool, 4>{})) << "nobody signed in";
  UserData user;
  // The four results stand for characters 2 to 5 in that order. Character 2 has favor 10 and 5 has
  // 3, so both are lit; 3 has no entry and 4 has favor 0, so both stay dark; 9 has no portrait and
  // must not disturb the others.
  user.FAVOR_DATA = {{2, 10}, {4, 0}, {5, 3}, {9, 50}};
  EXPECT_EQ(LitPortraits(&user), (std::array<bool, 4>{true, false, false, true}));
  // Another account signs in: nothing of the first one stays lit.
  const UserData other;
  EXPECT_EQ(LitPortraits(&other), (std::array<bool, 4>{}));
}

TEST(LobbyExplore, TheMarkShowsWhenAStartedErrandHasEnded) {
  struct Case {
    bool started;
    std::int64_t endsIn;  // ms from now
    bool finished;
  };
  const Case cases[] = {{true, -1, true},    {true, 0, true},      {true, 999, true},
                        {true, 1000, false}, {true, 90000, false}, {false, -5000, false}};
  constexpr std::int64_t now = 1'700'000'000'000;
  for (const Case& c : cases) {
    PlayerExploreData explore;
    explore.IS_EXPLORE = c.started;
    explore.EXPLORE_REDT = now + c.endsIn;
    EXPECT_EQ(ExploreFinished(explore, now), c.finished) << "started " << c.started << " ends in " << c.endsIn;
  }
}

TEST(LobbyReminders, FocusLossSchedulesTheExploreEndAndTheThreeDayReminder) {
  constexpr std::int64_t now = 1'700'000'000'000;
  PlayerExploreData explore;
  explore.IS_EXPLORE = true;
  // The end is stored in milliseconds and the reminder counts seconds, so 90'000 ms ahead becomes
  // 90.
  explore.EXPLORE_REDT = now + 90'000;
  std::vector<Reminder> r = RemindersOnFocusLost(explore, now);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].id, kLOCAL_PUSH::Explore);
  EXPECT_EQ(r[0].seconds, 90);
  EXPECT_EQ(r[0].titleText, 19999);
  EXPECT_EQ(r[0].bodyText, 20000);
  EXPECT_EQ(r[1].id, kLOCAL_PUSH::Day3);
  // Three days in seconds: 3 * 24 * 3600 = 259200.
  EXPECT_EQ(r[1].seconds, 259200);
  EXPECT_EQ(r[1].bodyText, 20001);

  explore.EXPLORE_REDT = now + 90'999;  // whole seconds, cut
  EXPECT_EQ(RemindersOnFocusLost(explore, now)[0].seconds, 90);
  // An end that has passed gets no reminder of its own, so the three-day one moves up to the first
  // place in the list.
  explore.EXPLORE_REDT = now - 1;
  r = RemindersOnFocusLost(explore, now);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].id, kLOCAL_PUSH::Day3);
  // The distance to this end is about 9.2e15 seconds, far above what an int holds, so the result
  // is held at the largest int.
  explore.EXPLORE_REDT = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(RemindersOnFocusLost(explore, now)[0].seconds, std::numeric_limits<int>::max()) << "a far end does not wrap";
}

TEST(LobbyPrologue, ANewPlayerAtThePrologueOrHalfWayThroughItGoesStraightIntoIt) {
  struct Case {
    int endings;
    int lastIndex;
    int follow;
    int direction;
    bool starts;
  };
  // A saved line means the prologue was left half-way: it resumes there.
  const Case cases[] = {{0, 0, 0, 1000, true},   {0, 1012, 1012, 1000, true}, {0, 1012, 0, 1000, true},
                        {0, 1, 0, 1000, true},   {0, 0, 12, 1000, false},     {1, 0, 0, 1000, false},
                        {1, 14, 0, 1000, false}, {0, 0, 0, 1001, false},      {0, 14, 0, 1001, false}};
  for (const Case& c : cases) {
    PlayerEpisodeData p;
    p.ENDING_COUNT = c.endings;
    p.LAST_INDEX = c.lastIndex;
    p.DIRECTION_INDEX = c.direction;
    EXPECT_EQ(StartsPrologue(p, c.follow), c.starts)
        << c.endings << " endings, last " << c.lastIndex << ", follow " << c.follow << ", episode " << c.direction;
  }
}

TEST(LobbyQuest, TheQuestAsksToPassOneEpisodeAndGoesOnceItsRewardWasTaken) {
  struct Case {
    const char* what;
    int clearCount, endings, index;
    bool shown, done;
    int text;
    int lastIndex = 0;
  };
  const Case cases[] = {
      {"at the goal episode", 0, 0, 1005, true, false, 8002},
      {"half-way through it", 0, 0, 1005, true, false, 8002, 12},
      {"one step past it", 0, 0, 1006, true, true, 8003},
      {"the goal read to its end, nothing published after it", 0, 0, 1005, true, true, 8003, PlayerEpisodeData::kREAD_TO_END},
      {"an episode before the goal read to its end", 0, 0, 1004, true, false, 8002, PlayerEpisodeData::kREAD_TO_END},
      {"an ending counts as done", 0, 1, 1000, true, true, 8003},
      {"reward taken", 1, 0, 1006, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserData user;
    user.QUEST_CLEAR_COUNT = c.clearCount;
    user.PLAYER_EPISODE_DATA.ENDING_COUNT = c.endings;
    user.PLAYER_EPISODE_DATA.DIRECTION_INDEX = c.index;
    user.PLAYER_EPISODE_DATA.LAST_INDEX = c.lastIndex;
    const QuestLook look = QuestFor(user, 1005);
    EXPECT_EQ(look.shown, c.shown);
    EXPECT_EQ(look.done, c.done);
    EXPECT_EQ(look.text, c.text);
  }
}

TEST(LobbyMiniGame, StoredRubiesAreReportedUnlessTheServerCountedThemAlready) {
  // The first argument is the stored amount. With nothing stored the second argument makes no
  // difference; with 12 stored it decides between reporting and forgetting them.
  EXPECT_EQ(MiniGameRubies(0, 0), kMINIGAME_RUBIES::Nothing);
  EXPECT_EQ(MiniGameRubies(0, 3), kMINIGAME_RUBIES::Nothing);
  EXPECT_EQ(MiniGameRubies(12, 0), kMINIGAME_RUBIES::Report);
  EXPECT_EQ(MiniGameRubies(12, 1), kMINIGAME_RUBIES::Forget);
}

TEST(LobbyDrag, EachStepDecidesTheHoldTheSnapTargetAndTheArrow) {
  const PanelPositions p;  // closet at 720, hotel at -720, distance 160
  using D = kDIRECTION;
  using H = kHINT;
  // An empty hint is not the same as H::None: the first means the step gives no hint at all, the
  // second is a value of its own. The comparisons below tell the two apart.
  struct Case {
    kMODE mode;
    float x;
    float heldAt;
    std::optional<D> direction;
    std::optional<H> hint;
  };
  // A drag is held at 160 from the panel it began on: -300 in the lobby stops at -160, 500 from
  // the closet at 720 - 160 = 560, and -400 from the hotel at -720 + 160 = -560. Passing that
  // distance also turns the target to the neighbour, which is the hotel for negative x in the
  // lobby and the closet for positive.
  const Case cases[] = {
      {kMODE::Lobby, -80, -80, D::DirectionLobby, H::LobbyRight},
      {kMODE::Lobby, 80, 80, D::DirectionLobby, H::LobbyLeft},
      {kMODE::Lobby, -300, -160, D::DirectionHotel, H::LobbyRight},
      {kMODE::Lobby, 300, 160, D::DirectionCloset, H::LobbyLeft},
      {kMODE::Lobby, 0, 0, std::nullopt, H::None},
      {kMODE::Lobby, 160, 160, std::nullopt, H::None},  // exactly at the distance: no row applies
      {kMODE::Closet, 700, 700, D::DirectionCloset, H::ClosetRight},
      {kMODE::Closet, 500, 560, D::DirectionLobby, H::ClosetRight},
      {kMODE::Closet, 760, 720, std::nullopt, std::nullopt},  // nothing left of the closet
      {kMODE::Closet, 720, 720, std::nullopt, H::None},
      {kMODE::Hotel, -700, -700, D::DirectionHotel, H::HotelLeft},
      {kMODE::Hotel, -400, -560, D::DirectionLobby, H::HotelLeft},
      {kMODE::Hotel, -760, -720, std::nullopt, std::nullopt},  // nothing right of the hotel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " x " << c.x);
    const DragOutcome out = DragStep(c.mode, c.x, p);
    EXPECT_FLOAT_EQ(out.x, c.heldAt);
    EXPECT_EQ(out.direction, c.direction);
    EXPECT_EQ(out.hint, c.hint);
  }
}

TEST(LobbyDrag, TheSnapBlendsTowardsItsTargetByFrameTimeAndSpeed) {
  // The blend is frame time times speed, kept between 0 and 1. 0.05 * 10 = 0.5 goes half the way
  // from 100 to 0; 0.5 * 10 = 5 is cut to 1 and lands on the target; a negative time is cut to 0
  // and does not move.
  EXPECT_FLOAT_EQ(SnapStep(100, 0, 0.05f, 10), 50);
  EXPECT_FLOAT_EQ(SnapStep(100, 0, 0.5f, 10), 0) << "never past the target";
  EXPECT_FLOAT_EQ(SnapStep(100, 0, -1, 10), 100);
  // The values differ from one another so that a mixed-up field shows: 90 must come back as the
  // closet's background position and -720 as the hotel's x.
  const PanelPositions p{0, 720, 90, -720, 160};
  EXPECT_FLOAT_EQ(SnapTargetFor(kMODE::Closet, p).backgroundX, 90);
  EXPECT_FLOAT_EQ(SnapTargetFor(kMODE::Hotel, p).x, -720);
  EXPECT_FALSE(SnapTargetFor(kMODE::Lobby, p).exactAtEnd);
}

TEST(LobbyBottomBar, EachPanelShowsItsNeighboursAndItsPageDot) {
  const BottomLook closet = BottomFor(kMODE::Closet), lobby = BottomFor(kMODE::Lobby), hotel = BottomFor(kMODE::Hotel);
  // The panels stand in the order closet, lobby, hotel, so the closet has no left neighbour and
  // the hotel no right one. The dots follow the same order, with one lit for the panel in view.
  EXPECT_FALSE(closet.left.shown);
  EXPECT_EQ(closet.right.sprite, "icon_lobby");
  EXPECT_EQ(closet.right.text, 209);
  EXPECT_EQ(closet.dots, (std::array<std::string, 3>{"nv_on", "nv_off", "nv_off"}));
  EXPECT_EQ(lobby.left.sprite, "icon_closet");
  EXPECT_EQ(lobby.left.text, 208);
  EXPECT_EQ(lobby.left.target, kMODE::Closet);
  EXPECT_EQ(lobby.right.sprite, "icon_hotel");
  EXPECT_EQ(lobby.right.text, 210);
  EXPECT_EQ(lobby.right.target, kMODE::Hotel);
  EXPECT_EQ(lobby.dots, (std::array<std::string, 3>{"nv_off", "nv_on", "nv_off"}));
  EXPECT_EQ(hotel.left.target, kMODE::Lobby);
  EXPECT_FALSE(hotel.right.shown);
  EXPECT_EQ(hotel.dots, (std::array<std::string, 3>{"nv_off", "nv_off", "nv_on"}));
}

}  // namespace
