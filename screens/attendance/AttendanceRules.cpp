#include "screens/attendance/AttendanceRules.h"

#include <algorithm>

namespace attendance {

const AttendanceData* LoadAttendanceData(const std::vector<AttendanceData>& boards, int completeCount) {
  const auto active = std::find_if(boards.begin(), boards.end(),
                                   [completeCount](const AttendanceData& b) { return b.ACTIVE_COUNT > completeCount; });
  if (active != boards.end()) return &*active;
  const auto endless = std::find_if(boards.begin(), boards.end(), [](const AttendanceData& b) { return b.ACTIVE_COUNT == 0; });
  return endless != boards.end() ? &*endless : nullptr;
}

HandOut NextHandOut(const std::vector<AttendanceData>& boards, const AttendanceData* shown, const LoginData& login) {
  const bool sameBoard = shown && login.ATTENDANCE_INDEX == shown->INDEX;
  if (sameBoard && login.LOGIN_COMPENSATION_DAY != kLAST_DAY) return {shown, login.LOGIN_COMPENSATION_DAY + 1, false};
  const int completed = sameBoard ? login.ATTENDANCE_COMPLETE_COUNT + 1 : login.ATTENDANCE_COMPLETE_COUNT;
  return {LoadAttendanceData(boards, completed), 1, true};
}

const AttendanceReward* RewardOfDay(const AttendanceData& board, int day) {
  const auto reward =
      std::find_if(board.REWARD.begin(), board.REWARD.end(), [day](const AttendanceReward& r) { return r.ORDER == day; });
  return reward != board.REWARD.end() ? &*reward : nullptr;
}

}  // namespace attendance
