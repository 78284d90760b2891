#pragma once
// The base of every scene-bound class of the game: layers, slots, managers.
#include "host/Component.h"
#include "host/SceneObject.h"

namespace Farlane {

class SObject : public host::Component {
 public:
  // Releases what the object holds. Called by the layer stack before a layer is destroyed,
  // by the restart path for managers, and by pools.
  virtual void DisposeObject() = 0;
  virtual void Show() { CacheSceneObject().SetActive(true); }
  virtual void Hide() { CacheSceneObject().SetActive(false); }

  host::SceneObject& CacheSceneObject() {
    if (!m_CacheSceneObject) m_CacheSceneObject = &sceneObject();
    return *m_CacheSceneObject;
  }
  host::Transform& CacheTransform() {
    if (!m_CacheTransform) m_CacheTransform = &transform();
    return *m_CacheTransform;
  }

 private:
  host::SceneObject* m_CacheSceneObject = nullptr;
  host::Transform* m_CacheTransform = nullptr;
};

}  // namespace Farlane
