#pragma once
// The timed effects that the background and the screen-effect layers play on their full-screen
// picture: fades, two-phase fades through black, flicker, camera shake and the slide down.
// The effect owns no picture; it drives the widget and the camera it is given.
#include <boost/describe.hpp>
#include <functional>
#include <string>

#include "data/Enumerations.h"
#include "host/Routine.h"

namespace host {
class Component;
class SceneObject;
}  // namespace host
namespace ui {
class Texture;
class Widget;
}  // namespace ui

namespace Farlane {

enum class kPICTURE_EFFECT {
  None = 0,
  FadeOut = 1,
  FadeIn = 2,
  FadeInOut = 3,
  FadeOutIn = 4,
  Flicker = 5,
  Shaking = 6,
  Down = 7
};
BOOST_DESCRIBE_ENUM(kPICTURE_EFFECT, None, FadeOut, FadeIn, FadeInOut, FadeOutIn, Flicker, Shaking, Down)

// The lengths of the picture effects (seconds) and the slide-down distance, settings that the
// layers running picture effects carry and their templates may change.
struct PictureEffectSettings {
  float kFADE_OUT_DELAY = 1.5f;
  float kFADE_IN_DELAY = 1.5f;
  float kFLICKER_DELAY = 0.5f;
  float kDANGER_DELAY = 1.0f;
  float kSHAKING_DELAY = 1.0f;
  float kDOWN_DELAY = 1.0f;
  float kDOWN_BASIC_HEIGHT = 400;

  // How long `type` runs when the script gives no duration; 0 for none.
  float DefaultDuration(kPICTURE_EFFECT type) const;
};
BOOST_DESCRIBE_STRUCT(PictureEffectSettings, (),
                      (kFADE_OUT_DELAY, kFADE_IN_DELAY, kFLICKER_DELAY, kDANGER_DELAY, kSHAKING_DELAY, kDOWN_DELAY,
                       kDOWN_BASIC_HEIGHT))

class PictureEffect {
 public:
  // Shaking moves the camera up to this far from its rest position on each axis.
  static constexpr float kSHAKE_RANGE = 5;

  ui::Widget* m_Picture = nullptr;
  host::SceneObject* m_Camera = nullptr;
  float m_DownBasicHeight = 0;  // start height of the slide down
  // The two-phase fades come and go through the picture's alpha instead of through black: an
  // overlay darkened to black would paint black wherever it has pixels over the scene.
  bool m_TwoPhaseByAlpha = false;

  // Whether `type` is played by a routine (otherwise it ends at once). The screen effect has
  // no slide down.
  static bool HasRoutine(int type, bool allowDown);
  // White at alpha 1 (alpha 0 for the fades that start hidden), picture visible.
  void Prepare(kPICTURE_EFFECT type);
  // The picture as it stands at progress p (0..1) of the whole effect.
  void Step(kPICTURE_EFFECT type, float p);
  // The end state of a routine that ran to its end.
  void Final(kPICTURE_EFFECT type);
  // The end state of an effect completed early; numbers outside the table change nothing.
  void Complete(int type);

  // Runs `type` for `duration` seconds of frame time as a routine of `owner`, then calls
  // `onEnd`. The step at p = 1 is always applied, and the end comes one tick after it; a zero
  // length applies no step and ends inside this call.
  void Start(host::Component& owner, kPICTURE_EFFECT type, float duration, std::function<void()> onEnd);
  // One line's picture record as a picture layer plays it: its picture (none keeps the one on
  // stage), from the built-in resources when the episode plays local content, else from the
  // bundle, then its effect.
  struct Line {
    kBUNDLE bundle{};
    std::string path;  // "BG/Park"; empty: no new picture
    int type = 0;      // kPICTURE_EFFECT, or a number outside it
    float duration = 0;
    bool allowDown = false;
  };
  enum class kOUTCOME {
    Complete,  // fast play: the layer completes the direction at once
    Done,      // nothing to animate (no effect makes the picture opaque again)
    Running    // the routine calls `onEnd`
  };
  kOUTCOME Play(host::Component& owner, ui::Texture* picture, const Line& line, std::function<void()> onEnd);
  // Stops the running routine without an end state; false when none runs.
  bool Stop(host::Component& owner);
  bool IsRunning() const { return m_Running; }

 private:
  host::Routine Run(kPICTURE_EFFECT type, float duration, unsigned generation, std::function<void()> onEnd);
  // How far a two-phase fade has come: 0 black (or hidden), 1 full brightness.
  void SetLevel(float level);
  void SetVisible(bool visible);
  void SetPicturePosition(float x, float y);
  void SetCameraPosition(float x, float y);

  // Tells a routine that ended apart from one started later by its own end callback.
  unsigned m_Generation = 0;
  bool m_Running = false;
  host::RoutineId m_Routine = 0;
};

}  // namespace Farlane
