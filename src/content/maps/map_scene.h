#pragma once

#include <string>
#include <vector>

#include "content/maps/city_plan.h"
#include "platform/engine.h"

namespace vandrell {

// A map in the scene: its root (GameManager's MapObjects entry) and its spawn point.
struct MapSceneObjects {
  Ref<GameObject> root;
  Ref<Transform> spawnPoint;
  Ref<Transform> cameraPose;  // the garage camera pose; none on the cities
};

// Puts a generated city into the scene under a new root: district meshes to draw, the road
// surface as a static mesh collider on the "Road" layer, ground, buildings and ramps on
// "World", "Sand" patches, "Water" trigger volumes under the water surfaces, and loose props
// on "Props". The layer table must be applied first; a missing layer throws.
MapSceneObjects BuildCityScene(Scene& scene, const CityPlan& plan, const std::string& rootName);

// The garage showroom (map id 3) from data/maps/garage.json: floor, walls, podium under the
// spawn point, ceiling lights and the garage camera pose.
MapSceneObjects BuildGarageScene(Scene& scene, const std::string& rootName);

// The driving maps 0 to 2 from the game's data folder.
std::vector<CityPlan> GenerateDrivingMaps();

// Every map id 0 to 3 in order: the given cities, then the garage.
std::vector<MapSceneObjects> BuildAllMapScenes(Scene& scene, const std::vector<CityPlan>& cities);

// The collectables of the driving maps in map order; each id is its catalogue position.
std::vector<CollectableData> BuildCollectableCatalogue(const std::vector<CityPlan>& cities);

}  // namespace vandrell
