#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/physics/detail/joint_state.h"
#include "platform/physics/detail/wheel_constraint.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_query.h"
#include "platform/scene/scene.h"

namespace eng {
namespace {
PhysicsWorld* gCurrent = nullptr;

// The one register and unregister path of bodies, colliders and wheels: a component gets a
// fresh state in its kind's list, tied to it through its link, and loses both together. Body
// and collider states that leave are emptied and kept as spares for the next to register.
template <typename State, typename Component>
State& Track(PhysicsWorld& world, std::vector<std::unique_ptr<State>>& list,
             physics_detail::WorldLink<State>& link, const Component& component,
             std::vector<std::unique_ptr<State>>* spares = nullptr) {
  if (spares && !spares->empty()) {
    list.push_back(std::move(spares->back()));
    spares->pop_back();
  } else {
    list.push_back(std::make_unique<State>());
  }
  State& state = *list.back();
  state.id = component.handleId();
  link.world = &world;
  link.state = &state;
  return state;
}

// A state as a new one, its Bullet objects freed (users before what they use); a body keeps
// the room of its child list.
void Empty(physics_detail::BodyState& state) {
  state.body.reset();
  state.compound.reset();
  std::vector<physics_detail::ColliderState*> children = std::move(state.children);
  state = physics_detail::BodyState{};
  children.clear();
  state.children = std::move(children);
}

void Empty(physics_detail::ColliderState& state) {
  state.object.reset();
  state.shape.reset();
  state.triangles.reset();
  state = physics_detail::ColliderState{};
}

template <typename State>
void Untrack(std::vector<std::unique_ptr<State>>& list, physics_detail::WorldLink<State>& link,
             std::vector<std::unique_ptr<State>>* spares = nullptr) {
  State* state = link.state;
  link.Reset();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == state; });
  if (it == list.end()) return;
  if constexpr (requires { Empty(**it); }) {
    if (spares) {
      Empty(**it);
      spares->push_back(std::move(*it));
    }
  }
  list.erase(it);
}
}  // namespace

namespace physics_detail {

WorldImpl::WorldImpl() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(ToBt(Physics::gravity()));
  world.getSolverInfo().m_numIterations = 10;
  settingsVersion = SettingsVersion();
}

WorldImpl::~WorldImpl() {
  for (auto& j : joints) j->joint->link_.Reset();
  for (auto& b : bodies) DetachJoints(*b);
  for (auto& w : wheels) AttachWheel(*w, nullptr);
  for (auto& b : bodies) RemoveBody(*b);
  for (auto& c : colliders) RemoveStandalone(*c);
}

BodyState* WorldImpl::Find(Rigidbody* rb) {
  for (auto& b : bodies) {
    if (b->rb == rb) return b.get();
  }
  return nullptr;
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld()
    : impl_(std::make_unique<physics_detail::WorldImpl>()), engine_(Engine::CurrentOrNull()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not reach back into it.
  for (auto& w : impl_->wheels) w->wheel->wheelLink_.Reset();
  for (auto& b : impl_->bodies) b->rb->link_.Reset();
  for (auto& c : impl_->colliders) c->collider->link_.Reset();
  impl_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  // Components enabled before the world existed join it now.
  Scene& scene = engine.scene();
  for (Rigidbody* body : scene.FindObjectsOfType<Rigidbody>()) {
    if (body->isActiveAndEnabled() && !body->gameObject().parkedInHierarchy()) world.Register(*body);
  }
  for (Collider* collider : scene.FindObjectsOfType<Collider>()) {
    if (!collider->isActiveAndEnabled() || collider->gameObject().parkedInHierarchy()) continue;
    if (auto* wheel = dynamic_cast<WheelCollider*>(collider)) {
      world.Register(*wheel);
    } else {
      world.Register(*collider);
    }
  }
  return world;
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  // Tests run several engines in turn: the cached world must be the current engine's.
  if (!gCurrent || gCurrent->engine_ != engine) {
    gCurrent = engine->GetSystem<PhysicsWorld>();
  }
  return gCurrent;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.link_.state) return;
  physics_detail::BodyState& state = Track(*this, impl_->bodies, body.link_, body, &impl_->spareBodies);
  state.rb = &body;
  state.owner.body = &state;
  impl_->topologyDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  physics_detail::BodyState* state = body.link_.state;
  if (!state) return;
  if (btRigidBody* live = state->body.get()) {
    body.velocity_ = physics_detail::ToEng(live->getLinearVelocity());
    body.angularVelocity_ = physics_detail::ToEng(live->getAngularVelocity());
  }
  for (auto& w : impl_->wheels) {
    if (w->body == state) impl_->AttachWheel(*w, nullptr);
  }
  impl_->DetachJoints(*state);
  for (physics_detail::ColliderState* c : state->children) {
    c->body = nullptr;
    c->needsShape = true;
  }
  for (auto& c : impl_->colliders) {
    if (c->body == state) {
      impl_->RemoveStandalone(*c);
      c->body = nullptr;
      c->needsShape = true;
    }
  }
  impl_->RemoveBody(*state);
  Untrack(impl_->bodies, body.link_, &impl_->spareBodies);
  impl_->topologyDirty = true;
}

