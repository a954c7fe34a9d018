#include "camera/camera_obstruction.h"

namespace vandrell {
namespace {

constexpr float kEaseOutRate = 6;     // metres per real second back out once clear
constexpr float kNearestLens = 0.4f;  // metres: closer than this the view has no direction

}  // namespace

uint32_t CameraObstruction::BlockingLayers() {
  return Layers::GetMask({"Default", "Road", "World", "Traffic", "TrafficDynamic", "Props"});
}

Vector3 CameraObstruction::Clear(const Vector3& pivot, const Vector3& wanted, float udt) {
  const Vector3 way = wanted - pivot;
  const float full = way.magnitude();
  if (full < kNearestLens) return wanted;
  const Vector3 direction = way / full;
  float reach = full;
  RaycastHit hit;
  if (Physics::SphereCast(pivot, kLensRadius, direction, hit, full, BlockingLayers(), QueryTriggerInteraction::Ignore))
    reach = Mathf::Max(hit.distance, kNearestLens);
  if (allowed_ < 0 || reach < allowed_) {
    allowed_ = reach;  // in at once: never a frame inside a wall
  } else {
    allowed_ = Mathf::MoveTowards(allowed_, reach, udt * kEaseOutRate);
  }
  return pivot + direction * Mathf::Min(allowed_, full);
}

}  // namespace vandrell
