#pragma once
// The base of every behaviour attached to a scene object. Components get frame ticks while
// they are enabled and their object is active, run frame routines and delayed calls by name.
#include <string>
#include <string_view>

#include "host/Routine.h"

namespace host {

class SceneObject;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& sceneObject() const { return *m_Owner; }
  Transform& transform() const;
  bool attached() const { return m_Owner != nullptr; }

  bool enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return m_Destroyed; }

  // Runs the component's routine; it runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls the public no-argument method named `method` after `delaySeconds` of frame time.
  // Methods are found by name through the class registry (HOST_COMPONENT + Boost.Describe).
  void Invoke(std::string_view method, float delaySeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  // Calls a described public no-argument method at once; false when there is none.
  bool CallMethod(std::string_view method);

  // The registered class name, or the C++ type name when the class is not registered.
  std::string_view ClassName() const;

  void Destroy();           // at the end of the frame
  void DestroyImmediate();  // now; the object stays

  // Hooks, called by the world.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnUpdate(float /*dt*/) {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

  // Runs Awake, then OnEnable when active; once. Loaders call it after setting fields.
  void RunAwake();

 private:
  friend class SceneObject;
  friend class World;
  void RunDestroyHooks();

  SceneObject* m_Owner = nullptr;
  bool m_Enabled = true;
  bool m_Awake = false;
  bool m_EnabledCalled = false;
  bool m_Destroyed = false;
};

}  // namespace host
