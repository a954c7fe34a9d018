#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_query.h"
#include "platform/scene/transform.h"

namespace eng::physics_detail {
namespace {

// Below these speeds for two seconds a body may fall asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.08f;
constexpr float kSleepAngular = 0.08f;

float MaxOf(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Pose of a collider's shape (its centre) in world space.
btTransform ShapeWorldPose(const ColliderState& c) {
  const Transform& t = c.collider->transform();
  return ToBt(t.TransformPoint(c.desc.center), t.rotation());
}

// Pose of a collider's shape relative to a body's object.
btTransform ShapeLocalPose(const Transform& bodyTransform, const ColliderState& c) {
  const Quaternion inverse = Quaternion::Inverse(bodyTransform.rotation());
  const Transform& t = c.collider->transform();
  const Vector3 position = inverse * (t.TransformPoint(c.desc.center) - bodyTransform.position());
  return ToBt(position, inverse * t.rotation());
}

// The collider's own changes and those of every transform between it and the body's object.
uint64_t ChainVersion(const Transform& collider, const Transform& body) {
  uint64_t sum = 0;
  for (const Transform* t = &collider; t && t != &body; t = t->parent()) sum += t->localVersion();
  return sum;
}

bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

Vector3 FrozenLinearFactor(RigidbodyConstraints c) {
  return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

Vector3 FrozenInertia(const Vector3& inertia, RigidbodyConstraints c) {
  // Zero inertia reads as infinite to Bullet: the body cannot turn about that axis of its own.
  return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : inertia.x,
          HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : inertia.y,
          HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : inertia.z};
}

}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  const auto* wa = static_cast<const Owner*>(oa->getUserPointer());
  const auto* wb = static_cast<const Owner*>(ob->getUserPointer());
  if (!wa || !wb) return false;
  // Triggers only answer their own contact tests after the step.
  if (wa->trigger || wb->trigger) return false;
  if (!wa->detect || !wb->detect) return false;
  // Kinematic and static geometry never meet: 300 cars over a road mesh must stay cheap.
  if (!wa->dynamic && !wb->dynamic) return false;
  if (wa->body && wa->body == wb->body) return false;
  return LayersCollide(wa->layer, wb->layer);
}

namespace {
bool IsStaticGeometry(const btCollisionObject* o) {
  return o->isStaticObject() && !o->isKinematicObject() && o->hasContactResponse();
}
}  // namespace

bool RestingDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if ((IsStaticGeometry(a) && !b->isActive()) || (IsStaticGeometry(b) && !a->isActive())) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

ColliderState* ResolveCollider(const btCollisionObject* object, int partId, int index) {
  const auto* owner = static_cast<const Owner*>(object->getUserPointer());
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider;
  if (!owner->body) return nullptr;
  const auto& kids = owner->body->children;
  if (kids.empty()) return nullptr;
  if (partId == -1 && index >= 0 && index < static_cast<int>(kids.size())) return kids[index];
  for (ColliderState* c : kids) {
    if (c->desc.kind == ShapeDesc::Kind::Mesh) return c;
  }
  return kids.front();
}

Vector3 PointVelocity(const btRigidBody& body, const btVector3& point) {
  return ToEng(body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition()));
}

