#pragma once
// A small particle emitter: round soft dots (or an atlas sprite) born at the object's position,
// flying out within a spread, slowing, falling, growing or shrinking and fading. Particles live
// in storage sized once from the rate and lifetime, so a running emitter allocates nothing.
// The random draw is seeded per emitter: the same seed gives the same picture.
#include <boost/describe.hpp>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ui/Widget.h"

namespace ui {

class ParticleEmitter : public Widget {
 public:
  void Awake() override;
  void OnUpdate(float dt) override;
  void Draw(Canvas& canvas) override;

  void Play();
  void Stop();  // stops emitting; live particles finish
  // Emitting, or particles still alive.
  bool IsPlaying() const { return m_Emitting || m_Alive > 0; }
  int AliveCount() const { return m_Alive; }
  void SetRate(float perSecond) { m_Rate = perSecond; }

  float m_Rate = 20;     // particles per second
  int m_Burst = 0;       // particles at once when played
  float m_Duration = 0;  // seconds of emission; 0 emits until stopped
  float m_Lifetime = 1;
  float m_Speed = 200;     // units per second
  float m_Direction = 90;  // degrees, 90 = up
  float m_Spread = 60;     // degrees around the direction
  float m_Gravity = -200;  // units per second squared along y
  float m_StartSize = 24;
  float m_EndSize = 8;
  host::Color m_EndColor{1, 1, 1, 0};
  bool m_PlayOnAwake = true;
  std::uint32_t m_Seed = 1;
  std::string m_Atlas;
  std::string m_SpriteName;

  BOOST_DESCRIBE_CLASS(ParticleEmitter, (Widget),
                       (m_Rate, m_Burst, m_Duration, m_Lifetime, m_Speed, m_Direction, m_Spread, m_Gravity, m_StartSize,
                        m_EndSize, m_EndColor, m_PlayOnAwake, m_Seed, m_Atlas, m_SpriteName),
                       (), ())

 private:
  struct Particle {
    host::Vec2 position;  // relative to the emitter, UI units
    host::Vec2 velocity;
    float age = 0;
    bool alive = false;
  };
  void Emit();
  std::vector<Particle> m_Particles;
  std::minstd_rand m_Random;
  float m_Carry = 0;  // fractional particles owed by the rate
  float m_Elapsed = 0;
  bool m_Emitting = false;
  int m_Alive = 0;
  std::vector<host::Vec2> m_Circle;
};

}  // namespace ui
