#pragma once

#include "platform/engine.h"

namespace vandrell {

// Shows what the nitro does: a flickering flame from each exhaust while the boost burns, and
// streaks rushing past the screen's edges while it burns or the bike is fast.
class NitroFlameEffect : public Component {
 public:
  Ref<GameObject> flameL, flameR;  // flame meshes pointing out of the exhausts along +Z
  float flameLength = 1.8f;        // metres at full burn
  float streakSpeed = 30.0f;       // metres per second at which the speed streaks are strongest

  void LateUpdate() override;
  bool burning() const { return strength_ > 0.01f; }

 private:
  void DrawStreaks(float amount);
  float strength_ = 0;  // 0..1, eased in and out
  float clock_ = 0;     // seconds of burn, for the flicker
};

// A splash of spray where the bike hits the water, then bubbles rising while it is under.
class WaterSplashEffect : public Component {
 public:
  Ref<ParticleSystem> spray, bubbles;
  int sprayCount = 70;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

// The effect objects of a bike template, under its root and its two exhausts.
void AddRideEffects(Scene& scene, GameObject& bike, Transform& exhaustL, Transform& exhaustR);

}  // namespace vandrell
