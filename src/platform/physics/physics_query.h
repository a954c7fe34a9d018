#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/scene/layers.h"

namespace eng {

// Whether one query reports trigger colliders: as the project setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Project-wide physics settings and scene queries against the current physics world. Queries
// see the poses of the last step (and any teleports since).
class Physics {
 public:
  static Vector3 gravity();  // metres per second squared
  static void SetGravity(const Vector3& gravity);
  // Layer pairs that never touch (symmetric). Kinematic and static bodies never touch anyway.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Mask of the layers that collide with this one.
  static uint32_t GetLayerCollisionMask(int layer);
  // Whether ray casts and overlaps report trigger colliders (on by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Back to gravity (0, -9.81, 0), every layer pair colliding, triggers queried.
  static void ResetSettings();

  static constexpr float kInfinity = 1e30f;

  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the sphere, in a stable order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              uint32_t layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

// Outlines of colliders (white moving, grey resting or static, light blue kinematic), wheel rays
// (green grounded, red in the air) and contact normals (yellow) of the last step, for the renderer.
class PhysicsDebug {
 public:
  static bool enabled();
  static void SetEnabled(bool enabled);
  // Valid until the next physics step; empty while disabled.
  static const std::vector<DebugLine>& Lines();
};

}  // namespace eng
