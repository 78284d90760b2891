#pragma once
// One day of the attendance board: the day's item and quantity, the taken mark, and the stamp
// animation played when the day's reward is handed out. The seventh day has a larger look of
// its own. Pooled.
#include <boost/describe.hpp>
#include <functional>
#include <string_view>

#include "data/TableData.h"
#include "framework/SObject.h"
#include "ui/Animation.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIAttendanceSlot : public Farlane::SObject, public ui::AnimationListener {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Attendance/UIAttendanceSlot";
  static constexpr std::string_view kTAKE_CLIP = "take";
  static constexpr std::string_view kEND_EVENT = "__END_ANIMATION__";

  void UpdateUI(const AttendanceReward& rewardData, int compensationDay);
  // Days up to `compensationDay` are marked taken.
  void Reset(int compensationDay);
  // Plays the stamp; `ended` runs once it is over (at once when the template has no clip).
  void PlayTaking(std::function<void()> ended);
  void EndAnimation();
  void OnAnimationEvent(std::string_view name) override;
  void DisposeObject() override;
  using SObject::Show;

  const AttendanceReward& RewardData() const { return m_RewardData; }
  bool IsTaken() const { return m_RewardData.ORDER <= m_CompensationDay; }

  host::SceneObject* m_ObjectDay = nullptr;
  ui::Sprite* m_SpriteIcon = nullptr;
  ui::Label* m_LabelQTY = nullptr;
  ui::Label* m_LabelDay = nullptr;
  host::SceneObject* m_ObjectRewardTrue = nullptr;
  host::SceneObject* m_Object7Day = nullptr;
  ui::Sprite* m_Sprite7DayIcon = nullptr;
  ui::Label* m_Label7DayQTY = nullptr;
  ui::Label* m_Label7Day = nullptr;
  host::SceneObject* m_Object7DayRewardTrue = nullptr;
  ui::Animation* m_Animation = nullptr;
  int m_MaxSize = 80;
  int m_7DayMaxSize = 140;

  BOOST_DESCRIBE_CLASS(UIAttendanceSlot, (), (), (),
                       (m_ObjectDay, m_SpriteIcon, m_LabelQTY, m_LabelDay, m_ObjectRewardTrue, m_Object7Day, m_Sprite7DayIcon,
                        m_Label7DayQTY, m_Label7Day, m_Object7DayRewardTrue, m_Animation, m_MaxSize, m_7DayMaxSize))

 private:
  AttendanceReward m_RewardData;
  int m_CompensationDay = 0;
  std::function<void()> m_Ended;
};
