#include "host/SceneObject.h"

#include <algorithm>

#include "host/World.h"

namespace host {

SceneObject::SceneObject(World& world, std::string name) : m_World(world), m_Name(std::move(name)), m_Transform(*this) {}

// The explicit clears set the order: members are destroyed in reverse declaration order, which
// would free the components before the children.
SceneObject::~SceneObject() {
  // Children first, then components, mirroring creation.
  m_Children.clear();
  m_Components.clear();
}

void SceneObject::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  UpdateActiveInHierarchy(m_Parent ? m_Parent->m_ActiveInHierarchy : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && m_ActiveSelf && !m_Destroyed;
  // An unchanged result ends the walk here: switching an object on under an inactive parent gives
  // false as before, so no handler runs below it.
  if (now == m_ActiveInHierarchy) return;
  m_ActiveInHierarchy = now;
  // Index loops: a handler may add components or children while we walk.
  for (std::size_t i = 0; i < m_Components.size(); ++i) {
    Component* c = m_Components[i].get();
    if (c->m_Destroyed || !c->m_Awake) continue;
    if (now && c->m_Enabled && !c->m_EnabledCalled) {
      c->m_EnabledCalled = true;
      c->OnEnable();
    } else if (!now) {
      // Routines stop even for a disabled component, whose OnDisable is not called.
      // m_EnabledCalled keeps OnEnable and OnDisable in pairs.
      m_World.StopRoutinesOf(c);
      if (c->m_EnabledCalled) {
        c->m_EnabledCalled = false;
        c->OnDisable();
      }
    }
  }
  for (std::size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->UpdateActiveInHierarchy(now);
}

void SceneObject::SetParent(SceneObject* parent) {
  // Refuses a move below itself, which would cut the subtree off from the roots in a cycle.
  if (parent == m_Parent || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Must come before m_Parent changes, since DetachFromParent uses m_Parent to pick the list that
  // holds this object.
  std::unique_ptr<SceneObject> self = DetachFromParent();
  m_Parent = parent;
  if (parent)
    parent->m_Children.push_back(std::move(self));
  else
    m_World.m_Roots.push_back(std::move(self));
  UpdateActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = m_Parent ? m_Parent->m_Children : m_World.m_Roots;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  return self;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = m_Parent; p; p = p->m_Parent)
    if (p == &ancestor) return true;
  return false;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, bool awake) {
  Component* raw = component.get();
  raw->m_Owner = this;
  m_Components.push_back(std::move(component));
  if (awake) raw->RunAwake();
  return raw;
}

// Walks one level per segment, skipping destroyed children. "a/b" finds a, then b below it; an
// empty path returns this object, and a missing segment gives nullptr.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& child : at->m_Children)
      if (!child->m_Destroyed && child->m_Name == segment) {
        next = child.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindDeep(std::string_view name) const {
  for (auto& child : m_Children) {
    if (child->m_Destroyed) continue;
    if (child->m_Name == name) return child.get();
    if (SceneObject* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

bool SceneObject::CallUpwards(std::string_view method) {
  if (method.empty()) return false;
  // A component whose CallMethod returns false does not end the search; it goes on with the next
  // one, then with the parent.
  for (SceneObject* o = this; o; o = o->m_Parent)
    for (std::size_t i = 0; i < o->m_Components.size(); ++i)
      if (!o->m_Components[i]->destroyed() && o->m_Components[i]->CallMethod(method)) return true;
  return false;
}

// During a frame the object is only queued, and m_DestroyQueued keeps a second call from queueing
// it twice.
void SceneObject::Destroy() {
  if (m_Destroyed || m_DestroyQueued) return;
  if (!m_World.inFrame()) {
    DestroyImmediate();
    return;
  }
  m_DestroyQueued = true;
  m_World.QueueDestroy(this);
}

void SceneObject::RunDestroyHooks() {
  if (m_Destroyed) return;
  for (std::size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->RunDestroyHooks();
  for (std::size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->RunDestroyHooks();
  // Set only after the hooks, so they still see this object as not destroyed, while its children
  // already are. The flag also keeps UpdateActiveInHierarchy from making the object active again.
  m_Destroyed = true;
  m_ActiveInHierarchy = false;
}

void SceneObject::DestroyImmediate() {
  if (m_Destroyed) return;
  RunDestroyHooks();
  // The World takes ownership instead of freeing here, because snapshots and queues of the current
  // frame may still point to this object.
  if (std::unique_ptr<SceneObject> self = DetachFromParent()) m_World.Bury(std::move(self));
}

}  // namespace host
