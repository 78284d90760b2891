#pragma once
// Components that layer templates attach to adapt a widget to the screen or to animate it.
#include <boost/describe.hpp>
#include <functional>
#include <string>

#include "framework/SObject.h"
#include "ui/Animation.h"

namespace ui {
class ParticleEmitter;
class Sprite;
class Texture;
class Widget;
}  // namespace ui

namespace Farlane {

// Moves an edge-anchored object by the screen fit's letterbox offset, once.
class FixedPosition : public SObject {
 public:
  enum class kTYPE { None = 0, Top = 1, Bottom = 2, HalfTop = 3, HalfBottom = 4, Left = 5, Right = 6 };
  BOOST_DESCRIBE_NESTED_ENUM(kTYPE, None, Top, Bottom, HalfTop, HalfBottom, Left, Right)

  void Awake() override;
  void UpdateFixedPosition();
  void UpdatePosition(kTYPE type);
  void DisposeObject() override {}

  kTYPE m_Type = kTYPE::None;
  bool kAUTOMATIC_START = true;
  float kSTART_DELAY = 0;
  float kSCREEN_OFFSET = 30;
  bool kFREE_SPACE_IN_IPHONE = false;

  BOOST_DESCRIBE_CLASS(FixedPosition, (), (UpdateFixedPosition), (),
                       (m_Type, kAUTOMATIC_START, kSTART_DELAY, kSCREEN_OFFSET, kFREE_SPACE_IN_IPHONE))
};

// Stretches an object by the screen fit's ratio, once.
class FixedRatio : public SObject {
 public:
  void Awake() override;
  void DisposeObject() override {}
};

// Fades the widget between two alphas: once, looping or back and forth, after a start delay.
class UITweenAlpha : public SObject {
 public:
  enum class kTYPE { Once = 0, Loop = 1, PingPong = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kTYPE, Once, Loop, PingPong)

  void Awake() override;
  void OnUpdate(float dt) override;
  void ResetToPlay();
  void DisposeObject() override {}

  float m_From = 0;
  float m_To = 1;
  kTYPE m_Type = kTYPE::Once;
  float m_During = 1;
  float m_StartDelay = 0;
  ui::Widget* m_Widget = nullptr;

  BOOST_DESCRIBE_CLASS(UITweenAlpha, (), (), (), (m_From, m_To, m_Type, m_During, m_StartDelay, m_Widget))

 private:
  float m_PlayTime = 0;
  bool m_IsReverse = false;
  bool m_IsEndStartDelay = false;
  bool m_Done = false;
};

// Keeps an effect drawn just in front of (or behind) a widget as the widget's depth changes.
class RenderQueueController : public SObject {
 public:
  enum class kTYPE { None = 0, Front = 1, Back = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kTYPE, None, Front, Back)

  void OnUpdate(float dt) override;
  void UpdateController(ui::Widget* widget, kTYPE type);
  void DisposeObject() override {}
  int CurrentRenderQueue() const { return m_CurrentRenderQueue; }

  ui::Widget* m_Widget = nullptr;
  kTYPE m_Type = kTYPE::Front;
  ui::Widget* m_Renderer = nullptr;  // the effect's own widget

  BOOST_DESCRIBE_CLASS(RenderQueueController, (), (), (), (m_Widget, m_Type, m_Renderer))

 private:
  int m_CurrentRenderQueue = -1;
};

// Animation events: "__END_ANIMATION__" runs the callback (code's, then the method named in the
// template on this object or above); "__END_ANIMATION_INACTIVE_" deactivates the object.
class EndAnimation : public SObject, public ui::AnimationListener {
 public:
  void OnAnimationEvent(std::string_view name) override;
  void DisposeObject() override { m_Callback = nullptr; }

  std::function<void()> m_Callback;
  std::string m_CallMethod;

  BOOST_DESCRIBE_CLASS(EndAnimation, (), (), (), (m_CallMethod))
};

// Runs its callback once the particle emitter stops playing.
class EndParticle : public SObject {
 public:
  void OnEnable() override { m_Armed = true; }
  void OnUpdate(float dt) override;
  void DisposeObject() override { m_Callback = nullptr; }

  ui::ParticleEmitter* m_ParticleSystem = nullptr;
  std::function<void()> m_Callback;
  std::string m_CallMethod;

  BOOST_DESCRIBE_CLASS(EndParticle, (), (), (), (m_ParticleSystem, m_CallMethod))

 private:
  bool m_Armed = false;
};

// Gives the template's sprite (its own, or the one named) its picture when the template is made:
// sprite `m_SpriteName` of atlas `m_Path` + `m_AtlasName`; then removes itself.
class BundleSpriteInitializer : public SObject {
 public:
  void Awake() override;
  void DisposeObject() override {}

  ui::Sprite* m_Sprite = nullptr;
  std::string m_BundleName;
  std::string m_Path;
  std::string m_AtlasName;
  std::string m_SpriteName;

  BOOST_DESCRIBE_CLASS(BundleSpriteInitializer, (), (), (), (m_Sprite, m_BundleName, m_Path, m_AtlasName, m_SpriteName))
};

// The same for a whole picture: `m_TexturePath` + `m_TextureName` (".png") into the texture, from
// the loaded bundle `m_BundleName`, else from the built-in resources of the same path.
class BundleTextureInitializer : public SObject {
 public:
  void Awake() override;
  void DisposeObject() override {}

  ui::Texture* m_Texture = nullptr;
  std::string m_BundleName;
  std::string m_TextureName;
  std::string m_TexturePath;

  BOOST_DESCRIBE_CLASS(BundleTextureInitializer, (), (), (), (m_Texture, m_BundleName, m_TextureName, m_TexturePath))
};

}  // namespace Farlane
