#include "platform/physics/wheel_collider.h"

#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_world.h"

namespace eng {

WheelCollider::~WheelCollider() {
  if (wheelLink_.world) wheelLink_.world->Unregister(*this);
}

void WheelCollider::OnEnable() {
  if (gameObject().parkedInHierarchy()) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void WheelCollider::OnDisable() {
  if (wheelLink_.world) wheelLink_.world->Unregister(*this);
}

float WheelCollider::rpm() const {
  const physics_detail::WheelState* w = wheelLink_.state;
  if (!w || !w->spin) return 0.0f;
  return w->spin->getAngularVelocity().x() * 60.0f / 6.2831853f;
}

bool WheelCollider::isGrounded() const {
  const physics_detail::WheelState* w = wheelLink_.state;
  return w && w->grounded && isActiveAndEnabled();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!isGrounded()) return false;
  hit = wheelLink_.state->hit;
  if (!HandleTable::Resolve(wheelLink_.state->hitCollider)) hit.collider = nullptr;
  return true;
}

}  // namespace eng
