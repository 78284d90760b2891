#pragma once
// The clicker's object: touched once, it draws a prize from the clicker table, credits it (the
// best grade offers ten times the prize for a rewarded ad), reveals its grade in its hiding
// clip and goes back to its pool at the clip's end. Pooled.
#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "data/Constants.h"
#include "data/TableData.h"
#include "framework/SObject.h"
#include "host/Routine.h"
#include "ui/Animation.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIClickerObject : public Farlane::SObject, public ui::AnimationListener {
 public:
  static constexpr std::string_view kPREFAB_PATH = Constants::kPREFAB_UI_CLICKER_OBJECT;
  static constexpr int kFAIL = 1;
  static constexpr int kNORMAL = 2;
  static constexpr int kSUCEESS = 3;
  // The hiding clip's events: the grade shows, then the object goes.
  static constexpr std::string_view kEVENT_REVEAL = "ChangeSpirte";
  static constexpr std::string_view kEVENT_END = "__END_ANIMATION__";

  void Show() override;
  void OnClickObject();
  // Plays the hiding clip and asks the clicker for the next object.
  void ClickerOff();
  void ChangeSpirte();
  void DisposeObject() override;
  void OnAnimationEvent(std::string_view name) override;

  const std::optional<ClickerRewardData>& RewardData() const { return m_RewardData; }
  bool IsReward() const { return m_IsReward; }

  ui::Sprite* m_SpriteClicker = nullptr;
  ui::Sprite* m_SpriteRuby = nullptr;
  ui::Label* m_LabelPrize = nullptr;
  ui::Sprite* m_SpriteFail = nullptr;
  ui::Animation* m_Animation = nullptr;
  std::string m_ClipClickerOn = "show";
  std::string m_ClipClickerOff = "hide";

  BOOST_DESCRIBE_CLASS(UIClickerObject, (), (OnClickObject), (),
                       (m_SpriteClicker, m_SpriteRuby, m_LabelPrize, m_SpriteFail, m_Animation, m_ClipClickerOn,
                        m_ClipClickerOff))

 private:
  host::Routine Claim(ClickerRewardData prize);

  std::optional<ClickerRewardData> m_RewardData;
  bool m_IsReward = false;
};
