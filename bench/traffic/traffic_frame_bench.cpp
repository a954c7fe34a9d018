// One frame of traffic on the second city with its 300 cars, against a 60 Hz frame.

#include <benchmark/benchmark.h>

#include "content/layer_table.h"
#include "content/maps/city_generator.h"
#include "content/maps/map_scene.h"
#include "content/templates/traffic_scene.h"
#include "platform/engine.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell {
namespace {

constexpr float kFrameBudget = 1.0f / 60.0f;  // seconds

// Time per iteration as a fraction of the 60 Hz frame.
benchmark::Counter BudgetShare(const benchmark::State& state) {
  return benchmark::Counter(double(state.iterations()) * kFrameBudget,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Map 1 in a headless engine with physics, pre-spawned to the given number of cars (300 at
// level entry), a rider at the spawn point.
struct City {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Install(engine);
  TrafficLaneManager* traffic = nullptr;
  Transform* rider = nullptr;
  Vector3 spawn;

  explicit City(int cars) {
    ApplyLayerTable();
    Random::InitState(3);
    std::vector<CityPlan> cities{GenerateCity(LoadMapParams(0)), GenerateCity(LoadMapParams(1))};
    BuildCityScene(engine.scene(), cities[1], "Map1_City");
    traffic = &BuildTrafficManager(engine.scene(), cities);
    spawn = cities[1].spawn.position;
    rider = &engine.scene().CreateObject("Rider").transform();
    rider->SetPosition(spawn);
    traffic->SetActiveMap(1);
    traffic->CachedPlayerPosition = spawn;
    for (int i = 0; i < 3000 && traffic->TotalAIVehicles < cars; ++i)
      traffic->SpawnRandomTrafficVehicle(-1, -1);
    traffic->SetActiveVehicle(rider);
    engine.RunFrames(120, kFrameBudget);  // settle the detail levels
  }

  // The rider circles the spawn point at riding speed, so cars keep changing detail levels.
  void MoveRider(int frame) {
    const float angle = float(frame) * 0.01f;
    rider->SetPosition(spawn + Vector3(Mathf::Cos(angle), 0, Mathf::Sin(angle)) * 120.0f);
  }
};

// The whole engine frame: traffic update, the physics steps that pull the cars, contacts. With
// no cars it is the city's own physics frame, the baseline.
void BM_TrafficFrame(benchmark::State& state) {
  City city(int(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    city.MoveRider(++frame);
    city.engine.StepFrame(kFrameBudget);
  }
  state.counters["cars"] = city.traffic->TotalAIVehicles;
  state.counters["frameBudgetShare"] = BudgetShare(state);
}
BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// The traffic's own per-frame work alone: movement, blockage tests, detail levels, road rays.
void BM_TrafficUpdate300(benchmark::State& state) {
  City city(300);
  int frame = 0;
  int rays = 0;
  for (auto _ : state) {
    city.MoveRider(++frame);
    city.traffic->Update();
    rays += city.traffic->RaycastsThisFrame;
  }
  state.counters["raysPerFrame"] = double(rays) / double(state.iterations());
  state.counters["frameBudgetShare"] = BudgetShare(state);
}
BENCHMARK(BM_TrafficUpdate300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vandrell
