// The attendance board: which board and day the next reward is (the player's record starts
// on board 1000 with -1 boards done), the day's stamp, request and item pop-up in that order,
// the seventh day leading to the next board, the do-not-open box, and a refused daily update
// that leaves the board closable. The day changes on the server's clock in the player's time
// zone, which the server marks in the document at sign-in; the board follows that mark.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "framework/PreferenceManager.h"
#include "screens/attendance/AttendanceRules.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/attendance/UIAttendanceSlot.h"
#include "screens/common/UIItemPopUp.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/Toggle.h"
#include "unit/screens/mail/MailFixture.h"

namespace {

AttendanceData Board(int index, int activeCount) {
  AttendanceData board;
  board.INDEX = index;
  board.ACTIVE_COUNT = activeCount;
  for (int day = 1; day <= 7; ++day) board.REWARD.push_back({day, 305, day * 10});
  return board;
}

TEST(AttendanceRules, TheNextRewardIsTheNextDayOrTheFirstDayOfTheBoardThatFollows) {
  const std::vector<AttendanceData> boards{Board(1000, 1), Board(1001, 2), Board(1002, 0)};
  struct Case {
    const char* name;
    int shownBoard;  // 0: none shown yet
    LoginData login;
    int board, day;
    bool newBoard;
  };
  const Case cases[] = {
      {"a new player starts the first board as shown", 1000, {1000, -1, 1, 0, 0}, 1000, 1, false},
      {"the next day of the same board", 1000, {1000, 0, 1, 3, 3}, 1000, 4, false},
      {"a finished board leads to the next", 1000, {1000, 0, 1, 7, 7}, 1001, 1, true},
      {"the last counted board leads to the endless one", 1001, {1001, 1, 1, 7, 14}, 1002, 1, true},
      {"the endless board follows itself", 1002, {1002, 5, 1, 7, 40}, 1002, 1, true},
      {"a record of another board starts the board in force", 1001, {1000, 1, 1, 4, 11}, 1001, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AttendanceData* shown = attendance::LoadAttendanceData(boards, c.login.ATTENDANCE_COMPLETE_COUNT);
    if (c.shownBoard != 0) {
      for (const AttendanceData& b : boards)
        if (b.INDEX == c.shownBoard) shown = &b;
    }
    const attendance::HandOut next = attendance::NextHandOut(boards, shown, c.login);
    ASSERT_NE(next.board, nullptr);
    EXPECT_EQ(next.board->INDEX, c.board);
    EXPECT_EQ(next.day, c.day);
    EXPECT_EQ(next.newBoard, c.newBoard);
  }
  EXPECT_EQ(attendance::LoadAttendanceData({Board(1000, 1)}, 3), nullptr) << "no board in force";
}

TEST(AttendanceRules, ThePlayersFirstRecordKeepsItsStartingValues) {
  const LoginData fresh;
  EXPECT_EQ(fresh.ATTENDANCE_INDEX, 1000);
  EXPECT_EQ(fresh.ATTENDANCE_COMPLETE_COUNT, -1);
  EXPECT_EQ(fresh.LOGIN_COMPENSATION_DT, 1);
}

class Attendance : public mailtest::MailFixture {
 protected:
  Attendance() {
    std::string boards = "[";
    for (int index : {1000, 1001}) {
      boards += fmt::format(R"({}{{"INDEX": {}, "TITLE_STRING": 13001, "ACTIVE": 1, "ACTIVE_COUNT": {}, "REWARD": [)",
                            index == 1000 ? "" : ",", index, index - 999);
      for (int day = 1; day <= 7; ++day)
        boards += fmt::format(R"({}{{"ORDER": {}, "ITEM_CODE": 305, "QTY": {}}})", day == 1 ? "" : ",", day,
                              index == 1000 ? day * 10 : day * 100);
      boards += "]}";
    }
    PutTable("ATTENDANCE", boards + "]");
    data().Initialization();
  }

  UIAttendance* Push(std::string_view login) {
    Start(fmt::format(R"({{"ITEM_DATA": {{"305": 5}}, "LOGIN_DATA": {}}})", login));
    EXPECT_TRUE(UIAttendance::Push());
    return game().GetObject<UIAttendance>();
  }

  // The daily updates sent (the side reports of the advertising id and push token aside).
  std::vector<boost::json::object> DailyUpdates() const {
    std::vector<boost::json::object> daily;
    for (const boost::json::object& p : Packets())
      if (p.contains("LOGIN_DATA")) daily.push_back(p);
    return daily;
  }

  // The stamp plays out, the update is answered, the item pop-up shows.
  void PlayHandOut() {
    for (int i = 0; i < 120 && !game().HasKey<UIItemPopUp>(); ++i) Frames(1);
  }
};

TEST_F(Attendance, AHandOutStampsTheDayThenTakesItThenShowsTheItem) {
  UIAttendance* board = Push(R"({"ATTENDANCE_INDEX": 1000, "ATTENDANCE_COMPLETE_COUNT": 0, "LOGIN_COMPENSATION_DT": 1,
                                 "LOGIN_COMPENSATION_DAY": 2, "LOGIN_COMPENSATION_COUNT": 2})");
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->Slots().size(), 7u);
  EXPECT_TRUE(board->Slots()[1]->IsTaken());
  EXPECT_FALSE(board->Slots()[2]->IsTaken());
  game().Notify<UIAttendance>(UIAttendance::kNOTIFY::Reward);
  EXPECT_TRUE(board->IsReward());
  EXPECT_TRUE(board->Slots()[2]->IsTaken()) << "the third day is stamped";
  EXPECT_TRUE(Packets().empty()) << "nothing is asked before the stamp has played";
  board->OnEscapeEvent();
  EXPECT_TRUE(board->sceneObject().activeSelf()) << "the board stays while the day is handed out";

