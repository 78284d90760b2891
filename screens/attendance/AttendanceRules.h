#pragma once
// Which attendance board is in force and which day the next daily reward is. The player's
// record starts on board 1000 with -1 boards completed, which makes the first hand-out start
// the first board on day 1.
#include <vector>

#include "data/TableData.h"
#include "data/UserData.h"

namespace attendance {

inline constexpr int kLAST_DAY = 7;

// The first board whose ACTIVE_COUNT is above `completeCount`, else the endless board
// (ACTIVE_COUNT 0); nothing when the table has neither.
const AttendanceData* LoadAttendanceData(const std::vector<AttendanceData>& boards, int completeCount);

struct HandOut {
  const AttendanceData* board = nullptr;  // nothing: no board is in force
  int day = 1;
  bool newBoard = false;  // the board shown must be rebuilt
};
// The next reward after the board `shown`: the next day of the same board, or day 1 of the
// board that follows a finished one (or of the board in force when the record names another).
HandOut NextHandOut(const std::vector<AttendanceData>& boards, const AttendanceData* shown, const LoginData& login);

const AttendanceReward* RewardOfDay(const AttendanceData& board, int day);

}  // namespace attendance
