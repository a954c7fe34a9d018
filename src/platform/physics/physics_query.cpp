#include "platform/physics/physics_query.h"

#include <algorithm>

#include "platform/physics/detail/query_callbacks.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace eng {
namespace {

using namespace physics_detail;

WorldImpl* Impl() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? &world->impl() : nullptr;
}

QueryFilter FilterFor(uint32_t mask, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  QueryFilter f;
  f.layerMask = mask;
  f.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers()
                                                                 : triggers == QueryTriggerInteraction::Collide;
  return f;
}

RaycastHit MakeHit(const QueryHit& found, const Vector3& point, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = ToEng(found.normal);
  hit.distance = distance;
  hit.collider = found.collider->collider;
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
  hit.triangleIndex = found.triangle;
  return hit;
}

// Every accepted hit along a ray, for RaycastAll.
struct AllRay : Filtered<btCollisionWorld::RayResultCallback> {
  using Filtered::Filtered;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const QueryHit h = ReadHit(r.m_collisionObject, r.m_localShapeInfo, r.m_hitNormalLocal, normalInWorld);
    if (!filter.AcceptsCollider(h.collider)) return m_closestHitFraction;
    hits.push_back({h, r.m_hitFraction});
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep going: every hit counts
  }
  struct Found {
    QueryHit hit;
    float fraction;
  };
  std::vector<Found> hits;
};

struct ClosestSweep : Filtered<btCollisionWorld::ConvexResultCallback> {
  using Filtered::Filtered;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const QueryHit h = ReadHit(r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitNormalLocal, normalInWorld);
    if (!filter.AcceptsCollider(h.collider) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit = h;
    point = ToEng(r.m_hitPointLocal);
    return r.m_hitFraction;
  }
  QueryHit hit;
  Vector3 point;
};

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  WorldImpl* w = Impl();
  const Vector3 dir = direction.normalized();
  if (!w || dir == Vector3::zero || maxDistance <= 0) return false;
  const float length = std::min(maxDistance, 1e7f);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  ClosestRay ray(from, to, FilterFor(layerMask, triggers));
  w->world.rayTest(from, to, ray);
  if (!ray.hasHit() || !ray.hit.collider) return false;
  const float distance = ray.m_closestHitFraction * length;
  hit = MakeHit(ray.hit, origin + dir * distance, distance);
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask) {
  std::vector<RaycastHit> result;
  WorldImpl* w = Impl();
  const Vector3 dir = direction.normalized();
  if (!w || dir == Vector3::zero || maxDistance <= 0) return result;
  const float length = std::min(maxDistance, 1e7f);
  AllRay ray(FilterFor(layerMask));
  w->world.rayTest(ToBt(origin), ToBt(origin + dir * length), ray);
  std::stable_sort(ray.hits.begin(), ray.hits.end(),
                   [](const AllRay::Found& a, const AllRay::Found& b) { return a.fraction < b.fraction; });
  for (const auto& f : ray.hits) {
    const float distance = f.fraction * length;
    result.push_back(MakeHit(f.hit, origin + dir * distance, distance));
  }
  return result;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  WorldImpl* w = Impl();
  const Vector3 dir = direction.normalized();
  if (!w || dir == Vector3::zero || maxDistance <= 0 || radius <= 0) return false;
  const float length = std::min(maxDistance, 1e7f);
  btSphereShape sphere(radius);
  ClosestSweep sweep(FilterFor(layerMask, triggers));
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  w->world.convexSweepTest(&sphere, from, to, sweep);
  if (!sweep.hit.collider) return false;
  hit = MakeHit(sweep.hit, sweep.point, sweep.m_closestHitFraction * length);
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> result;
  WorldImpl* w = Impl();
  if (!w || radius <= 0) return result;
  btSphereShape sphere(radius);
  btCollisionObject probeObject;
  probeObject.setCollisionShape(&sphere);
  probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  ContactProbe probe(&probeObject, FilterFor(layerMask, triggers));
  w->world.contactTest(&probeObject, probe);
  std::sort(probe.found.begin(), probe.found.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->id.Key() < b->id.Key(); });
  probe.found.erase(std::unique(probe.found.begin(), probe.found.end()), probe.found.end());
  for (ColliderState* c : probe.found) result.push_back(c->collider);
  return result;
}

}  // namespace eng
