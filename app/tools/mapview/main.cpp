// Looks at one map with a free-flying camera.
//
//   mapview --map N [--offscreen] [--frames N] [--screenshot FILE] [--pose X,Y,Z,YAW,PITCH]
//
// In a window: W/S/A/D fly, E/Q rise and sink, Shift is faster, arrows or the right mouse
// button look around. --pose puts the camera somewhere else first (metres, degrees).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "content/maps/map_viewer.h"
#include "platform/desktop/front_end.h"
#include "platform/engine.h"

namespace {

struct Options {
  int map = -1;
  eng::FrontEndMode mode = eng::FrontEndMode::Window;
  int frames = -1;  // until the window closes
  std::string screenshot;
  bool posed = false;
  float pose[5] = {0, 0, 0, 0, 0};
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--map" && hasValue) {
      o.map = std::atoi(argv[++i]);
    } else if (arg == "--offscreen") {
      o.mode = eng::FrontEndMode::Offscreen;
    } else if (arg == "--frames" && hasValue) {
      o.frames = std::atoi(argv[++i]);
    } else if (arg == "--screenshot" && hasValue) {
      o.screenshot = argv[++i];
    } else if (arg == "--pose" && hasValue) {
      o.posed = std::sscanf(argv[++i], "%f,%f,%f,%f,%f", &o.pose[0], &o.pose[1], &o.pose[2], &o.pose[3],
                            &o.pose[4]) == 5;
      if (!o.posed) return false;
    } else {
      return false;
    }
  }
  return o.map >= 0 && o.map <= 3;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: mapview --map 0-3 [--offscreen] [--frames N] [--screenshot FILE] "
                         "[--pose X,Y,Z,YAW,PITCH]\n");
    return 2;
  }
  eng::Engine engine;
  eng::FrontEndOptions frontEnd;
  frontEnd.mode = options.mode;
  frontEnd.dataDir = VANDRELL_DATA_DIR;
  if (!eng::InstallDesktopBackends(engine, frontEnd)) return 1;
  try {
    vandrell::BuildMapViewer(engine, options.map);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapview: %s\n", e.what());
    return 1;
  }
  if (options.posed) {
    eng::Camera::main()->transform().SetPositionAndRotation(
        {options.pose[0], options.pose[1], options.pose[2]},
        eng::Quaternion::Euler(options.pose[4], options.pose[3], 0.0f));
  }
  if (options.frames < 0 && options.mode != eng::FrontEndMode::Window) options.frames = 3;
  const bool realTime = options.mode == eng::FrontEndMode::Window;
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; (options.frames < 0 || i < options.frames) && !engine.quitRequested(); ++i) {
    if (!options.screenshot.empty() && i == options.frames - 1) {
      eng::ScreenCapture::CaptureScreenshot(options.screenshot);
    }
    float dt = 1.0f / 60.0f;
    if (realTime) {
      std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    engine.StepFrame(dt);
  }
  engine.Shutdown();
  return 0;
}
