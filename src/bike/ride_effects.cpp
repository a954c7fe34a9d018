#include "bike/ride_effects.h"

#include <array>

#include "bike/bike_control.h"

namespace vandrell {

namespace {

constexpr float kEaseRate = 6.0f;  // per second: the flame grows and dies within a fifth of a second
constexpr int kStreaks = 28;
constexpr float kStreakFromMph = 40;   // plain riding shows streaks from here
constexpr float kStreakFullMph = 90;   // and at their plain strongest from here
constexpr float kPlainStreaks = 0.9f;  // of the boost's strength

// A cone along +Z from its base ring (radius 0.5) at the origin to its tip at z = 1.
MeshPtr FlameCone() {
  static const MeshPtr cone = [] {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Flame";
    constexpr int kSides = 10;
    for (int i = 0; i < kSides; ++i) {
      const float a0 = 6.2831853f * i / kSides, a1 = 6.2831853f * (i + 1) / kSides;
      const Vector3 p0(0.5f * Mathf::Cos(a0), 0.5f * Mathf::Sin(a0), 0), p1(0.5f * Mathf::Cos(a1), 0.5f * Mathf::Sin(a1), 0);
      const Vector3 tip(0, 0, 1);
      const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
      for (Vector3 p : {p0, p1, tip}) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(Vector3(p.x, p.y, 0.25f).normalized());
      }
      mesh->triangles().insert(mesh->triangles().end(), {first, first + 2, first + 1, first, first + 1, first + 2});
    }
    mesh->MarkChanged();
    return mesh;
  }();
  return cone;
}

GameObject& Flame(Scene& scene, Transform& exhaust, const char* name) {
  GameObject& flame = scene.CreateObject(name, &exhaust);
  flame.SetLayer(exhaust.gameObject().layer());
  flame.AddComponent<MeshFilter>(FlameCone());
  Material hot;
  // A blue-white core; the exhaust's particles add the orange sparks around it.
  hot.color = {0.55f, 0.75f, 1.0f, 1.0f};
  hot.emission = {0.8f, 0.95f, 1.3f};
  hot.transparent = true;
  hot.additive = true;
  flame.AddComponent<MeshRenderer>(hot);
  flame.SetActive(false);
  return flame;
}

ParticleSystem& Emitter(Scene& scene, GameObject& bike, const char* name) {
  GameObject& object = scene.CreateObject(name, &bike.transform());
  object.SetLayer(bike.layer());
  object.transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));  // forward = up
  ParticleSystem& p = object.AddComponent<ParticleSystem>();
  p.playOnAwake = false;
  return p;
}

}  // namespace

void NitroFlameEffect::LateUpdate() {
  const BikeControl* bike = GetComponent<BikeControl>();
  const bool on = bike && bike->UsingNitro && !bike->Crashed;
  const float dt = Time::deltaTime();
  strength_ = Mathf::MoveTowards(strength_, on ? 1.0f : 0.0f, dt * kEaseRate);
  clock_ += dt;
  for (GameObject* flame : {flameL.get(), flameR.get()}) {
    if (!flame) continue;
    flame->SetActive(burning());
    // Two beats against each other, so the flame never pulses evenly.
    const float flicker = 0.8f + 0.12f * Mathf::Sin(clock_ * 47.0f) + 0.08f * Mathf::Sin(clock_ * 83.0f + 1.3f);
    const float length = flameLength * strength_ * flicker;
    flame->transform().SetLocalScale({0.24f * strength_, 0.24f * strength_, length});
  }
  if (!bike) return;
  // Faint from the start of the burn, full once the bike is really fast; without the boost they
  // still come in above kStreakFromMph, so plain speed reads as speed too.
  const float mph = bike->Crashed ? 0 : bike->Speed;
  const float boosted = strength_ * (0.45f + 0.55f * Mathf::InverseLerp(0.0f, streakSpeed, mph / 2.23694f));
  const float fast = kPlainStreaks * Mathf::InverseLerp(kStreakFromMph, kStreakFullMph, mph);
  DrawStreaks(Mathf::Max(boosted, fast));
}

