#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/live_set.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;  // metres per second squared
}

ParticleSystem::~ParticleSystem() { LiveSet<ParticleSystem>::Remove(this); }

void ParticleSystem::Awake() {
  if (playOnAwake) playing_ = true;
  MakeRoom();
}

// Room for the most the system may hold, made with the object (and again if the most is
// raised later), so emitting never allocates.
void ParticleSystem::MakeRoom() {
  if (maxParticles > 0 && particles_.capacity() < size_t(maxParticles)) particles_.reserve(size_t(maxParticles));
}

void ParticleSystem::OnEnable() { LiveSet<ParticleSystem>::Place(this, !gameObject().parkedInHierarchy()); }

void ParticleSystem::OnParkedChanged(bool parked) { LiveSet<ParticleSystem>::Place(this, !parked); }

void ParticleSystem::OnDisable() { LiveSet<ParticleSystem>::Remove(this); }

template <typename Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  // Into a kept list: a burst started again finds its emitters without allocating.
  gameObject().GetComponentsInChildren<ParticleSystem>(emitters_, true);
  for (ParticleSystem* system : emitters_) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.playing_ = true; });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    s.playing_ = false;
    s.emitDebt_ = 0;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

float ParticleSystem::NextRandom() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  const Vector3 origin = transform().position();
  const Quaternion rotation = transform().rotation();
  if (count > 0) MakeRoom();
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    // A direction inside the cone: tilt off forward, then spin about it.
    const float tilt = coneAngle * std::sqrt(NextRandom());
    const float spin = NextRandom() * 360.0f;
    const Vector3 dir = rotation * (Quaternion::AngleAxis(spin, Vector3::forward) *
                                    (Quaternion::AngleAxis(tilt, Vector3::right) * Vector3::forward));
    particles_.push_back({origin, dir * startSpeed, 0.0f, startLifetime, startSize, startColor});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vector3 gravity(0, -kGravity * gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing_ && emissionEnabled && emissionRate > 0) {
    emitDebt_ += emissionRate * dt;
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
  }
}

}  // namespace eng
