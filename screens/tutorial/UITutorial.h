#pragma once
// The tutorial overlay: it dims the screen, lifts the widget a step points at above the dim, and
// shows a talk box, a pointing hand and a picture per step. A touch of the dim moves on; a step
// that waits for an action moves on only when the lifted widget's own screen reports it
// (`FinishEvent`). The last step, or the skip button, records the tutorial on the server; the
// overlay stays on its step until the server has it. While up it holds the lock of the screen
// it explains, taken once and given back once.
#include <boost/describe.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "framework/SLayer.h"
#include "host/Math.h"
#include "host/Routine.h"

namespace ui {
class Label;
class Sprite;
class TouchArea;
}  // namespace ui
namespace host {
class SceneObject;
}

class UITutorial : public Farlane::SLayer {
 public:
  enum class kNOTIFY { FinishEvent = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, FinishEvent)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void DisposeObject() override;
  // The back key stays with the tutorial: nothing below it may act.
  void OnEscapeEvent() override {}

  // Takes the kind's steps, locks its screen and shows the current step.
  void UpdateUI(kTUTORIAL type, std::vector<TutorialData> steps);
  // Touch handlers named by the template.
  void OnClickScreen();
  void OnClickSkip();

  kTUTORIAL Type() const { return m_Type; }
  std::size_t Index() const { return m_Index; }
  const host::SceneObject* TargetObject() const { return m_TargetObject; }

  // Template fields.
  host::SceneObject* m_TalkBox = nullptr;
  ui::Label* m_LabelTalkBox = nullptr;
  host::SceneObject* m_Mouse = nullptr;
  ui::Sprite* m_SpriteMouse = nullptr;
  ui::TouchArea* m_BoxCollider = nullptr;       // over the lifted widget: a touch moves on
  ui::TouchArea* m_BoxColliderFixed = nullptr;  // under it: keeps touches off the screen below
  ui::Sprite* m_SpriteImage = nullptr;
  host::SceneObject* m_ObjectSkip = nullptr;
  host::SceneObject* m_ObjectLift = nullptr;  // where a lifted widget draws, between the two areas
  ui::Sprite* m_SpriteSpot = nullptr;         // the light behind the lifted widget
  float m_SpotMargin = 36;

  BOOST_DESCRIBE_CLASS(UITutorial, (), (OnClickScreen, OnClickSkip), (),
                       (m_TalkBox, m_LabelTalkBox, m_Mouse, m_SpriteMouse, m_BoxCollider, m_BoxColliderFixed, m_SpriteImage,
                        m_ObjectSkip, m_ObjectLift, m_SpriteSpot, m_SpotMargin))

 private:
  // `screenJustOpened`: the step's screen came up with this step and is filled after it.
  void ShowStep(std::size_t index, bool screenJustOpened = false);
  void ShowTalkBox(const TutorialData& step);
  void ShowTarget(const TutorialData& step);
  host::Routine ShowTargetWhenSettled(std::size_t index);
  void ShowHand(const TutorialData& step);
  void ShowImage(const TutorialData& step);
  const TutorialData* CurrentStep() const;
  bool WaitsForAction(const TutorialData& step) const;
  host::SceneObject* FindTarget(host::Vec2 design) const;
  void Lift(host::SceneObject& target);
  void PutBack();
  void Lock(kTUTORIAL kind);
  void Unlock();
  void Record(host::Routine routine);
  host::Routine Finish();
  host::Routine Skip();

  kTUTORIAL m_Type = kTUTORIAL::Lobby;
  std::vector<TutorialData> m_List;
  std::size_t m_Index = 0;
  bool m_HasKind = false;
  host::SceneObject* m_TargetObject = nullptr;
  host::SceneObject* m_TransParentTargetObject = nullptr;
  host::Vec3 m_TargetLocalPosition{};
  // The lifted widget's touch areas with what they had: away from its screen, a touch still
  // reaches the screen's handler.
  struct LiftedTouch {
    ui::TouchArea* area;
    std::string handler;
    std::function<void()> onClick;
    bool enabled;
  };
  std::vector<LiftedTouch> m_LiftedTouches;
  std::optional<kTUTORIAL> m_LockedKind;
  host::RoutineId m_Recording = 0;
  host::RoutineId m_TargetSearch = 0;
};
