#pragma once
// The rider's animation, crash and respawn come later; until then the records the bike set-up
// fills and the crash hand-off the bike calls, doing nothing.

#include "platform/engine.h"

namespace vandrell {

// Anchor points on the bike model for the rider's hands and feet; any may be absent.
struct IKPointsClass {
  Ref<Transform> RightHand;
  Ref<Transform> LeftHand;
  Ref<Transform> RightFoot;
  Ref<Transform> LeftFoot;
};

class BikeAnimation : public Component {
 public:
  bool IKActive = true;
  float RestTime = 5;  // seconds from a crash to the respawn
  IKPointsClass IKPoints;
  Ref<Transform> SelfBike;
  Ref<Transform> Player;
  Ref<Transform> EventPoint;
  Ref<Transform> Pelvis;
  Ref<AudioSource> CrashSound;

  // Virtual so tests can see the overturned bike's report.
  virtual void DoCrash() {}
};

}  // namespace vandrell