  PlayHandOut();
  ASSERT_EQ(DailyUpdates().size(), 1u);
  const boost::json::object login = DailyUpdates()[0].at("LOGIN_DATA").as_object();
  EXPECT_EQ(login.at("LOGIN_COMPENSATION_DAY"), 3);
  EXPECT_EQ(login.at("ATTENDANCE_INDEX"), 1000);
  EXPECT_FALSE(login.contains("ATTENDANCE_COMPLETE_COUNT"));
  EXPECT_EQ(DailyUpdates()[0].at("ITEM_DATA"), boost::json::parse(R"({"305": 35})"));
  UIItemPopUp* popUp = game().GetObject<UIItemPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->m_LabelQTY->text(), "+30");
  popUp->OnClickConfirm();
  Frames();
  EXPECT_FALSE(board->IsReward());
  board->OnEscapeEvent();
  EXPECT_FALSE(board->sceneObject().activeSelf());
}

TEST_F(Attendance, TheSeventhDayLeadsToTheNextBoardFromItsFirstDay) {
  UIAttendance* board = Push(R"({"ATTENDANCE_INDEX": 1000, "ATTENDANCE_COMPLETE_COUNT": 0, "LOGIN_COMPENSATION_DT": 1,
                                 "LOGIN_COMPENSATION_DAY": 7, "LOGIN_COMPENSATION_COUNT": 7})");
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->Board(), nullptr);
  EXPECT_EQ(board->Board()->INDEX, 1000);
  EXPECT_TRUE(board->Slots()[6]->m_Object7Day->activeSelf());
  EXPECT_FALSE(board->Slots()[6]->m_ObjectDay->activeSelf());
  game().Notify<UIAttendance>(UIAttendance::kNOTIFY::Reward);
  EXPECT_EQ(board->Board()->INDEX, 1001);
  ASSERT_EQ(board->Slots().size(), 7u);
  EXPECT_TRUE(board->Slots()[0]->IsTaken());
  EXPECT_FALSE(board->Slots()[1]->IsTaken());
  PlayHandOut();
  ASSERT_EQ(DailyUpdates().size(), 1u);
  const boost::json::object login = DailyUpdates()[0].at("LOGIN_DATA").as_object();
  EXPECT_EQ(login.at("ATTENDANCE_INDEX"), 1001);
  EXPECT_EQ(login.at("LOGIN_COMPENSATION_DAY"), 1);
  EXPECT_EQ(login.at("ATTENDANCE_COMPLETE_COUNT"), 1);
  EXPECT_EQ(DailyUpdates()[0].at("ITEM_DATA"), boost::json::parse(R"({"305": 105})"));
}

TEST_F(Attendance, ARefusedDailyUpdateLeavesTheBoardAsItWasAndClosable) {
  UIAttendance* board = Push(R"({"ATTENDANCE_INDEX": 1000, "ATTENDANCE_COMPLETE_COUNT": 0, "LOGIN_COMPENSATION_DT": 1,
                                 "LOGIN_COMPENSATION_DAY": 2, "LOGIN_COMPENSATION_COUNT": 2})");
  ASSERT_NE(board, nullptr);
  RefuseUpdates();
  game().Notify<UIAttendance>(UIAttendance::kNOTIFY::Reward);
  for (int i = 0; i < 120 && board->IsReward(); ++i) Frames(1);
  EXPECT_FALSE(board->IsReward());
  EXPECT_EQ(game().GetObject<UIItemPopUp>(), nullptr);
  EXPECT_FALSE(board->Slots()[2]->IsTaken());
  EXPECT_EQ(data().GetItemCount(305), 5);
  board->OnEscapeEvent();
  EXPECT_FALSE(board->sceneObject().activeSelf());
}

TEST_F(Attendance, TheDoNotOpenBoxIsStoredOnCloseAndKeepsTheBoardHiddenWhenPushed) {
  UIAttendance* board = Push(R"({"LOGIN_COMPENSATION_DT": 0})");
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->sceneObject().activeSelf());
  board->OnClickNotOpen();
  EXPECT_TRUE(board->m_NotOpenToggle->value());
  board->OnEscapeEvent();
  EXPECT_EQ(Farlane::PreferenceManager::Instance().LoadInt(UIAttendance::kOPEN::OPEN), 1);
  game().Pop<UIAttendance>();
  Frames(1);
  ASSERT_TRUE(UIAttendance::Push());
  board = game().GetObject<UIAttendance>();
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->sceneObject().activeSelf());
  EXPECT_TRUE(board->IsNotOpen());
}

}  // namespace
