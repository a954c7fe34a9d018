// A frame of riding through a city full of traffic: the whole game scene as a player has it
// (bike, camera, traffic, HUD), the bike held at 30 mph. Reports the median and 99th
// percentile frame, heap allocations per frame and per physics step, and the split by part.

#include <benchmark/benchmark.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "content/game_scene.h"
#include "counting_allocator.h"
#include "desktop/desktop_settings.h"
#include "economy/vehicle_manager.h"
#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "platform/render/gl/gl_api.h"
#include "platform/services/http/trust_store.h"
#include "ride_probe.h"
#include "yardstick.h"
#include "session/game_manager.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds
constexpr float kCruiseMph = 30;
constexpr int kWarmUpFrames = 300;
// The road from the spawn point runs straight for about 400 m: each lap rides 300 m of it, then
// the bike is put back at the start at speed, and the frames of the jump are left out.
constexpr float kLapMetres = 300;
constexpr int kSettleFrames = 60;
constexpr int kStuckFrames = 120;  // two seconds at rest

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The content folder with map 1 given two lanes each way on its streets (the avenues keep
// theirs): the same city, with room on its lanes for 3,000 cars 15 m apart (the shipped map
// holds about 2,580). Links to the shipped files, so only the one map file differs.
std::filesystem::path WideStreetsContent(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path shipped = ContentFolder();
  const fs::path variant = folder / "content";
  fs::create_directories(variant / "maps");
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "maps") fs::create_symlink(entry.path(), variant / entry.path().filename());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "maps")) {
    if (entry.path().filename() != "map1.json") fs::create_symlink(entry.path(), variant / "maps" / entry.path().filename());
  }
  std::stringstream text;
  text << std::ifstream(shipped / "maps" / "map1.json").rdbuf();
  std::string map = text.str();
  const std::string from = "\"streetLanesPerDirection\": 1", to = "\"streetLanesPerDirection\": 2";
  const size_t at = map.find(from);
  if (at == std::string::npos) std::abort();
  map.replace(at, from.size(), to);
  std::ofstream(variant / "maps" / "map1.json") << map;
  return variant;
}

// What a ride runs on: the map, the number of cars (0: as many as the game's level entry
// spawns) and whether map 1 is the variant with wide streets.
struct RideSetup {
  int map = 1;
  int cars = 0;
  bool wideStreets = false;
};

RideSetup SetupOf(const benchmark::State& state) {
  return {int(state.range(0)), state.range(1) > 0 ? int(state.range(1)) : 0, state.range(2) != 0};
}

