#pragma once
// The placement of a scene object relative to its parent. Every scene object has exactly one.
#include "host/Math.h"

namespace host {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_Owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return m_Owner; }
  Transform* parent() const;
  // Reparents the owner; local values are kept (the UI default), so the world placement follows
  // the new parent.
  void SetParent(Transform* parent);

  Vec3 localPosition() const { return m_LocalPosition; }
  void SetLocalPosition(Vec3 p) { m_LocalPosition = p; }
  Vec3 localScale() const { return m_LocalScale; }
  void SetLocalScale(Vec3 s) { m_LocalScale = s; }
  // Euler angles in degrees; the UI plane uses z only.
  Vec3 localRotation() const { return m_LocalRotation; }
  void SetLocalRotation(Vec3 r) { m_LocalRotation = r; }
  void ResetLocal() {
    m_LocalPosition = {};
    m_LocalScale = {1, 1, 1};
    m_LocalRotation = {};
  }

  Affine2 LocalMatrix() const { return Affine2::FromTRS(m_LocalPosition, m_LocalRotation.z, m_LocalScale); }
  Affine2 WorldMatrix() const;
  Vec3 position() const;  // world position (z is the local z)
  void SetPosition(Vec3 world);

 private:
  SceneObject& m_Owner;
  Vec3 m_LocalPosition{};
  Vec3 m_LocalScale{1, 1, 1};
  Vec3 m_LocalRotation{};
};

}  // namespace host
