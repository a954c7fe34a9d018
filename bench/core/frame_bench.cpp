#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

// A component with per-frame, late and physics-step call-outs that does almost nothing, so the
// figure is the engine's own cost of calling it.
class Ticker : public eng::Component {
 public:
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
  void FixedUpdate() override { ++steps; }
  int updates = 0, lates = 0, steps = 0;
};

void EmptyFrameWithComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::Engine engine;
  engine.time().fixedDeltaTime = 0.02f;
  for (int i = 0; i < count; ++i) engine.scene().CreateObject("ticker").AddComponent<Ticker>();
  engine.StepFrame(0.0f);
  for (auto _ : state) {
    // One physics step per frame, as at 50 Hz physics and 50 fps.
    engine.StepFrame(0.02f);
  }
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(count) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EmptyFrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
