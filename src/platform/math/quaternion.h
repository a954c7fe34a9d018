#pragma once

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace eng {

// Unit quaternion rotation. The product is the ordinary Hamilton product; only the axes are read
// left-handed, so +90 degrees about Y turns forward into right, about X forward into down, and
// about Z up into left.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const Quaternion identity;

  // Degrees. Rotates about Z by z first, then about X by x, then about Y by y, all about fixed
  // axes: q = Qy(y) * Qx(x) * Qz(z).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Degrees about axis (normalised here); a zero axis gives the identity.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Forward axis along forward, up as close to up as possible. A zero forward gives the
  // identity; an up parallel to forward falls back to the shortest turn from world forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  // The shortest turn taking direction a onto b; opposite directions turn half round an axis
  // perpendicular to a (about Z when a is up, so forward stays forward).
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static constexpr Quaternion Inverse(Quaternion q) {
    const float sqrNorm = Dot(q, q);
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
  }
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Degrees in [0, 180] between two orientations.
  static float Angle(Quaternion a, Quaternion b);
  // Component-wise blend the shorter way (b negated when the dot is negative), normalised.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Constant angular speed the shorter way.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta, never past it.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // A (nearly) zero quaternion normalises to the identity.
  static Quaternion Normalize(Quaternion q);

  // Degrees, each in [0, 360); x comes from [-90, 90] and so reads [0, 90] or [270, 360).
  Vector3 eulerAngles() const;
  Quaternion normalized() const { return Normalize(*this); }
  // angle in degrees [0, 360]; the identity reports angle 0 about (1, 0, 0).
  void ToAngleAxis(float& angle, Vector3& axis) const;

  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Rotates v.
  friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(axis, t);
  }
  // Approximate, as the engine compares rotations: equal when Dot(a, b) > 1 - 1e-6. Note that
  // q and -q (the same rotation) compare unequal, because the dot is not taken absolute.
  friend constexpr bool operator==(Quaternion a, Quaternion b) {
    return Dot(a, b) > 1.0f - kEqualDotTolerance;
  }
  friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

  static constexpr float kEqualDotTolerance = 1e-6f;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace eng
