#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
  Force,           // newtons (or newton-metres), over one physics step, scaled by mass
  Acceleration,    // metres per second squared, over one step, mass ignored
  Impulse,         // newton-seconds, at once, scaled by mass
  VelocityChange,  // metres per second, at once, mass ignored
};

// Per-axis freezes. Positions freeze along world axes; rotations freeze about the body's own
// axes, so a bike frozen about Z stays upright whichever way it heads.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return RigidbodyConstraints(~uint32_t(a) & uint32_t(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
  return (uint32_t(set) & uint32_t(bits)) != 0;
}

// Smoothing of the drawn pose between physics steps; the simulation itself is unaffected.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Which axis of its object a capsule runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// One point of a contact. The pointers are valid during the call-out that delivers it.
struct ContactPoint {
  Vector3 point;                  // world, metres
  Vector3 normal;                 // world, pointing from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0.0f;        // metres, negative when penetrating
};

// A contact as seen by one side. Valid during the OnCollisionEnter call-out only.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null for static geometry
  GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
  Transform* transform = nullptr;
  Vector3 relativeVelocity;        // metres per second: the other side's velocity minus ours
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

// Result of a ray or shape cast. Pointers are valid until the next physics step.
struct RaycastHit {
  Vector3 point;            // world, metres
  Vector3 normal;           // world surface normal
  float distance = 0.0f;    // metres from the ray origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's transform, else the collider's
  int triangleIndex = -1;          // mesh colliders only
};

// A line for the renderer's debug pass, world space.
struct DebugLine {
  Vector3 a;
  Vector3 b;
  Color color;
};

}  // namespace eng
