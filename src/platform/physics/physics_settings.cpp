#include <array>

#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_query.h"
#include "platform/physics/physics_world.h"

namespace eng {
namespace {

struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, kLayerCount> collides = [] {
    std::array<uint32_t, kLayerCount> rows{};
    rows.fill(kAllLayers);
    return rows;
  }();
  bool queriesHitTriggers = true;
  uint64_t version = 1;  // bumped by every change the world must take over
};

Settings& Current() {
  static Settings settings;
  return settings;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace

Vector3 Physics::gravity() { return Current().gravity; }

void Physics::SetGravity(const Vector3& gravity) {
  Current().gravity = gravity;
  ++Current().version;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  auto& rows = Current().collides;
  if (ignore) {
    rows[layerA] &= ~LayerBit(layerB);
    rows[layerB] &= ~LayerBit(layerA);
  } else {
    rows[layerA] |= LayerBit(layerB);
    rows[layerB] |= LayerBit(layerA);
  }
  ++Current().version;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (Current().collides[layerA] & LayerBit(layerB)) == 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? Current().collides[layer] : 0u;
}

bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

void Physics::ResetSettings() {
  const uint64_t version = Current().version + 1;
  Current() = Settings{};
  Current().version = version;
}

namespace physics_detail {
bool LayersCollide(int a, int b) { return !Physics::GetIgnoreLayerCollision(a, b); }
uint64_t SettingsVersion() { return Current().version; }
}  // namespace physics_detail

}  // namespace eng
