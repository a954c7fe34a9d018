#pragma once

#include "platform/engine.h"

namespace vandrell {

// Notices a bike that gets nowhere under throttle and says what to do: back out while turning,
// and when that has not helped twice, or the game offers its flip control, use the flip.
class WedgeWatch {
 public:
  enum class Action { Ride, Reverse, Flip };
  static constexpr float kStuckSeconds = 3;
  static constexpr float kProgressMetres = 3;
  static constexpr float kReverseSeconds = 1.6f;
  static constexpr int kReversesBeforeFlip = 2;
  static constexpr float kFlipOfferedSeconds = 1;

  Action Update(Vector3 position, bool wantsToMove, bool flipOffered, float dt);
  // After a respawn or flip: start watching afresh from here.
  void Reset(Vector3 position);

 private:
  Vector3 from_;
  float stuck_ = 0, reverseLeft_ = 0, offered_ = 0;
  int reverses_ = 0;
};

}  // namespace vandrell