void PhysicsWorld::Register(Collider& collider) {
  if (collider.link_.state) return;
  physics_detail::ColliderState& state = Track(*this, impl_->colliders, collider.link_, collider, &impl_->spareColliders);
  state.collider = &collider;
  state.owner.collider = &state;
  impl_->topologyDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
  physics_detail::ColliderState* state = collider.link_.state;
  if (!state) return;
  if (physics_detail::BodyState* body = state->body) {
    auto& kids = body->children;
    kids.erase(std::remove(kids.begin(), kids.end(), state), kids.end());
    body->needsRebuild = true;
  }
  impl_->RemoveStandalone(*state);
  Untrack(impl_->colliders, collider.link_, &impl_->spareColliders);
  impl_->topologyDirty = true;
}

void PhysicsWorld::Register(WheelCollider& wheel) {
  if (wheel.wheelLink_.state) return;
  Track(*this, impl_->wheels, wheel.wheelLink_, wheel).wheel = &wheel;
  impl_->topologyDirty = true;
}

void PhysicsWorld::Unregister(WheelCollider& wheel) {
  physics_detail::WheelState* state = wheel.wheelLink_.state;
  if (!state) return;
  impl_->AttachWheel(*state, nullptr);
  Untrack(impl_->wheels, wheel.wheelLink_);
}

void PhysicsWorld::MarkBodyRebuild(Rigidbody& body) {
  if (body.link_.state) body.link_.state->needsRebuild = true;
}

void PhysicsWorld::MarkBodyFilter(Rigidbody& body) {
  if (body.link_.state) body.link_.state->needsFilter = true;
}

void PhysicsWorld::MarkColliderRebuild(Collider& collider) {
  physics_detail::ColliderState* state = collider.link_.state;
  if (!state) return;
  state->needsShape = true;
  if (state->body) state->body->needsRebuild = true;
}

void PhysicsWorld::BeforePhysicsStep(float /*dt*/) {
  impl_->Resolve();
  impl_->TakeOverTransforms();
}

void PhysicsWorld::AfterPhysicsSteps() {
  const TimeState& time = Time::state();
  impl_->ShowInterpolatedPoses(time.physicsStepFraction, time.fixedDeltaTime);
}

void PhysicsWorld::SimulatePhysics(float dt) {
  physics_detail::WorldImpl& w = *impl_;
  // FixedUpdate may have moved transforms, changed settings or added components.
  w.Resolve();
  w.TakeOverTransforms();
  w.FlushBodyInputs(dt);
  w.StepWheels(dt);
  w.world.stepSimulation(dt, 0, dt);
  w.StopFastBodiesAtFirstHit();
  w.ApplyFreezes();
  w.WriteBackPoses();
  w.GatherDebugLines();
  w.DeliverTriggerEvents();
  w.DeliverContactEvents();
}

}  // namespace eng