void WorldImpl::Resolve() {
  if (settingsVersion != SettingsVersion()) {
    settingsVersion = SettingsVersion();
    world.setGravity(ToBt(Physics::gravity()));
    for (auto& b : bodies) b->needsRebuild = true;
    for (auto& c : colliders) {
      if (c->inWorld) RemoveStandalone(*c);
      if (!c->body || c->trigger) c->needsShape = true;
    }
  }
  for (auto& c : colliders) {
    // A collider moved under another parent may now belong to another body.
    if (c->collider->transform().parent() != c->parent) topologyDirty = true;
    const bool meshChanged = c->desc.kind == ShapeDesc::Kind::Mesh && c->desc.mesh &&
                             c->desc.mesh->version != c->meshVersion;
    if (meshChanged) {
      c->needsShape = true;
      if (c->body) c->body->needsRebuild = true;
    } else if (const int layer = c->collider->gameObject().layer(); layer != c->layer && !c->needsShape) {
      c->layer = layer;
      RefilterStandalone(*c);
    }
  }
  for (auto& b : bodies) {
    if (b->owner.layer != b->rb->gameObject().layer()) b->needsFilter = true;
    if (b->needsFilter && !b->needsRebuild) RefilterBody(*b);
    b->needsFilter = false;
  }
  if (topologyDirty) {
    topologyDirty = false;
    for (auto& c : colliders) {
      c->parent = c->collider->transform().parent();
      Rigidbody* rb = c->collider->attachedRigidbody();
      BodyState* wanted = rb ? Find(rb) : nullptr;
      if (wanted == c->body) continue;
      if (c->body) c->body->needsRebuild = true;
      RemoveStandalone(*c);
      c->body = wanted;
      c->needsShape = true;
      if (wanted) wanted->needsRebuild = true;
    }
  }
  for (auto& c : colliders) {
    if (!c->needsShape) continue;
    RemoveStandalone(*c);
    BuildShape(*c);
    if (!c->body || c->trigger) {
      AddStandalone(*c);
    }
    if (c->body) c->body->needsRebuild = true;
  }
  for (auto& b : bodies) {
    if (b->needsRebuild) RebuildBody(*b);
  }
  // After the bodies, so a new wheel finds its body's Bullet object.
  for (auto& w : wheels) {
    Rigidbody* rb = w->wheel->attachedRigidbody();
    BodyState* wanted = rb ? Find(rb) : nullptr;
    if (wanted != w->body || (wanted && !w->constraint)) AttachWheel(*w, wanted);
  }
  ResolveJoints();
}

void WorldImpl::BuildShape(ColliderState& c) {
  c.needsShape = false;
  c.desc = c.collider->Describe();
  c.trigger = c.collider->isTrigger();
  c.layer = c.collider->gameObject().layer();
  c.shape.reset();
  c.triangles.reset();
  c.volume = 0.0f;
  const Vector3 scale = c.collider->transform().lossyScale();
  const Vector3 absScale(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  const ShapeDesc& d = c.desc;
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      const Vector3 half = Vector3::Scale(d.size, absScale) * 0.5f;
      c.shape = std::make_unique<btBoxShape>(ToBt(half));
      c.volume = 8.0f * half.x * half.y * half.z;
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      const float r = d.radius * MaxOf(absScale);
      c.shape = std::make_unique<btSphereShape>(r);
      c.volume = 4.18879f * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      const float r = d.radius * MaxOf(absScale);
      const float axisScale = absScale[static_cast<int>(d.direction)];
      const float straight = std::max(d.height * axisScale - 2.0f * r, 0.0f);
      switch (d.direction) {
        case CapsuleDirection::X: c.shape = std::make_unique<btCapsuleShapeX>(r, straight); break;
        case CapsuleDirection::Y: c.shape = std::make_unique<btCapsuleShape>(r, straight); break;
        case CapsuleDirection::Z: c.shape = std::make_unique<btCapsuleShapeZ>(r, straight); break;
      }
      c.volume = 3.14159f * r * r * straight + 4.18879f * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh || d.mesh->triangles().size() < 3) break;
      c.meshVersion = d.mesh->version;
      c.triangles = std::make_unique<btTriangleMesh>(true, false);
      const auto& v = d.mesh->vertices;
      const auto& tris = d.mesh->triangles();
      for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        c.triangles->addTriangle(ToBt(Vector3::Scale(v[tris[i]], scale)),
                                 ToBt(Vector3::Scale(v[tris[i + 1]], scale)),
                                 ToBt(Vector3::Scale(v[tris[i + 2]], scale)), false);
      }
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.triangles.get(), true);
      break;
    }
    case ShapeDesc::Kind::None: break;
  }
}

void WorldImpl::OfferPairsAgain(btCollisionObject& object) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  world.getPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
  // Out of everything's reach and back: the broadphase tests the object against all it
  // overlaps once more, under the filter's new answer (its tree reuses its nodes for this).
  const btVector3 far(1e9f, 1e9f, 1e9f);
  broadphase.setAabb(proxy, far, far + btVector3(1, 1, 1), &dispatcher);
  world.updateSingleAabb(&object);
}

void WorldImpl::RefilterBody(BodyState& b) {
  if (!b.body) return;
  b.owner.layer = b.rb->gameObject().layer();
  b.owner.detect = b.rb->detectCollisions_;
  OfferPairsAgain(*b.body);
  // A body resting on what it may now pass through must wake to fall.
  if (!b.rb->isKinematic_) b.body->activate(true);
  for (auto& c : colliders) {
    if (c->body == &b && c->trigger) c->owner.detect = b.owner.detect;
  }
}

