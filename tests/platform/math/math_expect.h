#pragma once

#include <gtest/gtest.h>

#include "platform/math/math.h"

namespace eng::testing {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
         << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float degrees = 0.01f) {
  const float angle = Quaternion::Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace eng::testing
