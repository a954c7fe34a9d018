#include "platform/physics/detail/query_callbacks.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_query.h"

namespace eng::physics_detail {
namespace {

// Nearest thing a moving body would have passed into, honouring the pair filter's rules.
struct BodySweep : Filtered<btCollisionWorld::ClosestConvexResultCallback> {
  BodySweep(const QueryFilter& filter, const btVector3& from, const btVector3& to)
      : Filtered(filter, from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!Filtered::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* owner = static_cast<const Owner*>(object->getUserPointer());
    return owner->detect && (filter.layerMask & (1u << owner->layer)) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btVector3 normal = normalInWorld
                                 ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the sphere leaves or slides along are no wall in its way.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
};

}  // namespace

void WorldImpl::StopFastBodiesAtFirstHit() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.body || b.sweepRadius <= 0 || b.rb->isKinematic() || !b.rb->detectCollisions()) continue;
    btRigidBody& body = *b.body;
    const btVector3 from = b.preStepPose * b.sweepCentre;
    const btVector3 to = body.getWorldTransform() * b.sweepCentre;
    // Slow bodies cannot skip through anything: the narrow phase already saw them.
    if ((to - from).length2() < b.sweepRadius * b.sweepRadius) continue;
    QueryFilter filter;
    filter.hitTriggers = false;
    filter.ignoreBody = &b;
    filter.layerMask = Physics::GetLayerCollisionMask(b.owner.layer);
    BodySweep sweep(filter, from, to);
    btSphereShape sphere(b.sweepRadius);
    const btQuaternion rotation = body.getWorldTransform().getRotation();
    world.convexSweepTest(&sphere, btTransform(rotation, from), btTransform(rotation, to), sweep);
    if (!sweep.hasHit()) continue;
    // Park it where it first touched and keep its velocity: the next step's contact stops it.
    btTransform pose = body.getWorldTransform();
    pose.setOrigin(pose.getOrigin() - (to - from) * (1.0f - sweep.m_closestHitFraction));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    world.updateSingleAabb(&body);
  }
}

}  // namespace eng::physics_detail
