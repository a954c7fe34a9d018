#include "bike/wheel_skidmarks.h"

#include <cmath>

#include "bike/skidmarks.h"

namespace vandrell {

namespace {
constexpr float kMarkWidth = 0.275f;  // metres
// The mark is laid ahead of the contact so it does not trail behind a fast bike.
constexpr float kLeadSteps = 5.0f;
}  // namespace

void WheelSkidmarks::Start() {
  started_ = true;
  skidCaller = &transform().root().gameObject();
  wheel_col = gameObject().GetComponent<WheelCollider>();
  skidmarks = gameObject().scene().FindObjectOfType<Skidmarks>();
  if (!skidmarks) Log::Warning("No skidmarks object found. Skidmarks will not be drawn");
}

void WheelSkidmarks::Emit(const WheelHit& hit, Vector3 rootVelocity, float stepSeconds) {
  if (!skidmarks) return;
  const float slip = std::fabs(hit.sidewaysSlip);
  if (slip > startSlipValue) {
    lastSkidmark = skidmarks->AddSkidMark(hit.point + rootVelocity * kLeadSteps * stepSeconds, hit.normal,
                                          slip * 0.5f, lastSkidmark, kMarkWidth);
  } else {
    lastSkidmark = -1;
  }
}

void WheelSkidmarks::FixedUpdate() {
  if (!started_ || !wheel_col) return;
  WheelHit hit;
  wheel_col->GetGroundHit(hit);
  Vector3 velocity = Vector3::zero;
  if (skidCaller) {
    if (Rigidbody* body = skidCaller->GetComponent<Rigidbody>()) velocity = body->velocity();
  }
  Emit(hit, velocity, Time::fixedDeltaTime());
}

}  // namespace vandrell
