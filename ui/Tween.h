#pragma once
// Tweens: a component that moves one property of its object from a value to another over
// time, after a delay, along a curve, once, looping or ping-ponging, and calls back when a
// single run ends. Tweens advance in the frame's tween stage on the frame clock (virtual in
// headless runs). Enabling a tween plays it; Play(false) runs it backwards.
#include <boost/describe.hpp>
#include <functional>

#include "host/Component.h"
#include "host/Math.h"

namespace host {
class World;
}

namespace ui {

enum class kCURVE { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
BOOST_DESCRIBE_ENUM(kCURVE, Linear, EaseIn, EaseOut, EaseInOut)
enum class kTWEEN_STYLE { Once = 0, Loop = 1, PingPong = 2 };
BOOST_DESCRIBE_ENUM(kTWEEN_STYLE, Once, Loop, PingPong)

float Evaluate(kCURVE curve, float t);

class Tween : public host::Component {
 public:
  // Runs every enabled tween of the world one step; the canvas installs it as the tween stage.
  static void StepAll(float dt);

  void Play(bool forward = true);
  void ResetToBeginning();
  bool finished() const { return m_Finished; }
  float progress() const { return m_Factor; }  // 0..1 along the run, before the curve

  float m_Duration = 1;
  float m_Delay = 0;
  kCURVE m_Curve = kCURVE::Linear;
  kTWEEN_STYLE m_Style = kTWEEN_STYLE::Once;
  std::function<void()> onFinished;

  void OnEnable() override;
  void OnDisable() override;

  BOOST_DESCRIBE_CLASS(Tween, (), (m_Duration, m_Delay, m_Curve, m_Style), (), ())

 protected:
  // Applies the value at curve position `k` (0 = from, 1 = to).
  virtual void Apply(float k) = 0;

 private:
  void Step(float dt);
  float m_Elapsed = 0;
  float m_Factor = 0;
  bool m_Forward = true;
  bool m_Finished = false;
};

class TweenPosition : public Tween {
 public:
  host::Vec3 m_From{}, m_To{};
  BOOST_DESCRIBE_CLASS(TweenPosition, (Tween), (m_From, m_To), (), ())

 protected:
  void Apply(float k) override;
};

class TweenScale : public Tween {
 public:
  host::Vec3 m_From{1, 1, 1}, m_To{1, 1, 1};
  BOOST_DESCRIBE_CLASS(TweenScale, (Tween), (m_From, m_To), (), ())

 protected:
  void Apply(float k) override;
};

class TweenRotation : public Tween {
 public:
  float m_From = 0, m_To = 0;  // degrees about z
  BOOST_DESCRIBE_CLASS(TweenRotation, (Tween), (m_From, m_To), (), ())

 protected:
  void Apply(float k) override;
};

// Alpha of every widget on the object (and of its panel when it has one).
class TweenAlpha : public Tween {
 public:
  float m_From = 1, m_To = 1;
  BOOST_DESCRIBE_CLASS(TweenAlpha, (Tween), (m_From, m_To), (), ())

 protected:
  void Apply(float k) override;
};

class TweenColor : public Tween {
 public:
  host::Color m_From{}, m_To{};
  BOOST_DESCRIBE_CLASS(TweenColor, (Tween), (m_From, m_To), (), ())

 protected:
  void Apply(float k) override;
};

}  // namespace ui
