#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "platform/physics/detail/world_impl.h"

namespace eng::physics_detail {

// Which colliders a query may report: layer mask, triggers, and one body left out (a wheel's
// own vehicle).
struct QueryFilter {
  uint32_t layerMask = 0xFFFFFFFFu;
  bool hitTriggers = true;
  const BodyState* ignoreBody = nullptr;

  bool AcceptsObject(const btCollisionObject* object) const {
    const auto* owner = static_cast<const Owner*>(object->getUserPointer());
    if (!owner) return false;
    if (ignoreBody && owner->body == ignoreBody) return false;
    if (owner->collider && owner->collider->body == ignoreBody && ignoreBody) return false;
    if (owner->trigger && !hitTriggers) return false;
    return true;
  }
  bool AcceptsCollider(const ColliderState* c) const {
    if (!c) return false;
    if (c->trigger && !hitTriggers) return false;
    return (layerMask & (1u << c->layer)) != 0;
  }
};

// Nearest accepted hit along a ray.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, const QueryFilter& filter)
      : from(from), to(to), filter(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = ResolveCollider(r.m_collisionObject, part, index);
    if (!filter.AcceptsCollider(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    triangle = (c && c->desc.kind == ShapeDesc::Kind::Mesh) ? index : -1;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  btVector3 from, to;
  QueryFilter filter;
  ColliderState* collider = nullptr;
  btVector3 normal{0, 1, 0};
  int triangle = -1;
};

}  // namespace eng::physics_detail
