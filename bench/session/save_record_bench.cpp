#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "economy/collectable_manager.h"
#include "economy/vehicle_manager.h"
#include "platform/engine.h"
#include "session/save_data_manager.h"

namespace vandrell {
namespace {

// A scene with 300 collectables and 10 bikes, the records loaded from an empty store.
struct SaveScene {
  SaveScene() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrell-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    SetPersistentDataPath(folder);
    PlayerPrefs::Open(folder / "prefs.sqlite");
    GameObject& managers = engine.scene().CreateObject("Managers");
    managers.AddComponent<CollectableManager>().collectables.resize(300);
    auto& vehicles = managers.AddComponent<VehicleManager>();
    vehicles.bikes.resize(10);
    vehicles.riders.resize(4);
    for (int group = 0; group < 6; ++group) vehicles.statUpgradeData.push_back({group, 0});
    save = &managers.AddComponent<SaveDataManager>();
    for (size_t i = 0; i < 300; i += 3) save->PlayerAnalytics.collectables[i] = true;
  }
  ~SaveScene() {
    PlayerPrefs::Close();
    SetPersistentDataPath({});
    std::filesystem::remove_all(folder);
  }

  Engine engine;
  std::filesystem::path folder;
  SaveDataManager* save = nullptr;
};

void BM_EncodeAndStoreProgress(benchmark::State& state) {
  SaveScene scene;
  for (auto _ : state) scene.save->SaveSingle(SaveDataTypes::SavedData_Analytics);
  state.counters["stored chars"] = double(PlayerPrefs::GetString("SavedData_Analytics").size());
}
BENCHMARK(BM_EncodeAndStoreProgress)->Unit(benchmark::kMicrosecond);

void BM_ReadAndDecodeProgress(benchmark::State& state) {
  SaveScene scene;
  scene.save->SaveSingle(SaveDataTypes::SavedData_Analytics);
  AnalyticsStore defaults;
  for (auto _ : state) {
    std::string stored = PlayerPrefs::GetString("SavedData_Analytics");
    benchmark::DoNotOptimize(scene.save->DecryptString(stored, defaults));
  }
}
BENCHMARK(BM_ReadAndDecodeProgress)->Unit(benchmark::kMicrosecond);

void BM_EncodeProgressOnly(benchmark::State& state) {
  SaveScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.save->EncryptData(scene.save->PlayerAnalytics));
}
BENCHMARK(BM_EncodeProgressOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vandrell
