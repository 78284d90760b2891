#pragma once
// The two ways a manager is reached: `SingletonSceneObject<T>` for managers that live on a scene
// object (frame ticks, routines, focus events) and `SingletonObject<T>` for plain ones.
#include <memory>

#include "framework/SObject.h"
#include "framework/TypeName.h"
#include "host/World.h"
#include "host/json/Json.h"

namespace Farlane {

template <class T>
class SingletonSceneObject : public SObject {
 public:
  // The live instance: the one already known, else one found in the scene (adopted), else a
  // new scene object named after the class, kept across scene changes.
  static T& Instance() {
    if (m_Instance) return *m_Instance;
    host::World& world = host::World::Main();
    if (T* found = world.FindComponent<T>()) {
      m_Instance = found;
      return *found;
    }
    host::SceneObject* object = world.CreateObject(TypeName<T>());
    object->SetSurviveSceneChange(true);
    m_Instance = object->AddComponent<T>();
    return *m_Instance;
  }
  // Whether an instance exists, without creating one.
  static bool HasInstance() { return m_Instance != nullptr; }

  // Forgets the instance and destroys its scene object at once; the next Instance() makes a
  // fresh manager. Overrides release their own data first, then call this.
  void DisposeObject() override {
    if (m_Instance == this) m_Instance = nullptr;
    sceneObject().DestroyImmediate();
  }

  void OnDestroy() override {
    if (m_Instance == this) m_Instance = nullptr;  // destroyed some other way (a new world)
  }

 private:
  static inline T* m_Instance = nullptr;
};

template <class T>
class SingletonObject {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }
};

}  // namespace Farlane
