#include "framework/UITouchEffect.h"

#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Widget.h"

namespace Farlane {

void UITouchEffect::Show() {
  SObject::Show();
  StartRoutine(Play());
}

host::Routine UITouchEffect::Play() {
  // A ring that grows and fades; the widgets below carry its look.
  std::vector<ui::Widget*> widgets;
  sceneObject().GetComponentsInChildren(widgets);
  float t = 0;
  while (t < m_Duration) {
    const float k = t / m_Duration;
    CacheTransform().SetLocalScale({0.6f + 0.6f * k, 0.6f + 0.6f * k, 1});
    for (ui::Widget* w : widgets) w->SetAlpha(1.f - k);
    co_await host::NextFrame{};
    t += host::World::Main().time().deltaTime;
  }
  DisposeObject();
}

void UITouchEffect::DisposeObject() { PoolManager::Instance().Push<UITouchEffect>(this); }

HOST_COMPONENT(UITouchEffect)

}  // namespace Farlane
