#pragma once

#include "platform/engine.h"

namespace vandrell {

// Turns a played spark effect into a short burst: emission stops after a fixed time.
class SparkBurst : public Component {
 public:
  float burstSeconds = 0.15f;  // seconds of emission per play

  void Update() override {
    ParticleSystem* particles = GetComponent<ParticleSystem>();
    if (!particles || !particles->isPlaying()) {
      playedFor_ = 0.0f;
      return;
    }
    playedFor_ += Time::deltaTime();
    if (playedFor_ >= burstSeconds) particles->Stop(true);
  }

 private:
  float playedFor_ = 0.0f;  // seconds
};

}  // namespace vandrell
