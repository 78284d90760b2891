/*
 * Simulates a pool of particles and draws them as atlas sprites or dots. Awake sizes the pool and
 * seeds the generator, so it has to run before Emit finds any slot. Play restarts the emission
 * clock and fires the burst; OnUpdate ages and moves the live particles, then emits what the rate
 * owes. m_Alive mirrors the alive flags in the pool, and Draw and IsPlaying rely on it.
 */
#include "ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/Textures.h"

namespace ui {

void ParticleEmitter::Awake() {
  // Room for all that can live at once: rate 20, lifetime 1 and no burst give 20 + 0 + 4 = 24
  // slots.
  const std::size_t capacity = static_cast<std::size_t>(std::ceil(m_Rate * m_Lifetime)) + std::max(0, m_Burst) + 4;
  m_Particles.assign(capacity, {});
  m_Circle.reserve(16);
  m_Random.seed(m_Seed);
  if (m_PlayOnAwake) Play();
}

// Particles still alive from an earlier run keep flying; the burst takes free slots beside them.
void ParticleEmitter::Play() {
  m_Emitting = true;
  m_Elapsed = 0;
  m_Carry = 0;
  for (int i = 0; i < m_Burst; ++i) Emit();
}

void ParticleEmitter::Stop() { m_Emitting = false; }

void ParticleEmitter::Emit() {
  for (Particle& p : m_Particles) {
    if (p.alive) continue;
    // Direction 90 with spread 60 gives angles from 60 to 120 degrees; speed 200 gives 120 to 200
    // units per second.
    std::uniform_real_distribution<float> spread(-m_Spread * 0.5f, m_Spread * 0.5f);
    std::uniform_real_distribution<float> speed(0.6f, 1.f);
    const float a = (m_Direction + spread(m_Random)) * 3.14159265f / 180.f;
    const float v = m_Speed * speed(m_Random);
    p = {{0, 0}, {std::cos(a) * v, std::sin(a) * v}, 0, true};
    ++m_Alive;
    return;
  }
  // Full: the rate was raised after waking; the extra particle is skipped rather than allocated.
}

void ParticleEmitter::OnUpdate(float dt) {
  for (Particle& p : m_Particles) {
    if (!p.alive) continue;
    p.age += dt;
    // Expiry comes before the move, so for a survivor age / m_Lifetime stays below 1 in Draw.
    if (p.age >= m_Lifetime) {
      p.alive = false;
      --m_Alive;
      continue;
    }
    p.velocity.y += m_Gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  if (!m_Emitting) return;
  m_Elapsed += dt;
  if (m_Duration > 0 && m_Elapsed >= m_Duration) {
    m_Emitting = false;
    return;
  }
  // Fractions carry over between updates: rate 20 and dt 0.125 owe 2.5, so two are emitted and 0.5
  // waits.
  m_Carry += m_Rate * dt;
  while (m_Carry >= 1) {
    Emit();
    m_Carry -= 1;
  }
}

void ParticleEmitter::Draw(Canvas& canvas) {
  if (m_Alive == 0) return;
  const host::Affine2 m = transform().WorldMatrix();
  // The widget's own alpha is divided out because the fade below starts from m_Color.a; the floor
  // avoids dividing by zero.
  const float panelAlpha = finalAlpha() / std::max(1e-6f, m_Color.a);
  const Atlas* atlas = m_Atlas.empty() ? nullptr : Textures::LoadAtlas(m_Atlas);
  const AtlasSprite* sprite = atlas ? atlas->Find(m_SpriteName) : nullptr;
  for (const Particle& p : m_Particles) {
    if (!p.alive) continue;
    const float k = p.age / m_Lifetime;
    const float size = m_StartSize + (m_EndSize - m_StartSize) * k;
    host::Color c{m_Color.r + (m_EndColor.r - m_Color.r) * k, m_Color.g + (m_EndColor.g - m_Color.g) * k,
                  m_Color.b + (m_EndColor.b - m_Color.b) * k, (m_Color.a + (m_EndColor.a - m_Color.a) * k) * panelAlpha};
    const float h = size * 0.5f;
    // Without a sprite or its texture, the particle becomes a twelve-sided dot.
    if (sprite && atlas->texture.texture) {
      const host::Vec2 q[4] = {m.Apply({p.position.x - h, p.position.y - h}), m.Apply({p.position.x + h, p.position.y - h}),
                               m.Apply({p.position.x + h, p.position.y + h}), m.Apply({p.position.x - h, p.position.y + h})};
      const float tw = float(atlas->texture.width), th = float(atlas->texture.height);
      canvas.DrawTextureRegion(atlas->texture.texture, q, {sprite->x / tw, (sprite->y + sprite->h) / th},
                               {(sprite->x + sprite->w) / tw, sprite->y / th}, c);
      continue;
    }
    m_Circle.clear();
    for (int i = 0; i < 12; ++i) {
      const float a = i * 3.14159265f * 2 / 12;
      m_Circle.push_back(m.Apply({p.position.x + std::cos(a) * h, p.position.y + std::sin(a) * h}));
    }
    canvas.FillPolygon(m_Circle, c);
  }
}

HOST_COMPONENT_NAMED(ParticleEmitter, "ParticleEmitter")

}  // namespace ui
