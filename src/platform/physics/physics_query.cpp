#include "platform/physics/physics_query.h"

#include <algorithm>

#include "platform/physics/detail/ray_filter.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace eng {
namespace {

using namespace physics_detail;

WorldImpl* Impl() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? &world->impl() : nullptr;
}

QueryFilter FilterFor(uint32_t mask) {
  QueryFilter f;
  f.layerMask = mask;
  f.hitTriggers = Physics::queriesHitTriggers();
  return f;
}

RaycastHit MakeHit(ColliderState* c, const Vector3& point, const Vector3& normal, float distance, int triangle) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = c->collider;
  hit.rigidbody = c->collider->attachedRigidbody();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->collider->transform();
  hit.triangleIndex = triangle;
  return hit;
}

// Every accepted hit along a ray, for RaycastAll.
struct AllRay : btCollisionWorld::RayResultCallback {
  explicit AllRay(const QueryFilter& filter) : filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = ResolveCollider(r.m_collisionObject, part, index);
    if (!filter.AcceptsCollider(c)) return m_closestHitFraction;
    const btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({c, r.m_hitFraction, ToEng(normal.normalized()),
                    c->desc.kind == ShapeDesc::Kind::Mesh ? index : -1});
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep going: every hit counts
  }
  struct Found {
    ColliderState* collider;
    float fraction;
    Vector3 normal;
    int triangle;
  };
  QueryFilter filter;
  std::vector<Found> hits;
};

struct SweepFilter : btCollisionWorld::ConvexResultCallback {
  explicit SweepFilter(const QueryFilter& filter) : filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = ResolveCollider(r.m_hitCollisionObject, part, index);
    if (!filter.AcceptsCollider(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    point = ToEng(r.m_hitPointLocal);
    normal = ToEng(normalInWorld ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    triangle = c->desc.kind == ShapeDesc::Kind::Mesh ? index : -1;
    return r.m_hitFraction;
  }
  QueryFilter filter;
  ColliderState* collider = nullptr;
  Vector3 point, normal;
  int triangle = -1;
};

struct OverlapProbe : btCollisionWorld::ContactResultCallback {
  OverlapProbe(const btCollisionObject* self, const QueryFilter& filter) : self(self), filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self && filter.AcceptsObject(object);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderState* c = ResolveCollider(other, selfFirst ? part1 : part0, selfFirst ? index1 : index0);
    if (filter.AcceptsCollider(c)) found.push_back(c);
    return 0;
  }
  const btCollisionObject* self;
  QueryFilter filter;
  std::vector<ColliderState*> found;
};

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  WorldImpl* w = Impl();
  const Vector3 dir = direction.normalized();
  if (!w || dir == Vector3::zero || maxDistance <= 0) return false;
  const float length = std::min(maxDistance, 1e7f);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  ClosestRay ray(from, to, FilterFor(layerMask));
  w->world.rayTest(from, to, ray);
  if (!ray.hasHit() || !ray.collider) return false;
  const float distance = ray.m_closestHitFraction * length;
  hit = MakeHit(ray.collider, origin + dir * distance, ToEng(ray.normal.normalized()), distance, ray.triangle);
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
    result.push_back(MakeHit(f.collider, origin + dir * distance, f.normal, distance, f.triangle));
  }
  return result;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask) {
  WorldImpl* w = Impl();
  const Vector3 dir = direction.normalized();
  if (!w || dir == Vector3::zero || maxDistance <= 0 || radius <= 0) return false;
  const float length = std::min(maxDistance, 1e7f);
  btSphereShape sphere(radius);
  SweepFilter sweep(FilterFor(layerMask));
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  w->world.convexSweepTest(&sphere, from, to, sweep);
  if (!sweep.collider) return false;
  hit = MakeHit(sweep.collider, sweep.point, sweep.normal.normalized(), sweep.m_closestHitFraction * length,
                sweep.triangle);
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask) {
  std::vector<Collider*> result;
  WorldImpl* w = Impl();
  if (!w || radius <= 0) return result;
  btSphereShape sphere(radius);
  btCollisionObject probeObject;
  probeObject.setCollisionShape(&sphere);
  probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapProbe probe(&probeObject, FilterFor(layerMask));
  w->world.contactTest(&probeObject, probe);
  std::sort(probe.found.begin(), probe.found.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->id.Key() < b->id.Key(); });
  probe.found.erase(std::unique(probe.found.begin(), probe.found.end()), probe.found.end());
  for (ColliderState* c : probe.found) result.push_back(c->collider);
  return result;
}

}  // namespace eng
