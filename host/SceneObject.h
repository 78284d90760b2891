#pragma once
// A node of the scene tree: name, tag, active flag, transform, children and owned components.
// Objects are owned by their parent (roots by the World). Destroying is either at once or at the
// end of the frame; in both cases the memory is released at a safe point of the frame, so
// pointers held in the current frame's snapshots stay valid while flagged as destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/Component.h"
#include "host/Transform.h"

namespace host {

class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return m_World; }
  const std::string& name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  const std::string& tag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_Tag == tag; }

  bool activeSelf() const { return m_ActiveSelf; }
  bool activeInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool active);

  Transform& transform() { return m_Transform; }
  const Transform& transform() const { return m_Transform; }

  SceneObject* parent() const { return m_Parent; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_Children; }
  // Moves this object under `parent` (nullptr: a root of the world). Local placement is kept.
  void SetParent(SceneObject* parent);
  bool IsDescendantOf(const SceneObject& ancestor) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), true);
    return raw;
  }
  // Adds an already constructed component; `awake` false lets a loader set fields first and
  // call Component::RunAwake itself.
  Component* Attach(std::unique_ptr<Component> component, bool awake);

  template <class T>
  T* GetComponent() const {
    for (auto& c : m_Components)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : m_Children)
      if (!child->destroyed())
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    for (auto& c : m_Components)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : m_Children)
      if (!child->destroyed()) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }

  // "a/b/c": children by name, one level per segment.
  SceneObject* Find(std::string_view path) const;
  // The first object named `name` at any depth below this one, in tree order.
  SceneObject* FindDeep(std::string_view name) const;
  // Calls the method named `method` on the first component of this object or an object above
  // it that has one (touch targets and template events name their handlers this way).
  bool CallUpwards(std::string_view method);

  bool surviveSceneChange() const { return m_SurviveSceneChange; }
  void SetSurviveSceneChange(bool v) { m_SurviveSceneChange = v; }

  bool destroyed() const { return m_Destroyed; }
  // Destroyed at the end of the current frame (or at once outside a frame).
  void Destroy();
  // Leaves the scene now: destroy hooks run, routines stop, the object is detached.
  void DestroyImmediate();

 private:
  friend class World;
  friend class Component;
  void UpdateActiveInHierarchy(bool parentActive);
  void RunDestroyHooks();
  std::unique_ptr<SceneObject> DetachFromParent();

  World& m_World;
  std::string m_Name;
  std::string m_Tag;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;
  bool m_SurviveSceneChange = false;
  bool m_Destroyed = false;
  bool m_DestroyQueued = false;
  Transform m_Transform;
  SceneObject* m_Parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> m_Children;
  std::vector<std::unique_ptr<Component>> m_Components;
};

// Shows or hides an object a template may not have bound: nothing happens for none.
inline void SetActive(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace host
