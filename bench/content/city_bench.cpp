// Generation time of each city, its geometry (triangles, draw calls) and road ray casts.

#include <benchmark/benchmark.h>

#include "content/layer_table.h"
#include "content/maps/city_generator.h"
#include "content/maps/city_meshes.h"
#include "content/maps/map_scene.h"
#include "platform/engine.h"

namespace vandrell {
namespace {

void BM_GenerateCity(benchmark::State& state) {
  const MapParams params = LoadMapParams(static_cast<int>(state.range(0)));
  int lanes = 0;
  for (auto _ : state) {
    CityPlan plan = GenerateCity(params);
    lanes = 0;
    for (const Road& road : plan.traffic.RoadData) lanes += road.LaneCount;
    benchmark::DoNotOptimize(plan);
  }
  state.counters["lanes"] = lanes;
}
BENCHMARK(BM_GenerateCity)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BuildCityMeshes(benchmark::State& state) {
  const CityPlan plan = GenerateCity(LoadMapParams(static_cast<int>(state.range(0))));
  size_t triangles = 0, drawCalls = 0, colliderTriangles = 0;
  for (auto _ : state) {
    CityMeshes meshes = BuildCityMeshes(plan);
    triangles = drawCalls = 0;
    for (const MeshPtr& m : meshes.districts) {
      for (const auto& sub : m->submeshes) {
        if (sub.empty()) continue;
        triangles += sub.size() / 3;
        ++drawCalls;
      }
    }
    // The water surface is one more, transparent, draw.
    triangles += meshes.water->triangleCount();
    drawCalls += meshes.water->triangleCount() > 0 ? 1 : 0;
    colliderTriangles =
        meshes.road->triangleCount() + meshes.world->triangleCount() + meshes.sand->triangleCount();
    benchmark::DoNotOptimize(meshes);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["drawCalls"] = static_cast<double>(drawCalls);
  state.counters["colliderTriangles"] = static_cast<double>(colliderTriangles);
}
BENCHMARK(BM_BuildCityMeshes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The traffic's road alignment: from 10 m above a lane point, 30 m straight down, road layer only.
void BM_RoadRaycastMap1(benchmark::State& state) {
  ApplyLayerTable();
  Engine engine;
  PhysicsWorld::Install(engine);
  const CityPlan plan = GenerateCity(LoadMapParams(1));
  BuildCityScene(engine.scene(), plan, "City");
  engine.RunFrames(1, 0.02f);
  std::vector<Vector3> origins;
  for (const Road& road : plan.traffic.RoadData) {
    for (const Lane& lane : road.Lanes) {
      for (float t : {0.1f, 0.5f, 0.9f})
        origins.push_back(lane.Bezier.GetPosition(t, true) + Vector3::up * 10.0f);
    }
  }
  const uint32_t mask = Layers::GetMask({"Road"});
  size_t next = 0, hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += Physics::Raycast(origins[next], Vector3::down, hit, 30.0f, mask) ? 1 : 0;
    next = (next + 1) % origins.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  Layers::ResetToDefaults();
}
BENCHMARK(BM_RoadRaycastMap1);

}  // namespace
}  // namespace vandrell
