#pragma once
// The bar above the episode: exit, the log and the auto-play button. What these do to the
// episode goes through the controls the episode play gives it.
#include <boost/describe.hpp>
#include <functional>
#include <string_view>

#include "framework/SLayer.h"
#include "vn/StageInterfaces.h"

namespace ui {
class Sprite;
}

namespace Farlane {

// What the top bar needs of the episode play.
struct EpisodeControls {
  std::function<kAUTO()> getAuto;
  std::function<void(kAUTO)> setAuto;  // also tells the player (its OnChangedAuto)
  std::function<bool()> hasFinishedEnding;
  // The choice layer is flying in or counting down, or the favor presentation is up.
  std::function<bool()> isExitBlocked;
  std::function<bool()> isSpecialView;
  std::function<void()> leaveSpecialView;
  std::function<void()> stopChoiceTimer;
  std::function<void()> playChoiceTimer;
  std::function<void()> showLog;
  std::function<void()> abandonEpisode;  // FinishEpisode(true)
};
BOOST_DESCRIBE_STRUCT(EpisodeControls, (),
                      (getAuto, setAuto, hasFinishedEnding, isExitBlocked, isSpecialView, leaveSpecialView, stopChoiceTimer,
                       playChoiceTimer, showLog, abandonEpisode))

class UIEpisodeTopBar : public SLayer {
 public:
  enum class kNOTIFY { AutoReset = 0, SpecialMode = 1, EpisodePause = 2, EpisodePlay = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, AutoReset, SpecialMode, EpisodePause, EpisodePlay)

  static constexpr int kTEXT_EXIT_QUESTION = 10035;

  // Manual → auto → fast auto (only once an ending is finished) → manual.
  static kAUTO NextAuto(kAUTO current, bool endingFinished);
  static std::string_view AutoIcon(kAUTO mode, bool endingFinished);

  void SetControls(EpisodeControls controls) { m_Controls = std::move(controls); }
  const EpisodeControls& Controls() const { return m_Controls; }
  void Notify(const NotifyValue& value) override;
  void OnEscapeEvent() override { OnClickExit(); }
  // The back key reaching a stage layer drawn above the bar: the bar's exit, when it is shown.
  static void BackKeyInEpisode();
  void OnClickExit();
  void OnClickLog();
  void OnClickAuto();
  bool IsSpecialMode() const { return m_IsSpecialMode; }

  host::SceneObject* m_ObjectLog = nullptr;
  host::SceneObject* m_ObjectAuto = nullptr;
  ui::Sprite* m_SpriteAuto = nullptr;

  BOOST_DESCRIBE_CLASS(UIEpisodeTopBar, (), (OnClickExit, OnClickLog, OnClickAuto), (), (m_ObjectLog, m_ObjectAuto, m_SpriteAuto))

 private:
  void Pause();
  void SetAutoIcon(std::string_view icon);
  bool EndingFinished() const { return m_Controls.hasFinishedEnding && m_Controls.hasFinishedEnding(); }

  EpisodeControls m_Controls;
  bool m_IsSpecialMode = false;
};

}  // namespace Farlane
