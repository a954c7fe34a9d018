#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Below this |sin| the two rotations are treated as the same and blended linearly.
constexpr float kSlerpLinearThreshold = 1e-6f;

Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  // Columns right, up, forward of the rotation matrix; Shepperd's method picks the largest
  // diagonal term so the square root never works on a tiny number.
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

// Degrees in [0, 360); a value that rounds up to 360 in float folds to 0.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Worked in double: the closed form of Qy * Qx * Qz loses less than three float products.
  const double halfRad = Mathf::Deg2Rad * 0.5;
  const double sx = std::sin(x * halfRad), cx = std::cos(x * halfRad);
  const double sy = std::sin(y * halfRad), cy = std::cos(y * halfRad);
  const double sz = std::sin(z * halfRad), cz = std::cos(z * halfRad);
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion n = Normalize(*this);
  const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
  // Elements of R = Ry * Rx * Rz: m12 = -sin(x); m02 / m22 give y and m10 / m11 give z.
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double sinX = std::clamp(-m12, -1.0, 1.0);
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  double ex, ey, ez;
  // Near straight up or down y and z turn about the same axis; put it all in y.
  constexpr double kGimbalSin = 0.99999;
  if (std::fabs(sinX) < kGimbalSin) {
    ex = std::asin(sinX);
    ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
    ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
  } else {
    ex = std::copysign(3.14159265358979323846 / 2.0, sinX);
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const float length = axis.magnitude();
  if (length < 1e-6f) return identity;
  const float half = angle * Mathf::Deg2Rad * 0.5f;
  const Vector3 v = axis * (std::sin(half) / length);
  return {v.x, v.y, v.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  const Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalised turns by exactly the angle between them.
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  return d > 1.0f - kEqualDotTolerance ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize(
      {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  const float angle = std::acos(Mathf::Min(cosine, 1.0f));
  const float sine = std::sin(angle);
  if (sine < kSlerpLinearThreshold) return LerpUnclamped(a, b, t);
  const float wa = std::sin((1.0f - t) * angle) / sine;
  const float wb = std::sin(t * angle) / sine;
  return Normalize(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float length = std::sqrt(Dot(q, q));
  if (length < Mathf::Epsilon) return identity;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion n = Normalize(*this);
  const float w = Mathf::Clamp(n.w, -1.0f, 1.0f);
  angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
  const float s = std::sqrt(1.0f - w * w);
  axis = s < 1e-6f ? Vector3::right : Vector3{n.x / s, n.y / s, n.z / s};
}

}  // namespace eng