// The game in its own data folder, entered into a city and riding.
class Ride {
 public:
  Ride(int map, FrontEndMode mode) : Ride(RideSetup{map, 0, false}, mode) {}
  Ride(const RideSetup& setup, FrontEndMode mode) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrell-ride-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    if (setup.wideStreets) {
      shippedContent_ = ContentFolder();
      SetContentFolder(WideStreetsContent(folder_));
    }
    const int map = setup.map;
    const auto begun = std::chrono::steady_clock::now();
    SetPersistentDataPath(folder_);
    PlayerPrefs::Open(folder_ / "prefs.sqlite");
    engine_ = std::make_unique<Engine>();
    FrontEndOptions options;
    options.mode = mode;
    options.dataDir = ContentFolder().string();
    if (!InstallDesktopBackends(*engine_, options)) std::abort();
    BuildGameScene(*engine_);
    AdManager::instance->isGrantedPersonalisation = true;
    engine_->StepFrame(kFrame);
    firstFrameMs = Since(begun);
    engine_->StepFrame(kFrame);
    GameManager::Instance->SetMap(map);
    GameManager::Instance->EnterGame();
    for (int i = 0; i < 600 && !VehicleManager::Instance->GetActiveVehicle(); ++i) engine_->StepFrame(kFrame);
    engine_->StepFrame(kFrame);
    firstRideFrameMs = Since(begun);
    VehicleData* vehicle = VehicleManager::Instance->GetActiveVehicle();
    if (!vehicle || !vehicle->BikeControl) std::abort();
    bike_ = vehicle->BikeControl;
    start_ = bike_->transform().position();
    // More cars than the level entry's, placed by the game's own spawn attempts.
    TrafficLaneManager& traffic = *TrafficLaneManager::Instance;
    for (int tries = 0; traffic.TotalAIVehicles < setup.cars && tries < setup.cars * 200; ++tries)
      traffic.SpawnRandomTrafficVehicle(-1, -1);
  }
  ~Ride() {
    engine_.reset();
    if (!shippedContent_.empty()) SetContentFolder({});
    PlayerPrefs::Close();
    SetPersistentDataPath({});
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  // Throttle on below the cruising speed, off above it. False in the frames that follow a
  // jump back to the start of the lap.
  bool Frame() {
    if (bike_) {
      ScriptedInput& keys = *ScriptedInput::Current();
      keys.SetKey(KeyCode::W, bike_->Speed < kCruiseMph);
      Transform& body = bike_->SelfRigidbody->transform();
      // Steer back onto the line the lap started on, as a player keeping to the road would.
      const float drift = body.position().z - start_.z;
      const float wanted = 90.0f + Mathf::Clamp(drift * 4.0f, -25.0f, 25.0f);
      const float error = Mathf::DeltaAngle(body.eulerAngles().y, wanted);
      keys.SetKey(KeyCode::D, error > 2.0f);
      keys.SetKey(KeyCode::A, error < -2.0f);
      // Back to the start at the lap's end, and when a car the rider met stays in the way after
      // his respawn (it waits for the bike, the bike pushes on it): the frame measured is the
      // cruising one, not a bike at rest.
      stuckFrames_ = bike_->Speed < 3 && !bike_->Crashed ? stuckFrames_ + 1 : 0;
      const bool stuck = stuckFrames_ > kStuckFrames;
      if (stuck || Vector3::Distance(body.position(), start_) > kLapMetres) {
        body.SetPosition(start_ + Vector3::up * 0.05f);
        if (stuck) body.SetRotation(Quaternion::Euler(0, 90, 0));
        settling_ = kSettleFrames;
        stuckFrames_ = 0;
      }
    }
    engine_->StepFrame(kFrame);
    if (settling_ == 0) return true;
    --settling_;
    return false;
  }
  Engine& engine() { return *engine_; }
  float speed() const { return bike_ ? bike_->Speed : 0.0f; }
  // Traffic may knock the rider off: such a run measures a different frame.
  bool crashed() const { return !bike_ || bike_->Crashed; }
  std::string Trace() const {
    if (!bike_) return "no bike";
    const Vector3 p = bike_->transform().position();
    char line[160];
    std::snprintf(line, sizeof line, "%.1f mph at (%.0f, %.1f, %.0f)%s%s", bike_->Speed, p.x, p.y, p.z,
                  bike_->Crashed ? " crashed" : "", bike_->Grounded ? "" : " airborne");
    return line;
  }
  // Start-up: from an empty process state to the end of the first frame (the consent
  // screen) and to the end of the first frame of the ride on the chosen map.
  double firstFrameMs = 0, firstRideFrameMs = 0;

  int cars() const { return TrafficLaneManager::Instance ? TrafficLaneManager::Instance->TotalAIVehicles : 0; }
  // Cars out of the rider's sight (detail level 3 and 4): they move along their lanes by the
  // curve alone, without physics, drawing or sound.
  int farCars() const {
    const TrafficLaneManager* traffic = TrafficLaneManager::Instance;
    if (!traffic || !traffic->ActiveMapTrafficData) return 0;
    int far = 0;
    for (const Road& road : traffic->ActiveMapTrafficData->RoadData)
      for (const Lane& lane : road.Lanes)
        for (const AIVehicleLaneData& record : lane.ActiveAIVehicles) far += record.CalculationMode >= 3;
    return far;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path shippedContent_;
  std::unique_ptr<Engine> engine_;
  Ref<BikeControl> bike_;
  Vector3 start_;
  int stuckFrames_ = 0;
  int settling_ = 0;
};

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, size_t(fraction * double(values.size())));
  return values[i];
}

