#include "ui/Tween.h"

#include <algorithm>
#include <vector>

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Panel.h"
#include "ui/Widget.h"

namespace ui {

namespace {
// Enabled tweens; a disabled one leaves a hole that the next step compacts, so tweens may be
// enabled and disabled from callbacks while the list is walked.
std::vector<Tween*>& active() {
  static std::vector<Tween*> list;
  return list;
}

float Lerp(float a, float b, float k) { return a + (b - a) * k; }
}  // namespace

float Evaluate(kCURVE curve, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (curve) {
    case kCURVE::Linear: return t;
    case kCURVE::EaseIn: return t * t;
    case kCURVE::EaseOut: return 1 - (1 - t) * (1 - t);
    // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case kCURVE::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

void Tween::StepAll(float dt) {
  auto& list = active();
  // The count is fixed before the walk, so a tween enabled from a callback gets its first step in
  // the next call. Indexing is needed because such a push_back may reallocate the list.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i)
    if (list[i]) list[i]->Step(dt);
  std::erase(list, nullptr);
}

void Tween::OnEnable() {
  active().push_back(this);
  // A finished tween starts over when enabled; one disabled midway carries on from its m_Elapsed.
  if (m_Finished) ResetToBeginning();
}

void Tween::OnDisable() {
  auto& list = active();
  std::replace(list.begin(), list.end(), this, static_cast<Tween*>(nullptr));
}

void Tween::Play(bool forward) {
  m_Forward = forward;
  // Cleared before SetEnabled, or OnEnable would reset the property at once. As it is, the
  // property keeps its value until a step gets past m_Delay.
  m_Finished = false;
  m_Elapsed = 0;
  if (!enabled()) SetEnabled(true);
}

void Tween::ResetToBeginning() {
  m_Elapsed = 0;
  m_Finished = false;
  m_Factor = m_Forward ? 0.f : 1.f;
  Apply(Evaluate(m_Curve, m_Factor));
}

void Tween::Step(float dt) {
  if (m_Finished) return;
  m_Elapsed += dt;
  const float t = m_Elapsed - m_Delay;
  if (t < 0) return;
  // The floor avoids dividing by a zero duration.
  const float duration = std::max(m_Duration, 1e-6f);
  float run = t / duration;
  bool done = false;
  if (m_Style == kTWEEN_STYLE::Once) {
    done = run >= 1;
    run = std::min(run, 1.f);
  } else if (m_Style == kTWEEN_STYLE::Loop) {
    // Keeps the fraction: run 2.25 becomes 0.25.
    run -= static_cast<float>(static_cast<long long>(run));
  } else {
    const long long leg = static_cast<long long>(run);
    run -= static_cast<float>(leg);
    // Odd legs run back: 1.25 is leg 1 with 0.25 left over, which gives 0.75, while 2.25 gives
    // 0.25.
    if (leg % 2 == 1) run = 1 - run;
  }
  m_Factor = m_Forward ? run : 1 - run;
  Apply(Evaluate(m_Curve, m_Factor));
  if (done) {
    m_Finished = true;
    SetEnabled(false);
    if (onFinished) onFinished();
  }
}

void TweenPosition::Apply(float k) {
  transform().SetLocalPosition({Lerp(m_From.x, m_To.x, k), Lerp(m_From.y, m_To.y, k), Lerp(m_From.z, m_To.z, k)});
}

void TweenScale::Apply(float k) {
  transform().SetLocalScale({Lerp(m_From.x, m_To.x, k), Lerp(m_From.y, m_To.y, k), Lerp(m_From.z, m_To.z, k)});
}

void TweenRotation::Apply(float k) {
  // Only z is tweened; x and y are read back so that they survive the write.
  host::Vec3 r = transform().localRotation();
  r.z = Lerp(m_From, m_To, k);
  transform().SetLocalRotation(r);
}

void TweenAlpha::Apply(float k) {
  const float a = Lerp(m_From, m_To, k);
  for (auto& c : sceneObject().components()) {
    if (auto* w = dynamic_cast<Widget*>(c.get())) w->SetAlpha(a);
    if (auto* p = dynamic_cast<Panel*>(c.get())) p->SetAlpha(a);
  }
}

void TweenColor::Apply(float k) {
  const host::Color c{Lerp(m_From.r, m_To.r, k), Lerp(m_From.g, m_To.g, k), Lerp(m_From.b, m_To.b, k), Lerp(m_From.a, m_To.a, k)};
  for (auto& comp : sceneObject().components())
    if (auto* w = dynamic_cast<Widget*>(comp.get())) w->SetColor(c);
}

HOST_COMPONENT_NAMED(TweenPosition, "TweenPosition")
HOST_COMPONENT_NAMED(TweenScale, "TweenScale")
HOST_COMPONENT_NAMED(TweenRotation, "TweenRotation")
HOST_COMPONENT_NAMED(TweenAlpha, "TweenAlpha")
HOST_COMPONENT_NAMED(TweenColor, "TweenColor")

}  // namespace ui
