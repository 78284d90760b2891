#pragma once
// The pooled effect shown where the screen is touched. It plays for a moment, then goes back to
// its pool by itself.
#include <boost/describe.hpp>

#include "framework/SObject.h"

namespace ui {
class ParticleEmitter;
}

namespace Farlane {

// The sparks' end watcher (EndParticle) sends it back to its pool when they have faded.
class UITouchEffect : public SObject {
 public:
  void Awake() override;
  void Show() override;
  void DisposeObject() override;

  float m_Duration = 0.35f;  // the ring's growth
  ui::ParticleEmitter* m_Particles = nullptr;

  BOOST_DESCRIBE_CLASS(UITouchEffect, (), (), (), (m_Duration, m_Particles))

 private:
  host::Routine Play();
};

}  // namespace Farlane
