#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/scene/scene.h"

namespace eng {

struct Particle {
  Vector3 position;   // metres, world
  Vector3 velocity;   // metres per second
  float age = 0;      // seconds
  float lifetime = 1; // seconds
  float size = 1;     // metres across
  Color color;
};

// Camera-facing billboards emitted from the object's position in a cone around its forward.
// Simulated every frame in scaled time, in headless runs too.
class ParticleSystem final : public Component {
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;
  ~ParticleSystem() override;

  float emissionRate = 10.0f;    // particles per second
  bool emissionEnabled = true;   // off: no new particles, the living ones fade out
  Color startColor = Color::white;
  float startSize = 0.5f;        // metres
  float startSpeed = 2.0f;       // metres per second
  float startLifetime = 1.5f;    // seconds
  float gravityModifier = 0.0f;  // times world gravity
  float coneAngle = 20.0f;       // degrees either side of forward
  float sizeOverLifetimeEnd = 1.5f;  // size factor at the end of life
  int maxParticles = 500;
  bool playOnAwake = true;

  // Both act on the emitters of the children too unless told otherwise. Stop ends emission;
  // living particles run out their lifetime.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // One step of the simulation; the renderer calls it every frame.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnParkedChanged(bool parked) override;

 private:
  template <typename Fn> void ForSelfAndChildren(bool withChildren, Fn&& fn);
  void MakeRoom();
  float NextRandom();  // [0, 1), own sequence so effects never disturb the game's generator

  std::vector<Particle> particles_;
  std::vector<ParticleSystem*> emitters_;  // self and children, refilled by each Play, Stop, Clear
  float emitDebt_ = 0;  // fractional particles carried to the next step
  bool playing_ = false;
  uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace eng
