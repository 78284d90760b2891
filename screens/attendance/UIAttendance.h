#pragma once
// The attendance board: seven daily rewards. Once a day the lobby has it hand out the next
// day's reward: the day's stamp plays, the reward is requested, the item pop-up shows it. The
// seventh day finishes the board and the next hand-out starts the following board. With its
// do-not-open box ticked it stays hidden when pushed until the lobby shows it. It stays on the
// layer stack, shown or hidden, once pushed.
#include <boost/describe.hpp>
#include <optional>
#include <vector>

#include "data/TableData.h"
#include "data/UserData.h"
#include "framework/SLayer.h"
#include "host/Routine.h"

namespace ui {
class Label;
class Sprite;
class Toggle;
}  // namespace ui
class UIAttendanceSlot;

class UIAttendance : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Attendance/UIAttendance";

  enum class kNOTIFY { Reward = 0, RewardSuccess = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Reward, RewardSuccess)
  // The stored setting's key: 1 = do not open by itself.
  enum class kOPEN { OPEN = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kOPEN, OPEN)

  // Pushes the board unless it is on the stack; true when it is there.
  static bool Push();

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override;
  void DisposeObject() override;

  void OnClickNotOpen();
  void OnClickClose() { OnEscapeEvent(); }

  const ::AttendanceData* Board() const { return m_AttendanceData ? &*m_AttendanceData : nullptr; }
  const std::vector<UIAttendanceSlot*>& Slots() const { return m_ListAttendanceSlot; }
  bool IsReward() const { return m_IsReward; }
  bool IsNotOpen() const { return m_IsNotOpen; }

  std::vector<host::SceneObject*> m_ArrayRewardSlotPos;
  host::SceneObject* m_ObjectDeco = nullptr;
  ui::Sprite* m_SpriteDeco = nullptr;
  ui::Label* m_LabelDeco = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  ui::Toggle* m_NotOpenToggle = nullptr;

  BOOST_DESCRIBE_CLASS(UIAttendance, (), (OnClickNotOpen, OnClickClose), (),
                       (m_ArrayRewardSlotPos, m_ObjectDeco, m_SpriteDeco, m_LabelDeco, m_LabelTitle, m_NotOpenToggle))

 private:
  void BuildBoard(const ::AttendanceData* board, int compensationDay);
  void ReturnSlots();
  void Reward();
  host::Routine HandOut(UIAttendanceSlot* slot, AttendanceReward reward, int day);

  std::optional<::AttendanceData> m_AttendanceData;
  std::vector<UIAttendanceSlot*> m_ListAttendanceSlot;
  std::vector<::AttendanceData> m_ListAttendanceData;
  LoginData m_LoginData;
  bool m_IsNotOpen = false;
  bool m_IsReward = false;
};
