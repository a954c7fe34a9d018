#include "camera/camera_obstruction.h"

namespace vandrell {
namespace {

constexpr float kEaseOutRate = 6;     // metres per real second back out once clear
constexpr float kNearestLens = 0.4f;  // metres: closer than this the view has no direction
constexpr float kInsideProbe = 0.05f;  // metres: a probe this small touches only what holds it
constexpr float kLiftReach = 12;       // metres above a pivot to look for the top of what holds it

// The thrown rider can end up under a car or a bus, the pivot above him inside it: the view then
// looks from on top of what holds the pivot. A cast from inside meets nothing, so without this
// the lens stays wherever it is, inside the car as often as not.
Vector3 OutOfWhatHolds(const Vector3& pivot, float lensRadius, uint32_t layers) {
  if (Physics::OverlapSphere(pivot, kInsideProbe, layers, QueryTriggerInteraction::Ignore).empty()) return pivot;
  RaycastHit top;
  const Vector3 above = pivot + Vector3::up * kLiftReach;
  if (!Physics::SphereCast(above, lensRadius, Vector3::down, top, kLiftReach, layers, QueryTriggerInteraction::Ignore))
    return pivot;
  return above + Vector3::down * top.distance;
}

}  // namespace

uint32_t CameraObstruction::BlockingLayers() {
  return Layers::GetMask({"Default", "Road", "World", "Traffic", "TrafficDynamic", "Props"});
}

Vector3 CameraObstruction::Clear(const Vector3& heldPivot, const Vector3& heldWanted, float udt) {
  const Vector3 pivot = OutOfWhatHolds(heldPivot, kLensRadius, BlockingLayers());
  const Vector3 wanted = heldWanted + (pivot - heldPivot);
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
