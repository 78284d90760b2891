/*
 * Derives world placement by walking the owners' parent chain on each call; nothing is cached, so
 * a moved parent shows at once.
 */
#include "host/Transform.h"

#include "host/SceneObject.h"

namespace host {

Transform* Transform::parent() const {
  SceneObject* p = m_Owner.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent) { m_Owner.SetParent(parent ? &parent->sceneObject() : nullptr); }

Affine2 Transform::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Ancestors multiply from the left, so the innermost placement applies first: for c in b in a,
  // the result is a * b * c.
  for (const SceneObject* p = m_Owner.parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  const Affine2 m = WorldMatrix();
  return {m.tx, m.ty, m_LocalPosition.z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    m_LocalPosition = world;
    return;
  }
  // The parent's inverse undoes its placement: with the parent at x 10 and scale 2, world x 30
  // becomes local x 10.
  const Vec2 local = p->WorldMatrix().Inverse().Apply({world.x, world.y});
  m_LocalPosition = {local.x, local.y, world.z};
}

}  // namespace host
