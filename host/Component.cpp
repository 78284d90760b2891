#include "host/Component.h"

#include <algorithm>
#include <typeinfo>

#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/World.h"

namespace host {

Component::~Component() = default;

Transform& Component::transform() const { return m_Owner->transform(); }

bool Component::isActiveAndEnabled() const { return m_Owner && !m_Destroyed && m_Enabled && m_Owner->activeInHierarchy(); }

// Before Awake only the flag changes; RunAwake reads it later and calls OnEnable then.
void Component::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  if (!m_Awake || m_Destroyed || !m_Owner || !m_Owner->activeInHierarchy()) return;
  if (enabled && !m_EnabledCalled) {
    m_EnabledCalled = true;
    OnEnable();
  } else if (!enabled && m_EnabledCalled) {
    m_EnabledCalled = false;
    OnDisable();
  }
}

void Component::RunAwake() {
  if (m_Awake || m_Destroyed) return;
  // Set before the hook, so a nested call returns at once. The state is tested again afterwards
  // because Awake may disable or destroy the component, or already have caused OnEnable by
  // toggling it.
  m_Awake = true;
  Awake();
  if (!m_Destroyed && m_Enabled && m_Owner && m_Owner->activeInHierarchy() && !m_EnabledCalled) {
    m_EnabledCalled = true;
    OnEnable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!routine) return 0;
  if (!m_Owner || m_Destroyed || !m_Owner->activeInHierarchy()) {
    log::Warn("routine not started: {} on '{}' is not active", ClassName(), m_Owner ? m_Owner->name() : "");
    return 0;
  }
  return m_Owner->world().Schedule(this, routine.Release());
}

void Component::StopRoutine(RoutineId id) {
  if (m_Owner) m_Owner->world().StopRoutine(id);
}

void Component::StopAllRoutines() {
  if (m_Owner) m_Owner->world().StopRoutinesOf(this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  if (!m_Owner || m_Destroyed) return;
  World& w = m_Owner->world();
  w.AddInvoke(this, method, w.time().time + delaySeconds);
}

void Component::CancelInvoke(std::string_view method) {
  if (m_Owner) m_Owner->world().CancelInvokes(this, method);
}

void Component::CancelInvoke() { CancelInvoke({}); }

bool Component::IsInvoking(std::string_view method) const { return m_Owner && m_Owner->world().HasInvoke(this, method); }

bool Component::CallMethod(std::string_view method) {
  // typeid of the dereferenced object gives the derived class, which is the type the registry is
  // keyed by.
  const ComponentClass* c = ComponentRegistry::Find(typeid(*this));
  return c && c->call(*this, method);
}

std::string_view Component::ClassName() const {
  if (const ComponentClass* c = ComponentRegistry::Find(typeid(*this))) return c->name;
  return typeid(*this).name();
}

void Component::RunDestroyHooks() {
  if (m_Destroyed) return;
  if (m_Owner) {
    m_Owner->world().StopRoutinesOf(this);
    m_Owner->world().CancelInvokes(this, {});
  }
  if (m_EnabledCalled) {
    m_EnabledCalled = false;
    OnDisable();
  }
  // Set after OnDisable, so that hook still sees destroyed() as false, while OnDestroy sees true.
  m_Destroyed = true;
  if (m_Awake) OnDestroy();  // a component that never woke (a refused template) has nothing to undo
}

void Component::Destroy() {
  if (m_Destroyed || !m_Owner) return;
  if (!m_Owner->world().inFrame()) {
    DestroyImmediate();
    return;
  }
  m_Owner->world().QueueDestroy(this);
}

void Component::DestroyImmediate() {
  if (m_Destroyed || !m_Owner) return;
  RunDestroyHooks();
  auto& list = m_Owner->m_Components;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  // Takes ownership before the erase; otherwise erasing the entry would delete this object while
  // its own member function is running.
  std::unique_ptr<Component> self = std::move(*it);
  list.erase(it);
  m_Owner->world().Bury(std::move(self));
}

}  // namespace host
