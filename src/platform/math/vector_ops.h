#pragma once

#include "platform/math/mathf.h"

// Operations shared by every vector size, written once over any type with the vector operators,
// sqrMagnitude() and a static Dot.
namespace eng::vector_ops {

// Below this length a vector has no usable direction.
inline constexpr float kNormalizeMinLength = 1e-5f;

template <class V>
V Normalized(V v) {
  const float length = Mathf::Sqrt(v.sqrMagnitude());
  return length > kNormalizeMinLength ? v / length : V{};
}

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
template <class V>
float Angle(V from, V to) {
  const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

// Moves along the straight line and never overshoots the target.
template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
  const V toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(V v, float maxLength) {
  const float sqrLength = v.sqrMagnitude();
  if (sqrLength > maxLength * maxLength) return v / Mathf::Sqrt(sqrLength) * maxLength;
  return v;
}

template <class V>
V Project(V v, V onNormal) {
  const float sqrLength = V::Dot(onNormal, onNormal);
  if (sqrLength < Mathf::Epsilon) return V{};
  return onNormal * (V::Dot(v, onNormal) / sqrLength);
}

template <class V>
V Reflect(V direction, V normal) {
  return normal * (-2.0f * V::Dot(normal, direction)) + direction;
}

// The vector form of Mathf::SmoothDamp: the speed cap applies to the whole vector, and the
// overshoot guard compares along the line to the goal.
template <class V>
V SmoothDamp(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
             float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V goal = target;
  const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const V temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  V output = target + (change + temp) * decay;
  if (V::Dot(goal - current, output - goal) > 0.0f) {
    output = goal;
    currentVelocity = V{};
  }
  return output;
}

}  // namespace eng::vector_ops
