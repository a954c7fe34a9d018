#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/io/prefs_database.h"

namespace {

// A fresh store file in its own temporary folder, removed afterwards.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vandrell-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    store_.emplace(folder_ / "prefs.sqlite");
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  eng::PrefsDatabase& store() { return *store_; }

 private:
  std::filesystem::path folder_;
  std::optional<eng::PrefsDatabase> store_;
};

// One frame of the chosen scheme: every set is its own commit.
void BM_FrameCommitEachSet(benchmark::State& state) {
  ScratchStore scratch;
  const auto setsPerFrame = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < setsPerFrame; ++i) scratch.store().SetInt("key" + std::to_string(i), i);
  }
  state.SetItemsProcessed(state.iterations() * setsPerFrame);
}
BENCHMARK(BM_FrameCommitEachSet)->Arg(1)->Arg(5)->Arg(20);

// The alternative: the frame's sets in one transaction committed at the end of the frame.
void BM_FrameOneTransaction(benchmark::State& state) {
  ScratchStore scratch;
  const auto setsPerFrame = static_cast<int>(state.range(0));
  for (auto _ : state) {
    scratch.store().BeginBatch();
    for (int i = 0; i < setsPerFrame; ++i) scratch.store().SetInt("key" + std::to_string(i), i);
    scratch.store().CommitBatch();
  }
  state.SetItemsProcessed(state.iterations() * setsPerFrame);
}
BENCHMARK(BM_FrameOneTransaction)->Arg(1)->Arg(5)->Arg(20);

// The save records are a few kilobytes of text each.
void BM_SetSaveRecord(benchmark::State& state) {
  ScratchStore scratch;
  const std::string record(static_cast<size_t>(state.range(0)), 'Q');
  for (auto _ : state) scratch.store().SetString("SavedData_Analytics", record);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetSaveRecord)->Arg(4096);

void BM_GetInt(benchmark::State& state) {
  ScratchStore scratch;
  scratch.store().SetInt("CameraAngle", 3);
  for (auto _ : state) benchmark::DoNotOptimize(scratch.store().GetInt("CameraAngle"));
}
BENCHMARK(BM_GetInt);

// Forcing the log to disk: what an explicit Save costs after a frame's writes.
void BM_SaveAfterFrame(benchmark::State& state) {
  ScratchStore scratch;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) scratch.store().SetInt("key" + std::to_string(i), i);
    scratch.store().Save();
  }
}
BENCHMARK(BM_SaveAfterFrame);

}  // namespace
