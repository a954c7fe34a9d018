// A contact test of one object against the world that opens compounds itself. Bullet's own
// contactTest builds a compound algorithm for every body it meets, whose child list is a fresh
// heap array each time; the triggers test every step, so that was their steady allocation.
// Here each child shape meets the probe through the pooled convex and concave algorithms.

#include "platform/physics/detail/trigger_contacts.h"

namespace eng::physics_detail {
namespace {

// Bullet's bridge from a manifold result to a contact callback, as its contactTest has it.
struct BridgedResult : btManifoldResult {
  BridgedResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                btCollisionWorld::ContactResultCallback& callback)
      : btManifoldResult(a, b), callback(callback) {}

  void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override {
    const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
    const btVector3 pointA = pointInWorld + normalOnBInWorld * depth;
    const btCollisionObjectWrapper* w0 = swapped ? m_body1Wrap : m_body0Wrap;
    const btCollisionObjectWrapper* w1 = swapped ? m_body0Wrap : m_body1Wrap;
    const btVector3 localA = w0->getCollisionObject()->getWorldTransform().invXform(swapped ? pointInWorld : pointA);
    const btVector3 localB = w1->getCollisionObject()->getWorldTransform().invXform(swapped ? pointA : pointInWorld);
    btManifoldPoint point(localA, localB, normalOnBInWorld, depth);
    point.m_positionWorldOnA = pointA;
    point.m_positionWorldOnB = pointInWorld;
    point.m_partId0 = swapped ? m_partId1 : m_partId0;
    point.m_partId1 = swapped ? m_partId0 : m_partId1;
    point.m_index0 = swapped ? m_index1 : m_index0;
    point.m_index1 = swapped ? m_index0 : m_index1;
    callback.addSingleResult(point, w0, point.m_partId0, point.m_index0, w1, point.m_partId1, point.m_index1);
  }

  btCollisionWorld::ContactResultCallback& callback;
};

struct Candidates : btBroadphaseAabbCallback {
  Candidates(btCollisionWorld& world, btCollisionObject& probe, btCollisionWorld::ContactResultCallback& result)
      : world(world), probe(probe), result(result) {
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), probeMin, probeMax);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == &probe || !result.needsCollision(other->getBroadphaseHandle())) return true;
    const btCollisionObjectWrapper probeWrap(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(), -1, -1);
    const btCollisionShape* shape = other->getCollisionShape();
    if (!shape->isCompound()) {
      const btCollisionObjectWrapper otherWrap(nullptr, shape, other, other->getWorldTransform(), -1, -1);
      Meet(probeWrap, otherWrap, -1);
      return true;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const btCollisionObjectWrapper compoundWrap(nullptr, shape, other, other->getWorldTransform(), -1, -1);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      const btTransform at = other->getWorldTransform() * compound->getChildTransform(i);
      btVector3 lo, hi;
      child->getAabb(at, lo, hi);
      if (!TestAabbAgainstAabb2(lo, hi, probeMin, probeMax)) continue;
      const btCollisionObjectWrapper childWrap(&compoundWrap, child, other, at, -1, i);
      Meet(probeWrap, childWrap, i);
    }
    return true;
  }

  // child: the compound child the other side stands for, -1 for a whole object.
  void Meet(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b, int child) {
    btCollisionDispatcher& dispatcher = *static_cast<btCollisionDispatcher*>(world.getDispatcher());
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    BridgedResult found(&a, &b, result);
    // As Bullet's compound algorithm marks its results, so the child's collider is reported.
    if (child >= 0) found.setShapeIdentifiersB(-1, child);
    algorithm->processCollision(&a, &b, world.getDispatchInfo(), &found);
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
  }

  btCollisionWorld& world;
  btCollisionObject& probe;
  btCollisionWorld::ContactResultCallback& result;
  btVector3 probeMin, probeMax;
};

}  // namespace

void ContactTest(btCollisionWorld& world, btCollisionObject& probe, btCollisionWorld::ContactResultCallback& result) {
  if (probe.getCollisionShape()->isCompound()) {
    world.contactTest(&probe, result);
    return;
  }
  Candidates candidates(world, probe, result);
  world.getBroadphase()->aabbTest(candidates.probeMin, candidates.probeMax, candidates);
}

}  // namespace eng::physics_detail
