#pragma once

#include <memory>

#include "platform/core/engine_runtime.h"

namespace eng {

class Collider;
class Rigidbody;
class WheelCollider;

namespace physics_detail {
struct WorldImpl;
}

// The engine system that owns the Bullet world. Before each step it takes over transform
// changes, after FixedUpdate it runs the wheels and one simulation step, then it writes body
// poses back to transforms and delivers trigger and contact call-outs in a stable order.
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Adds a physics world to the engine and returns it.
  static PhysicsWorld& Install(Engine& engine);
  // The world of the current engine, or null.
  static PhysicsWorld* Current();

  void BeforePhysicsStep(float dt) override;
  void SimulatePhysics(float dt) override;
  // Moves the transforms of interpolating bodies between their last two steps for drawing.
  void AfterPhysicsSteps() override;

  physics_detail::WorldImpl& impl() { return *impl_; }

  // Component registration, called from their enable and disable call-outs.
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(WheelCollider& wheel);
  void Unregister(WheelCollider& wheel);
  void MarkBodyRebuild(Rigidbody& body);
  // The body's layer or collision switch changed: only its pairs are filtered again.
  void MarkBodyFilter(Rigidbody& body);
  void MarkColliderRebuild(Collider& collider);

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  Engine* engine_;  // the engine that was current when this world was made
};

}  // namespace eng
