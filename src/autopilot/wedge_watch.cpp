#include "autopilot/wedge_watch.h"

namespace vandrell {

void WedgeWatch::Reset(Vector3 position) {
  from_ = position;
  stuck_ = reverseLeft_ = offered_ = 0;
  reverses_ = 0;
}

WedgeWatch::Action WedgeWatch::Update(Vector3 position, bool wantsToMove, bool flipOffered,
                                      float dt) {
  offered_ = flipOffered ? offered_ + dt : 0;
  if (offered_ >= kFlipOfferedSeconds) {
    Reset(position);
    return Action::Flip;
  }
  if (reverseLeft_ > 0) {
    reverseLeft_ -= dt;
    return Action::Reverse;
  }
  if (Vector3::Distance(position, from_) > kProgressMetres) {
    from_ = position;
    stuck_ = 0;
    reverses_ = 0;
    return Action::Ride;
  }
  if (wantsToMove) stuck_ += dt;
  if (stuck_ < kStuckSeconds) return Action::Ride;
  stuck_ = 0;
  if (reverses_ >= kReversesBeforeFlip) {
    Reset(position);
    return Action::Flip;
  }
  ++reverses_;
  reverseLeft_ = kReverseSeconds;
  return Action::Reverse;
}

}  // namespace vandrell
