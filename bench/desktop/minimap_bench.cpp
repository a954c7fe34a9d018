// One frame of the ride's map over the first city: the marks near the player and the quads,
// once the city's picture is drawn (that happens once per map, at its first frame).

#include <benchmark/benchmark.h>

#include <memory>

#include "content/game_scene.h"
#include "desktop/minimap.h"
#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "session/game_manager.h"

namespace {

using namespace vandrell;

void Run(benchmark::State& state, Minimap::Mode mode) {
  Engine engine;
  FrontEndOptions options;
  options.mode = FrontEndMode::Headless;
  options.dataDir = eng::ContentFolder().string();
  InstallDesktopBackends(engine, options);
  BuildGameScene(engine);
  GameManager::Instance->SetMap(0);
  engine.RunFrames(2, 1.0f / 60);
  Minimap* map = engine.scene().FindObjectsOfType<Minimap>().front();
  map->mode = mode;
  const Vector3 player = GameManager::Instance->SpawnPosition();
  map->DrawFrame(0, player, 30, {1280, 720}, Rect(1115, 210, 150, 150));
  int frames = 0;
  for (auto _ : state) {
    map->DrawFrame(0, player, 30, {1280, 720}, Rect(1115, 210, 150, 150));
    if (++frames % 200 == 0) {
      // The overlay queue empties at the end of a frame.
      state.PauseTiming();
      engine.StepFrame(1.0f / 60);
      state.ResumeTiming();
    }
  }
  state.counters["marks"] = map->markCount();
  engine.Shutdown();
}

void BM_MinimapCornerFrame(benchmark::State& state) { Run(state, Minimap::Mode::Corner); }
void BM_MinimapFullFrame(benchmark::State& state) { Run(state, Minimap::Mode::Full); }

}  // namespace

BENCHMARK(BM_MinimapCornerFrame);
BENCHMARK(BM_MinimapFullFrame);
