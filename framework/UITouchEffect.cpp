#include "framework/UITouchEffect.h"

#include "framework/PoolManager.h"
#include "framework/TemplateComponents.h"
#include "host/ComponentRegistry.h"
#include "ui/ParticleEmitter.h"
#include "ui/Widget.h"

namespace Farlane {

void UITouchEffect::Awake() {
  if (auto* end = sceneObject().GetComponent<EndParticle>()) end->m_Callback = [this] { DisposeObject(); };
}

void UITouchEffect::Show() {
  SObject::Show();
  if (m_Particles) m_Particles->Play();
  StartRoutine(Play());
}

host::Routine UITouchEffect::Play() {
  // A ring that grows and fades; the widgets below carry its look.
  std::vector<ui::Widget*> widgets;
  sceneObject().GetComponentsInChildren(widgets);
  // Emitters are left out so the ring's fade does not dim the sparks.
  std::erase_if(widgets, [](ui::Widget* w) { return dynamic_cast<ui::ParticleEmitter*>(w) != nullptr; });
  float t = 0;
  while (t < m_Duration) {
    const float k = t / m_Duration;
    // Halfway through, k is 0.5, the scale 0.9 and the alpha 0.5.
    CacheTransform().SetLocalScale({0.6f + 0.6f * k, 0.6f + 0.6f * k, 1});
    for (ui::Widget* w : widgets) w->SetAlpha(1.f - k);
    co_await host::NextFrame{};
    t += host::World::Main().time().deltaTime;
  }
  // The loop stops before drawing k = 1, so the last trace of alpha is cleared here.
  for (ui::Widget* w : widgets) w->SetAlpha(0);
  if (!m_Particles) DisposeObject();  // without sparks the ring alone decides
}

void UITouchEffect::DisposeObject() { PoolManager::Instance().Push<UITouchEffect>(this); }

HOST_COMPONENT(UITouchEffect)

}  // namespace Farlane