void WorldImpl::RefilterStandalone(ColliderState& c) {
  if (!c.inWorld) return;
  c.owner.layer = c.layer;
  OfferPairsAgain(*c.object);
}

void WorldImpl::AddStandalone(ColliderState& c) {
  if (!c.shape || c.inWorld) return;
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserPointer(&c.owner);
  c.owner = Owner{};
  c.owner.collider = &c;
  c.owner.layer = c.layer;
  c.owner.trigger = c.trigger;
  c.owner.detect = !c.body || c.body->rb->detectCollisions();
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->setFriction(0.6f);
  if (c.body) {
    c.localInBody = ShapeLocalPose(c.body->rb->transform(), c);
    c.object->setWorldTransform(ShapeWorldPose(c));
  } else {
    c.object->setWorldTransform(ShapeWorldPose(c));
  }
  c.lastPosition = c.collider->transform().position();
  c.lastRotation = c.collider->transform().rotation();
  world.addCollisionObject(c.object.get());
  c.inWorld = true;
}

void WorldImpl::RemoveStandalone(ColliderState& c) {
  if (c.inWorld) world.removeCollisionObject(c.object.get());
  c.inWorld = false;
  c.object.reset();
}

void WorldImpl::RemoveBody(BodyState& b) {
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void WorldImpl::RebuildBody(BodyState& b) {
  b.needsRebuild = false;
  Rigidbody& rb = *b.rb;
  Transform& t = rb.transform();
  Vector3 velocity = rb.velocity_;
  Vector3 angular = rb.angularVelocity_;
  if (b.body) {
    velocity = ToEng(b.body->getLinearVelocity());
    angular = ToEng(b.body->getAngularVelocity());
  }
  RemoveBody(b);

  b.children.clear();
  float totalVolume = 0.0f;
  Vector3 centroid;
  for (auto& c : colliders) {
    if (c->body != &b || c->trigger || !c->shape) continue;
    if (c->desc.kind == ShapeDesc::Kind::Mesh && !rb.isKinematic_) {
      Log::Warning("MeshCollider on a dynamic body is ignored: " + c->collider->gameObject().name());
      continue;
    }
    c->localInBody = ShapeLocalPose(t, *c);
    c->chainVersion = ChainVersion(c->collider->transform(), t);
    b.children.push_back(c.get());
    totalVolume += c->volume;
    centroid += ToEng(c->localInBody.getOrigin()) * c->volume;
  }
  b.com = rb.customCenterOfMass_ ? rb.centerOfMass_
                                 : (totalVolume > 0 ? centroid / totalVolume : Vector3::zero);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  Vector3 inertia;
  for (ColliderState* c : b.children) {
    btTransform relative = c->localInBody;
    relative.setOrigin(relative.getOrigin() - ToBt(b.com));
    compound->addChildShape(relative, c->shape.get());
    if (c->volume <= 0) continue;
    const float share = rb.mass_ * c->volume / totalVolume;
    btVector3 own;
    c->shape->calculateLocalInertia(share, own);
    const btVector3 d = relative.getOrigin();
    inertia += ToEng(own) + Vector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                    d.x() * d.x() + d.y() * d.y()) * share;
  }
  if (totalVolume <= 0) inertia = Vector3::one * (rb.mass_ / 6.0f);
  b.inertia = inertia;

  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape) : compound.get();
  const bool kinematic = rb.isKinematic_;
  const float mass = kinematic ? 0.0f : rb.mass_;
  const btVector3 localInertia = kinematic ? btVector3(0, 0, 0) : ToBt(FrozenInertia(inertia, rb.constraints_));
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, localInertia);
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, localInertia);
  }
  b.compound = std::move(compound);

  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  const Vector3 position = t.position();
  const Quaternion rotation = t.rotation();
  const btTransform pose = ToBt(position + rotation * b.com, rotation);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.setLinearFactor(ToBt(FrozenLinearFactor(rb.constraints_)));
  body.setAngularFactor(btVector3(1, 1, 1));
  body.setDamping(0, 0);
  body.updateInertiaTensor();
  // Bullet's own continuous detection only handles convex bodies; ours are compounds, so the
  // world sweeps them itself after the step.
  b.sweepRadius = 0.0f;
  if (rb.collisionMode_ != CollisionDetectionMode::Discrete && !b.children.empty()) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    b.sweepRadius = 0.4f * std::min({size.x(), size.y(), size.z()});
    b.sweepCentre = (lo + hi) * 0.5f;
  }
  body.setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
  b.owner = Owner{};
  b.owner.body = &b;
  b.owner.layer = rb.gameObject().layer();
  b.owner.dynamic = !kinematic;
  b.owner.detect = rb.detectCollisions_;
  body.setUserPointer(&b.owner);
  world.addRigidBody(&body);
  if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
  if (!kinematic) {
    body.setLinearVelocity(ToBt(velocity));
    body.setAngularVelocity(ToBt(angular));
  }
  b.inWorld = true;
  b.writtenPosition = position;
  b.writtenRotation = rotation;
  for (auto& c : colliders) {
    if (c->body == &b && c->trigger) c->localInBody = ShapeLocalPose(t, *c);
  }
}