// Times each frame of the loop itself, then runs as many frames again under the probe for the
// split (the probe's own clock reads would inflate the frame figures).
void RideFrames(benchmark::State& state, FrontEndMode mode) {
  Ride ride(SetupOf(state), mode);
  const int warmUp = std::getenv("RIDE_TRACE") ? std::atoi(std::getenv("RIDE_TRACE")) : kWarmUpFrames;
  for (int i = 0; i < warmUp; ++i) {
    ride.Frame();
    if (std::getenv("RIDE_TRACE") && i % 30 == 0) std::fprintf(stderr, "frame %d: %s\n", i, ride.Trace().c_str());
  }

  std::vector<double> frames, yardsticks;
  // Room made now, so the bench's own lists never show among the frames' allocations.
  frames.reserve(size_t(state.max_iterations) + 1);
  yardsticks.reserve(size_t(state.max_iterations) / 4 + 1);
  uint64_t allocations = 0, mallocs = 0;
  int framesWithMallocs = 0;  // sets apart the frames that met an event (a car parking, a new glyph)
  // Under callgrind (--instr-atstart=no) only the timed frames are counted: instruction counts
  // are the steady figure on a busy machine.
  CALLGRIND_START_INSTRUMENTATION;
  // RIDE_MALLOC_TRACE=N: the call stacks of the first N mallocs of the timed frames.
  if (const char* trace = std::getenv("RIDE_MALLOC_TRACE")) TraceMallocs(std::atoi(trace));
  for (auto _ : state) {
    bool counted = false;
    while (!counted) {
      const uint64_t allocationsBefore = MainThreadAllocations();
      const uint64_t mallocsBefore = MainThreadMallocs();
      const auto start = std::chrono::steady_clock::now();
      counted = ride.Frame();
      const auto end = std::chrono::steady_clock::now();
      if (!counted) continue;
      frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      allocations += MainThreadAllocations() - allocationsBefore;
      const uint64_t frameMallocs = MainThreadMallocs() - mallocsBefore;
      mallocs += frameMallocs;
      if (frameMallocs > 0) ++framesWithMallocs;
    }
    // Between frames, so the yardstick meets the machine as the frames do.
    if (frames.size() % 4 == 0) yardsticks.push_back(YardstickMilliseconds());
  }
  CALLGRIND_DUMP_STATS_AT("timed frames");
  CALLGRIND_STOP_INSTRUMENTATION;
  const double count = double(frames.size());
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["allocs/frame"] = double(allocations) / count;
  state.counters["mallocs/frame"] = double(mallocs) / count;
  state.counters["malloc_frames"] = double(framesWithMallocs) / count;
  // The frame in yardstick runs: the figure that compares across runs on a shared machine.
  const double yardstick = Percentile(yardsticks, 0.5);
  state.counters["yardstick_ms"] = yardstick;
  state.counters["median_ref"] = Percentile(frames, 0.5) / yardstick;
  state.counters["p99_ref"] = Percentile(frames, 0.99) / yardstick;

  RideProbe probe;
  double steps = 0;
  FrameProbe::Install(&probe);
  for (size_t counted = 0; counted < frames.size();) {
    const RideProbe before = probe;
    const auto stepsBefore = ride.engine().time().physicsStepCount;
    if (ride.Frame()) {
      ++counted;
      steps += double(ride.engine().time().physicsStepCount - stepsBefore);
    } else {
      probe = before;
    }
  }
  FrameProbe::Install(nullptr);
  for (size_t p = 0; p < size_t(Part::Count); ++p) {
    state.counters[std::string(kPartNames[p]) + "_ms"] = probe[Part(p)].seconds * 1000.0 / count;
    if (std::getenv("RIDE_ALLOCS")) {
      state.counters[std::string(kPartNames[p]) + "_allocs"] = double(probe[Part(p)].allocations) / count;
      state.counters[std::string(kPartNames[p]) + "_mallocs"] = double(probe[Part(p)].mallocs) / count;
    }
  }
  state.counters["allocs/step"] = double(probe[Part::Physics].allocations) / std::max(steps, 1.0);
  state.counters["mallocs/step"] = double(probe[Part::Physics].mallocs) / std::max(steps, 1.0);
  state.counters["steps/frame"] = steps / count;
  state.counters["cars"] = ride.cars();
  state.counters["far_cars"] = ride.farCars();
  state.counters["mph"] = ride.speed();
  state.counters["crashed"] = ride.crashed();
}

void BM_RideFrame(benchmark::State& state) { RideFrames(state, FrontEndMode::Headless); }
// RIDE_FRAMES=N times N frames instead of the figure given, to look for rare events.
int TimedFrames(int frames) {
  const char* asked = std::getenv("RIDE_FRAMES");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : frames;
}
// Map 1 with its 300 cars, map 0 with its 100.
// Arguments: map, cars (0: the level entry's), wide-street variant of map 1.
BENCHMARK(BM_RideFrame)->Args({1, 0, 0})->Args({0, 0, 0})->Iterations(TimedFrames(2000))->Unit(benchmark::kMillisecond);
// City scale: the wide-street map 1 with 300, 1,000 and 3,000 cars.
BENCHMARK(BM_RideFrame)
    ->Name("BM_RideFrameCars")
    ->Args({1, 300, 1})
    ->Args({1, 1000, 1})
    ->Args({1, 3000, 1})
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);
// 200 frames of map 1, short enough to run under callgrind.
BENCHMARK(BM_RideFrame)->Name("BM_RideFrameShort")->Args({1, 0, 0})->Iterations(200)->Unit(benchmark::kMillisecond);

// Draw calls and triangles of the frame, counted by wrapping the GL entry points the device
// calls.
struct DrawCounter {
  static inline uint64_t calls = 0;
  static inline uint64_t triangles = 0;
  static inline PFNGLDRAWELEMENTSPROC elements = nullptr;
  static inline PFNGLDRAWARRAYSPROC arrays = nullptr;
  static inline PFNGLDRAWELEMENTSINSTANCEDPROC instanced = nullptr;

