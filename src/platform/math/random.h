#pragma once

#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// The one shared random generator (xorshift128). It is not thread-safe: use it from the main
// thread only. Until InitState is called it starts from a seed taken from the system, so runs
// differ; tests and demo rides seed it for repeatable results.
namespace eng::Random {

struct State {
  std::uint32_t s0 = 0;
  std::uint32_t s1 = 0;
  std::uint32_t s2 = 0;
  std::uint32_t s3 = 0;
};

// Same seed, same sequence.
void InitState(int seed);
State state();
void SetState(State state);

// [a, b); b <= a gives a.
int Range(int a, int b);
// [a, b], both ends reachable.
float Range(float a, float b);
// [0, 1], both ends reachable.
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
Vector3 onUnitSphere();
// Uniformly distributed unit rotation.
Quaternion rotation();

}  // namespace eng::Random