void NitroFlameEffect::DrawStreaks(float amount) {
  if (amount <= 0.01f) return;
  const Vector2 screen = Draw2D::screenSize();
  const Vector2 centre = screen * 0.5f;
  const float reach = screen.magnitude() * 0.5f;
  // Fixed-size: the streaks show on every fast frame, which must not allocate.
  std::array<Vertex2D, kStreaks * 3> vertices;
  std::array<uint16_t, kStreaks * 3> indices;
  for (int i = 0; i < kStreaks; ++i) {
    // Each streak keeps its angle and runs outward, restarting as it leaves the screen.
    const float angle = 6.2831853f * (i + 0.37f * Mathf::Sin(i * 12.9898f)) / kStreaks;
    const Vector2 dir(Mathf::Cos(angle), Mathf::Sin(angle));
    const float phase = Mathf::Repeat(clock_ * 2.2f + i * 0.618f, 1.0f);
    const float inner = reach * (0.45f + 0.5f * phase), outer = inner + reach * (0.18f + 0.12f * amount);
    const Vector2 side(-dir.y * 1.6f, dir.x * 1.6f);
    const Color32 c{255, 255, 255, static_cast<uint8_t>(110 * amount * (1.0f - phase))};
    const Color32 clear{255, 255, 255, 0};
    const auto first = static_cast<uint16_t>(i * 3);
    vertices[first] = {centre + dir * inner, {0, 0}, clear};
    vertices[first + 1] = {centre + dir * outer + side, {0, 0}, c};
    vertices[first + 2] = {centre + dir * outer - side, {0, 0}, c};
    for (uint16_t k = 0; k < 3; ++k) indices[first + k] = static_cast<uint16_t>(first + k);
  }
  Draw2D::Triangles(0, vertices.data(), vertices.size(), indices.data(), indices.size());
}

void WaterSplashEffect::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Water")) return;
  // The spray leaves the surface: the top of the water volume under the bike.
  const Vector3 at = transform().position();
  const float surface = other.bounds().max().y;
  for (ParticleSystem* p : {spray.get(), bubbles.get()}) {
    if (!p) continue;
    p->transform().SetPosition({at.x, p == spray.get() ? surface : Mathf::Min(at.y, surface - 0.3f), at.z});
  }
  if (ParticleSystem* s = spray.get()) {
    s->Play(false);
    s->Emit(sprayCount);
  }
  if (ParticleSystem* b = bubbles.get()) b->Play(false);
}

void WaterSplashEffect::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("Water")) return;
  if (ParticleSystem* b = bubbles.get()) b->Stop(false);
}

void AddRideEffects(Scene& scene, GameObject& bike, Transform& exhaustL, Transform& exhaustR) {
  auto& nitro = bike.AddComponent<NitroFlameEffect>();
  nitro.flameL = Flame(scene, exhaustL, "NitroFlameL");
  nitro.flameR = Flame(scene, exhaustR, "NitroFlameR");

  auto& water = bike.AddComponent<WaterSplashEffect>();
  ParticleSystem& spray = Emitter(scene, bike, "SplashSpray");
  spray.emissionRate = 0;
  spray.startColor = {0.85f, 0.92f, 1.0f, 0.85f};
  spray.startSize = 0.45f;
  spray.startSpeed = 6.5f;
  spray.startLifetime = 1.1f;
  spray.gravityModifier = 1.0f;
  spray.coneAngle = 35.0f;
  spray.sizeOverLifetimeEnd = 2.2f;
  spray.maxParticles = 120;
  water.spray = spray;
  ParticleSystem& bubbles = Emitter(scene, bike, "Bubbles");
  bubbles.emissionRate = 40;
  bubbles.startColor = {0.75f, 0.9f, 1.0f, 0.7f};
  bubbles.startSize = 0.12f;
  bubbles.startSpeed = 0.9f;
  bubbles.startLifetime = 1.6f;
  bubbles.gravityModifier = -0.05f;
  bubbles.coneAngle = 25.0f;
  bubbles.sizeOverLifetimeEnd = 1.6f;
  bubbles.maxParticles = 80;
  water.bubbles = bubbles;
}

}  // namespace vandrell