  static void Install() {
    elements = gl::DrawElements;
    arrays = gl::DrawArrays;
    instanced = gl::DrawElementsInstanced;
    gl::DrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
      Count(mode, count, 1);
      elements(mode, count, type, indices);
    };
    gl::DrawArrays = [](GLenum mode, GLint first, GLsizei count) {
      Count(mode, count, 1);
      arrays(mode, first, count);
    };
    gl::DrawElementsInstanced = [](GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei n) {
      Count(mode, count, n);
      instanced(mode, count, type, indices, n);
    };
  }
  static void Count(GLenum mode, GLsizei count, GLsizei instances) {
    ++calls;
    if (mode == GL_TRIANGLES) triangles += uint64_t(count / 3) * uint64_t(instances);
  }
};

// The same ride drawn for real at 1280 x 720 through the offscreen GL context (software GL on
// this machine) at a graphics preset (0 low, 2 high): draw calls, triangles and the renderer's
// CPU time per frame.
void BM_RideFrameOffscreen(benchmark::State& state) {
  Ride ride(int(state.range(0)), FrontEndMode::Offscreen);
  DesktopSettings settings = DesktopSettings::Load();
  settings.graphics = static_cast<DesktopSettings::Graphics>(state.range(1));
  ApplyDesktopSettings(settings);
  DrawCounter::Install();
  for (int i = 0; i < kWarmUpFrames; ++i) ride.Frame();
  RideProbe probe;
  FrameProbe::Install(&probe);
  std::vector<double> frames;
  uint64_t calls = 0, triangles = 0;
  for (auto _ : state) {
    bool counted = false;
    while (!counted) {
      const RideProbe before = probe;
      const uint64_t callsBefore = DrawCounter::calls, trianglesBefore = DrawCounter::triangles;
      const auto start = std::chrono::steady_clock::now();
      counted = ride.Frame();
      const auto end = std::chrono::steady_clock::now();
      if (!counted) {
        probe = before;
        continue;
      }
      frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      if (std::getenv("RIDE_FRAME_TIMES")) std::fprintf(stderr, "frame %zu %.2f ms\n", frames.size(), frames.back());
      calls += DrawCounter::calls - callsBefore;
      triangles += DrawCounter::triangles - trianglesBefore;
    }
  }
  FrameProbe::Install(nullptr);
  // RIDE_SCREENSHOT=file.png keeps a picture of the ride, to see what was measured.
  if (const char* file = std::getenv("RIDE_SCREENSHOT")) {
    ScreenCapture::CaptureScreenshot(file);
    ride.Frame();
  }
  const double count = double(frames.size());
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["worst_ms"] = Percentile(frames, 1.0);
  state.counters["drawCalls"] = double(calls) / count;
  state.counters["triangles"] = double(triangles) / count;
  state.counters["submit_ms"] = probe[Part::Culling].seconds * 1000.0 / count;
  state.counters["present_ms"] = probe[Part::Present].seconds * 1000.0 / count;
  state.counters["ui_ms"] = probe[Part::Ui].seconds * 1000.0 / count;
}
BENCHMARK(BM_RideFrameOffscreen)->Args({1, 0})->Args({1, 2})->Iterations(300)->Unit(benchmark::kMillisecond);

// Start-up of the whole game headless, and the system's certificate authorities read once (the
// HTTP client's first TLS transfer pays it, on a worker thread), each against the yardstick.
void BM_StartUp(benchmark::State& state) {
  std::vector<double> first, ride, yardsticks;
  for (auto _ : state) {
    yardsticks.push_back(YardstickMilliseconds());
    Ride game(1, FrontEndMode::Headless);
    first.push_back(game.firstFrameMs);
    ride.push_back(game.firstRideFrameMs);
  }
  const double yardstick = Percentile(yardsticks, 0.5);
  state.counters["first_frame_ms"] = Percentile(first, 0.5);
  state.counters["first_ride_frame_ms"] = Percentile(ride, 0.5);
  state.counters["first_frame_ref"] = Percentile(first, 0.5) / yardstick;
  state.counters["first_ride_frame_ref"] = Percentile(ride, 0.5) / yardstick;
  state.counters["yardstick_ms"] = yardstick;
  const auto start = std::chrono::steady_clock::now();
  X509_STORE_free(eng::http_detail::SharedTrustStore({}));
  state.counters["system_authorities_ms"] = Since(start);
}
BENCHMARK(BM_StartUp)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vandrell::bench