void WorldImpl::TakeOverTransforms() {
  // Twice a step (before the step's scripts and after them): the second often finds nothing
  // moved. Rebuilt bodies take their poses from their transforms themselves.
  if (takenOverAt == Transform::changesEverywhere()) return;
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.body) continue;
    Transform& t = b.rb->transform();
    if (b.showingInterpolated) {
      b.showingInterpolated = false;
      // Untouched since it was drawn: the step goes on from the body's own pose.
      if (t.position() == b.shownPosition && t.rotation() == b.shownRotation) {
        t.SetPositionAndRotation(b.writtenPosition, b.writtenRotation);
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
      }
    }
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (position != b.writtenPosition || rotation != b.writtenRotation) {
      const btTransform pose = ToBt(position + rotation * b.com, rotation);
      b.body->setWorldTransform(pose);
      b.body->setInterpolationWorldTransform(pose);
      b.body->activate();
      b.preStepPose = pose;  // a moved body is drawn where it was put, not swept there
      world.updateSingleAabb(b.body.get());
      b.writtenPosition = position;
      b.writtenRotation = rotation;
    }
    bool moved = false;
    for (size_t i = 0; i < b.children.size(); ++i) {
      ColliderState& c = *b.children[i];
      // Only a collider that moved inside its body is posed again; the body carrying it along
      // changes nothing (a collider on the body's own object never moves inside it).
      const uint64_t version = ChainVersion(c.collider->transform(), t);
      if (version == c.chainVersion) continue;
      c.chainVersion = version;
      const btTransform local = ShapeLocalPose(t, c);
      if (SamePose(local, c.localInBody)) continue;
      c.localInBody = local;
      btTransform relative = local;
      relative.setOrigin(relative.getOrigin() - ToBt(b.com));
      b.compound->updateChildTransform(static_cast<int>(i), relative, false);
      moved = true;
    }
    if (moved) {
      b.compound->recalculateLocalAabb();
      world.updateSingleAabb(b.body.get());
    }
  }
  for (auto& cp : colliders) {
    ColliderState& c = *cp;
    if (!c.inWorld || c.body) continue;
    const Transform& t = c.collider->transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (position == c.lastPosition && rotation == c.lastRotation) continue;
    c.lastPosition = position;
    c.lastRotation = rotation;
    c.object->setWorldTransform(ShapeWorldPose(c));
    world.updateSingleAabb(c.object.get());
  }
  takenOverAt = Transform::changesEverywhere();
}

