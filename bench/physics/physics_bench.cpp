#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/engine_runtime.h"
#include "platform/core/time.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace eng {
namespace {

constexpr float kStep = 0.02f;  // the traffic's physics step, seconds

// A rolling city floor of 100 x 100 cells (20,000 triangles) over 1 km square.
MeshPtr CityMesh() {
  constexpr int kCells = 100;
  constexpr float kSize = 1000.0f;
  auto mesh = std::make_shared<Mesh>();
  const float step = kSize / kCells;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      const float px = -kSize / 2 + x * step;
      const float pz = -kSize / 2 + z * step;
      mesh->vertices.push_back({px, 0.5f * std::sin(px * 0.05f) * std::cos(pz * 0.05f), pz});
    }
  }
  auto& tris = mesh->triangles();
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) {
      const uint32_t i = z * (kCells + 1) + x;
      tris.insert(tris.end(), {i, i + kCells + 1, i + 1, i + 1, i + kCells + 1, i + kCells + 2});
    }
  }
  return mesh;
}

struct City {
  City() {
    engine.time().fixedDeltaTime = kStep;
    PhysicsWorld::Install(engine);
    engine.scene().CreateObject("City").AddComponent<MeshCollider>(CityMesh());
  }
  Engine engine;
};

// 300 kinematic cars moved every step over the city, plus one dynamic body (the bike).
void BM_KinematicTrafficStep(benchmark::State& state) {
  City city;
  std::vector<Rigidbody*> cars;
  for (int i = 0; i < 300; ++i) {
    GameObject& car = city.engine.scene().CreateObject("Car");
    car.transform().SetPosition({-400.0f + (i % 20) * 40.0f, 1.0f, -400.0f + (i / 20) * 50.0f});
    car.AddComponent<BoxCollider>(Vector3(2, 1.5f, 4.5f));
    auto& body = car.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    cars.push_back(&body);
  }
  GameObject& bike = city.engine.scene().CreateObject("Bike");
  bike.transform().SetPosition({5, 2, 5});
  bike.AddComponent<BoxCollider>(Vector3(0.5f, 1, 2));
  bike.AddComponent<Rigidbody>().SetMass(250);
  city.engine.RunFrames(10, kStep);
  float t = 0;
  for (auto _ : state) {
    t += kStep;
    for (size_t i = 0; i < cars.size(); ++i) {
      const Vector3 p = cars[i]->position();
      cars[i]->MovePosition(p + Vector3(0, 0, 10.0f * kStep * std::sin(t + float(i))));
    }
    city.engine.StepFrame(kStep);
  }
}
BENCHMARK(BM_KinematicTrafficStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 10,000 ray casts of 30 m straight down onto the city, per batch.
void BM_RoadRaycasts(benchmark::State& state) {
  City city;
  city.engine.RunFrames(1, kStep);
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      const Vector3 from(-450.0f + (i % 100) * 9.0f, 10.0f, -450.0f + (i / 100) * 9.0f);
      hits += Physics::Raycast(from, Vector3::down, hit, 30.0f, kAllLayers);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoadRaycasts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
