// The in-game follow camera: heading of travel, height and distance offsets, slope pitch.

#include "camera/camera_manager.h"

namespace vandrell {

namespace {

constexpr float kTeleportSettleDistance = 50;  // metres the target may still be from its shifted place
constexpr float kHeadingMinSpeed = 1;          // metres per second; slower keeps the heading
constexpr float kVelocityBlendRate = 5;        // per real second
constexpr float kOverrideVelocityBlendRate = 25;  // per real second
constexpr float kYawBlendRate = 3;             // per real second
constexpr float kFollowDistance = 6;           // metres behind at no manual zoom
constexpr float kFarDistance = 15;             // metres behind for the far and chase angles
constexpr float kSideDistance = 2.5f;          // metres back and to the left for the side angle
constexpr float kSlopeLift = 3;                // metres of height per unit of slope state
constexpr float kSlopeTilt = 10;               // degrees of pitch per unit of slope state
constexpr float kPivotHeight = 1.5f;           // metres above the target the lens keeps in sight

// Height of the camera above the target for the angle, metres.
float HeightOffset(int angle, float manualHeight, float last, float udt) {
  switch (angle) {
    case 0:
      return Mathf::MoveTowards(last, manualHeight + 3, udt * (manualHeight == 0 ? 1.0f : 20.0f));
    case 1: return manualHeight;
    case 2: return manualHeight + 2.5f;
    case 3: return manualHeight + 7;
    default: return manualHeight + 10;
  }
}

float LookHeight(int angle) {
  switch (angle) {
    case 2: return 0.75f;
    case 3: return 5;
    default: return 1.5f;
  }
}

// The slope state follows the target's pitch: positive tilts down and lifts the camera, as when
// riding downhill towards the camera's view; driving towards the camera reverses it.
float NextSlopeState(float state, float pitch, float yawGap, float udt) {
  const float step = 2 * udt;
  const float threshold = state == 0 ? 15.0f : 5.0f;  // degrees
  const bool down = pitch >= threshold && pitch <= 180;
  const bool up = pitch > 180 && pitch <= 360 - threshold;
  const float from = down ? threshold : 360 - threshold;
  const bool away = yawGap <= 90;
  if ((away && down) || (!away && up)) return Mathf::Min(state + step, 0.6f * Mathf::InverseLerp(from, 180, pitch));
  if ((away && up) || (!away && down)) return Mathf::Max(state - step, -1.5f * Mathf::InverseLerp(from, 180, pitch));
  return Mathf::MoveTowards(state, 0, step);
}

}  // namespace

void CameraManager::UpdateIngameCam(Transform& self, Transform& target, Vector3 targetOffset, float LerpValue) {
  const float udt = Time::unscaledDeltaTime();
  const Vector3 tracked = target.position() + targetOffset;
  Vector3 v;
  if (udt > 0) v = (UseVelocityOverride ? VelocityOverride : tracked - LastPosition) / udt;
  if (HasBeenTeleported) {
    if (Vector3::Distance(target.position(), LastPosition) >= kTeleportSettleDistance) return;
    HasBeenTeleported = false;
  }
  LastPosition = tracked;

  v.y = 0;
  if (v.magnitude() > kHeadingMinSpeed) {
    LastVelocity = Vector3::Lerp(LastVelocity, v, udt * (UseVelocityOverride ? kOverrideVelocityBlendRate : kVelocityBlendRate));
    LastTargetAngle = Mathf::Atan2(LastVelocity.x, LastVelocity.z) * Mathf::Rad2Deg;
  }

  const float h = HeightOffset(CameraAngle, manualHeight_, lastWantedHeightAdjustment, udt);
  lastWantedHeightAdjustment = h;

  const float manualYaw = remainingWaitTimeForAutoControl > 0 ? manualAngle_ : 0;
  const float yaw = Mathf::LerpAngle(self.eulerAngles().y, LastTargetAngle + manualYaw, udt * kYawBlendRate);
  const Quaternion turn = Quaternion::AngleAxis(yaw, Vector3::up);

  float d = manualZoom_ + kFollowDistance;
  if (CameraAngle == 0) d = Mathf::MoveTowards(lastFPDistance, d, udt * (manualZoom_ == 0 ? 1.0f : 20.0f));
  lastFPDistance = d;

  Vector3 p = target.position();
  if (CameraAngle == 3 || CameraAngle == 4) {
    p += turn * Vector3(0, 0, -kFarDistance);
  } else if (CameraAngle == 2) {
    const Transform& anchor = *ThirdPersonAnchor(target);
    p += (-anchor.right() - anchor.forward()) * kSideDistance;
  } else if (CameraAngle == 0) {
    p += turn * Vector3(0, 0, -d);
  }
  const float height = target.position().y + targetOffset.y + h + LookChangePercent * kSlopeLift;
  const Vector3 wanted = Vector3::Lerp(self.position(), {p.x, height, p.z}, LerpValue);
  self.SetPosition(obstruction_.Clear(target.position() + Vector3::up * kPivotHeight, wanted, udt));

  const Vector3 lookPoint = tracked + Vector3::up * LookHeight(CameraAngle);
  const Quaternion look = Quaternion::LookRotation(lookPoint - self.position());

  const float pitch = Mathf::Repeat(target.eulerAngles().x, 360);
  const float yawGap = Mathf::Abs(Mathf::DeltaAngle(target.eulerAngles().y, yaw));
  LookChangePercent = NextSlopeState(LookChangePercent, pitch, yawGap, udt);

  self.SetRotation(Quaternion::Lerp(self.rotation(), look * Quaternion::Euler(LookChangePercent * kSlopeTilt, 0, 0), LerpValue));
}

}  // namespace vandrell
