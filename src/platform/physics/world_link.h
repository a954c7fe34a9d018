#pragma once

namespace eng {

class PhysicsWorld;

namespace physics_detail {
struct BodyState;
struct ColliderState;
struct WheelState;
struct WorldImpl;

// A component's tie to its live Bullet objects. Copies start untied: a copied component makes
// its own Bullet objects when it is enabled.
template <typename State>
struct WorldLink {
  PhysicsWorld* world = nullptr;
  State* state = nullptr;

  WorldLink() = default;
  WorldLink(const WorldLink&) {}
  WorldLink& operator=(const WorldLink&) { return *this; }
  explicit operator bool() const { return state != nullptr; }
  void Reset() {
    world = nullptr;
    state = nullptr;
  }
};
}  // namespace physics_detail

}  // namespace eng
