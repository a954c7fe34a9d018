#pragma once

#include <cstdint>

#include "platform/engine.h"

namespace vandrell {

class CollectableHandler;

// Also the analytics value of a collection, by name.
enum class CollectableType : int32_t { Donut = 0, Badge = 1, StuntJump = 2 };

// One catalogue entry; id equals its position in the catalogue.
struct CollectableData {
  int id = 0;
  CollectableType type = CollectableType::Donut;
  int mapId = 0;
  Vector3 spawnPosition;       // metres, world
  Vector3 spawnRotation;       // Euler degrees
  Ref<GameObject> spawnedObj;  // while placed
  Ref<CollectableHandler> spawnedCollectableHandler;
};

}  // namespace vandrell