void WorldImpl::FlushBodyInputs(float dt) {
  int iterations = 10;
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    Rigidbody& rb = *b.rb;
    if (!b.body) continue;
    btRigidBody& body = *b.body;
    if (rb.hasMoveTarget_) {
      rb.hasMoveTarget_ = false;
      const btTransform pose = ToBt(rb.movePosition_ + rb.moveRotation_ * b.com, rb.moveRotation_);
      body.setWorldTransform(pose);
      // A kinematic body keeps its previous pose as the start of the move, so Bullet gives it
      // the velocity that carries it there and it pushes what is in the way.
      if (!rb.isKinematic_) body.setInterpolationWorldTransform(pose);
      body.activate();
    }
    if (rb.isKinematic_) {
      b.preStepVelocity = Vector3::zero;
      b.preStepAngularVelocity = Vector3::zero;
      continue;
    }
    iterations = std::max(iterations, rb.solverIterations_);
    const bool pushed = rb.pendingForce_ != Vector3::zero || rb.pendingTorque_ != Vector3::zero ||
                        rb.pendingImpulse_ != Vector3::zero ||
                        rb.pendingAngularVelocityChange_ != Vector3::zero ||
                        rb.pendingAngularAcceleration_ != Vector3::zero;
    if (pushed) {
      body.activate();
      body.applyCentralForce(ToBt(rb.pendingForce_));
      body.applyTorque(ToBt(rb.pendingTorque_));
      body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
      body.setAngularVelocity(body.getAngularVelocity() +
                              ToBt(rb.pendingAngularVelocityChange_ + rb.pendingAngularAcceleration_ * dt));
      rb.pendingForce_ = rb.pendingTorque_ = rb.pendingImpulse_ = Vector3::zero;
      rb.pendingAngularVelocityChange_ = rb.pendingAngularAcceleration_ = Vector3::zero;
    }
    if (rb.drag_ > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag_ * dt));
    if (rb.angularDrag_ > 0) body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag_ * dt));
    b.preStepPose = body.getWorldTransform();
    b.hasStepped = true;
    b.preStepVelocity = ToEng(body.getLinearVelocity());
    b.preStepAngularVelocity = ToEng(body.getAngularVelocity());
  }
  world.getSolverInfo().m_numIterations = iterations;
}

void WorldImpl::ApplyFreezes() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    Rigidbody& rb = *b.rb;
    if (!b.body || rb.isKinematic_ || !HasAny(rb.constraints_, RigidbodyConstraints::FreezeRotation)) continue;
    // Inertia keeps impulses from turning the body; this removes what integration leaks in.
    const btMatrix3x3& basis = b.body->getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * b.body->getAngularVelocity();
    if (HasAny(rb.constraints_, RigidbodyConstraints::FreezeRotationX)) local.setX(0);
    if (HasAny(rb.constraints_, RigidbodyConstraints::FreezeRotationY)) local.setY(0);
    if (HasAny(rb.constraints_, RigidbodyConstraints::FreezeRotationZ)) local.setZ(0);
    b.body->setAngularVelocity(basis * local);
  }
}

void WorldImpl::WriteBackPoses() {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    if (!b.body || b.rb->destroyPending()) continue;
    if (!b.body->isActive() && !b.rb->isKinematic_) continue;
    const btTransform& pose = b.body->getWorldTransform();
    const Quaternion rotation = ToEng(pose.getRotation());
    const Vector3 position = ToEng(pose.getOrigin()) - rotation * b.com;
    if (position == b.writtenPosition && rotation == b.writtenRotation) continue;
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(position, rotation);
    // Keep what the transform reads back, so rounding never looks like a teleport.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
  }
}

void WorldImpl::ShowInterpolatedPoses(float fraction, float step) {
  for (auto& bp : bodies) {
    BodyState& b = *bp;
    Rigidbody& rb = *b.rb;
    if (!b.body || !b.hasStepped || rb.isKinematic_ || rb.destroyPending() || !b.body->isActive()) continue;
    if (rb.interpolation_ == RigidbodyInterpolation::None) continue;
    Transform& t = rb.transform();
    if (b.showingInterpolated && (t.position() != b.shownPosition || t.rotation() != b.shownRotation)) {
      b.showingInterpolated = false;  // moved by game code: the next step takes it over
      continue;
    }
    const btTransform& now = b.body->getWorldTransform();
    btVector3 origin;
    btQuaternion turn;
    if (rb.interpolation_ == RigidbodyInterpolation::Interpolate) {
      // Drawn a step behind, between the last two poses, so it never shows a guess.
      origin = b.preStepPose.getOrigin().lerp(now.getOrigin(), fraction);
      turn = b.preStepPose.getRotation().slerp(now.getRotation(), fraction);
    } else {
      const float ahead = fraction * step;
      origin = now.getOrigin() + b.body->getLinearVelocity() * ahead;
      const btVector3 spin = b.body->getAngularVelocity();
      const btScalar rate = spin.length();
      turn = rate > 1e-6f ? btQuaternion(spin / rate, rate * ahead) * now.getRotation() : now.getRotation();
    }
    const Quaternion rotation = ToEng(turn);
    t.SetPositionAndRotation(ToEng(origin) - rotation * b.com, rotation);
    b.shownPosition = t.position();
    b.shownRotation = t.rotation();
    b.showingInterpolated = true;
  }
}

}  // namespace eng::physics_detail
