#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/bullet_memory.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace eng::physics_detail {

struct BodyState;
struct ColliderState;
struct JointState;
class WheelConstraint;

// What a Bullet collision object stands for; read by the pair filter and the queries.
struct Owner {
  BodyState* body = nullptr;          // a rigid body's compound
  ColliderState* collider = nullptr;  // a static collider or a trigger
  int layer = 0;
  bool dynamic = false;
  bool detect = true;
  bool trigger = false;
};

struct ColliderState {
  Collider* collider = nullptr;
  HandleId id;
  ShapeDesc desc;
  uint64_t meshVersion = 0;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers only
  Owner owner;
  BodyState* body = nullptr;  // the body it compounds into (or follows, for a trigger)
  btTransform localInBody = btTransform::getIdentity();  // relative to the body's object
  // The local versions summed from the collider's transform up to its body's (exclusive) when
  // localInBody was last taken: while the sum stays, the collider kept its place in the body.
  uint64_t chainVersion = 0;
  Vector3 lastPosition;
  Quaternion lastRotation;
  int layer = 0;
  const Transform* parent = nullptr;  // seen at the last attach, to notice re-parenting
  bool trigger = false;
  bool needsShape = true;
  bool inWorld = false;
  float volume = 0.0f;  // cubic metres, for the automatic centre of mass
};

struct BodyState {
  Rigidbody* rb = nullptr;
  HandleId id;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  Owner owner;
  std::vector<ColliderState*> children;  // in compound order
  Vector3 com;                            // local centre of mass in use
  Vector3 inertia;                        // kg m^2 about the body axes, before freezes
  Vector3 writtenPosition;                // transform pose last written or taken over
  Quaternion writtenRotation;
  // While set, the transform shows an interpolated pose for drawing, not the body's own.
  bool showingInterpolated = false;
  bool hasStepped = false;  // preStepPose holds a real pose
  Vector3 shownPosition;
  Quaternion shownRotation;
  Vector3 preStepVelocity;                // for contact relative velocities
  Vector3 preStepAngularVelocity;
  btTransform preStepPose = btTransform::getIdentity();  // centre-of-mass frame when the step began
  btVector3 sweepCentre{0, 0, 0};         // continuous detection: middle of the shapes, body frame
  float sweepRadius = 0.0f;               // continuous detection: metres, 0 = off
  bool needsRebuild = true;
  bool needsFilter = false;  // layer or collision switch changed; the shapes did not
  bool inWorld = false;
};

struct WheelState {
  WheelCollider* wheel = nullptr;
  HandleId id;
  BodyState* body = nullptr;
  std::unique_ptr<btRigidBody> spin;  // the wheel's own rotation, about world X
  std::unique_ptr<WheelConstraint> constraint;
  btJointFeedback feedback;
  bool grounded = false;
  WheelHit hit;
  HandleId hitCollider;
  Vector3 rayFrom, rayTo;
  float bumpStopForce = 0.0f;  // newtons, last step
  float suspensionForce = 0.0f;
};

// Decides which broadphase pairs reach the narrow phase: layers, triggers, and the rule that
// kinematic and static objects never test against each other.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet skips a pair's narrow phase only when both sides sleep, and static geometry never
// sleeps: this also skips a sleeping body against static geometry (not triggers, which must
// still see a body asleep inside them, nor kinematic bodies, which wake what they touch). The
// pair's contacts stay as they were, so the solver sees the same contacts in the same order.
struct RestingDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Contact call-out bookkeeping: the collider pairs that touched after the previous step.
struct PairKey {
  uint64_t a = 0;
  uint64_t b = 0;
  auto operator<=>(const PairKey&) const = default;
};

// One manifold point as the contact call-outs need it, copied out of Bullet after the step.
struct ContactRecord {
  PairKey key;
  ContactPoint point;           // thisCollider/otherCollider filled at delivery
  Vector3 normalOnA;            // from b towards a
  Vector3 relativeVelocityOfB;  // b's velocity minus a's at the point
  int order = 0;                // manifold order: sorting by it too keeps the sort stable
  bool close = false;           // within the touch slop
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  // First, so Bullet's memory goes through the kept blocks before anything below allocates.
  struct MemoryInstalled {
    MemoryInstalled() { InstallBulletMemory(); }
  } memoryInstalled;
  btDefaultCollisionConfiguration configuration;
  RestingDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  LayerFilter filter;
  btEmptyShape emptyShape;
  btSphereShape spinShape{0.05f};

  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<std::unique_ptr<WheelState>> wheels;
  std::vector<std::unique_ptr<JointState>> joints;
  // States of bodies and colliders that left the world (a car parking), taken again by the
  // next that joins, so parking and coming back allocate nothing of ours.
  std::vector<std::unique_ptr<BodyState>> spareBodies;
  std::vector<std::unique_ptr<ColliderState>> spareColliders;
  bool topologyDirty = true;
  uint64_t settingsVersion = 0;
  // Transform::changesEverywhere() after the last take-over: equal means nothing moved since.
  uint64_t takenOverAt = ~0ull;
  std::vector<PairKey> touching;  // sorted
  std::vector<PairKey> overlapping;  // trigger pairs, sorted
  // Call-out buffers kept between steps, so a steady step allocates nothing.
  std::vector<ContactRecord> contactRecords;
  std::vector<std::pair<size_t, size_t>> beganContacts;  // ranges of contactRecords
  std::vector<PairKey> pairsNow, pairsEntered, pairsExited;
  std::vector<ColliderState*> probeFound;
  Collision collisionForA, collisionForB;  // what a new contact tells each side, refilled per event

  BodyState* Find(Rigidbody* rb);
  // Step phases (body_builder.cpp).
  void Resolve();
  void BuildShape(ColliderState& c);
  void RebuildBody(BodyState& b);
  void AddStandalone(ColliderState& c);
  void RemoveStandalone(ColliderState& c);
  void RemoveBody(BodyState& b);
  void TakeOverTransforms();
  void FlushBodyInputs(float dt);
  void WriteBackPoses();
  void ShowInterpolatedPoses(float fraction, float step);
  void ApplyFreezes();
  void StopFastBodiesAtFirstHit();
  void RefreshFilters();
  // A body's or a standalone collider's pairs filtered again after its layer or collision
  // switch changed: the filter fields are updated and the object's pairs found afresh.
  void RefilterBody(BodyState& b);
  void OfferPairsAgain(btCollisionObject& object);
  void RefilterStandalone(ColliderState& c);
  // Wheels (wheel_step.cpp).
  void AttachWheel(WheelState& w, BodyState* body);
  void StepWheels(float dt);
  // Joints (joint_step.cpp): built once both bodies exist, dropped before a body goes.
  void ResolveJoints();
  void DetachJoints(BodyState& body);
  // Call-outs (contact_events.cpp).
  void DeliverTriggerEvents();
  void DeliverContactEvents();
  void GatherDebugLines();
};

// Which collider a contact or ray hit on an object means: the compound's child index, or for
// a triangle mesh inside a compound, that body's first mesh child.
ColliderState* ResolveCollider(const btCollisionObject* object, int partId, int index);
Vector3 PointVelocity(const btRigidBody& body, const btVector3& point);
bool LayersCollide(int a, int b);
uint64_t SettingsVersion();

}  // namespace eng::physics_detail
