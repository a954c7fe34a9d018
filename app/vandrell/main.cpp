#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "bike/demo_ride.h"
#include "content/game_scene.h"
#include "content/maps/map_viewer.h"
#include "platform/engine.h"
#include "platform/front_end.h"
#include "platform/services.h"
#include "services/debug_settings.h"
#include "session_recording.h"

namespace {

struct Options {
  eng::FrontEndMode mode = eng::FrontEndMode::Window;
  int frames = -1;  // run until quit
  std::string dataDir;
  std::string contentDir;
  std::string scene = "game";
  int map = -1;  // --map: look at one map with a free-flying camera instead of playing
  std::string screenshot;
  bool debugConsole = false;  // --debug-console: the log console open from the start
  vandrell::SessionRecording recording;
};

void PrintUsage() {
  std::puts(
      "usage: vandrell [options]\n"
      "  --headless         no window, no sound, scripted input (a demo ride)\n"
      "  --offscreen        render for real without a display (SDL's offscreen driver), no sound\n"
      "  --frames N         stop after N frames\n"
      "  --data-dir DIR     keep saved data in DIR instead of the default folder\n"
      "  --content-dir DIR  read the game's content (the checkout's data folder) from DIR\n"
      "  --scene NAME       'game' (default) or 'test': a renderer viewer with primitives, a flare,\n"
      "                     particles and a dynamic mesh\n"
      "  --map N            look around map N (0-2 the cities, 3 the garage) with a free-flying\n"
      "                     camera: W/S/A/D, E/Q, Shift, arrows or the right mouse button;\n"
      "                     Tab edits lanes (pick, 1-4 edit, Ctrl+S saves data/maps/mapN_lanes.json)\n"
      "  --screenshot FILE  write the last frame to a PNG file (window or --offscreen)\n"
      "  --debug-console    open the log console at start; F12 saves a screen capture\n"
      "                     beside the data folder\n"
      "  --record FILE      play a new game (empty save folder, offline, repeatable) and write its\n"
      "                     inputs to FILE\n"
      "  --replay FILE      play FILE's inputs back headless and print the game state's hash\n"
      "  --hash-every N     with --replay: a hash line every N frames (default 60, 0 for the end only)\n"
      "  --help             show this text\n"
      "Without --headless or --offscreen a window opens; with no display to open it on, the\n"
      "game says so and exits with status 1. Bad options exit with status 2.");
}

// Returns 0 when parsing succeeded, else the exit status to end with.
// A bad --data-dir is refused at once: falling back to another folder or to memory would
// play a session whose progress silently goes somewhere else or nowhere.
bool UsableDataDir(std::string_view dir) {
  if (dir.empty()) {
    std::fprintf(stderr, "vandrell: --data-dir needs a folder, not an empty value\n");
    return false;
  }
  const std::filesystem::path path(dir);
  std::error_code error;
  if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
    std::fprintf(stderr, "vandrell: --data-dir '%.*s' is not a folder\n", int(dir.size()), dir.data());
    return false;
  }
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path)) {
    std::fprintf(stderr, "vandrell: --data-dir '%.*s' cannot be made: %s\n", int(dir.size()), dir.data(),
                 error ? error.message().c_str() : "not a folder");
    return false;
  }
  return true;
}

int ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vandrell: %.*s needs a value\n", int(name.size()), name.data());
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return -1;
    } else if (arg == "--headless") {
      options.mode = eng::FrontEndMode::Headless;
    } else if (arg == "--offscreen") {
      options.mode = eng::FrontEndMode::Offscreen;
    } else if (arg == "--frames") {
      const char* text = value(arg);
      if (!text) return 2;
      auto [end, error] = std::from_chars(text, text + std::strlen(text), options.frames);
      if (error != std::errc() || *end != '\0' || options.frames < 0) {
        std::fprintf(stderr, "vandrell: --frames takes a whole number, not '%s'\n", text);
        return 2;
      }
    } else if (arg == "--data-dir") {
      const char* text = value(arg);
      if (!text || !UsableDataDir(text)) return 2;
      options.dataDir = text;
    } else if (arg == "--content-dir") {
      const char* text = value(arg);
      if (!text) return 2;
      if (!eng::IsContentFolder(text)) {
        std::fprintf(stderr, "vandrell: --content-dir %s holds no game content (no session.json)\n", text);
        return 2;
      }
      options.contentDir = text;
    } else if (arg == "--scene") {
      const char* text = value(arg);
      if (!text) return 2;
      options.scene = text;
      if (options.scene != "game" && options.scene != "test") {
        std::fprintf(stderr, "vandrell: --scene is 'game' or 'test', not '%s'\n", text);
        return 2;
      }
    } else if (arg == "--map") {
      const char* text = value(arg);
      if (!text) return 2;
      auto [end, error] = std::from_chars(text, text + std::strlen(text), options.map);
      if (error != std::errc() || *end != '\0' || options.map < 0 || options.map > 3) {
        std::fprintf(stderr, "vandrell: --map takes a map id from 0 to 3, not '%s'\n", text);
        return 2;
      }
    } else if (arg == "--debug-console") {
      options.debugConsole = true;
    } else if (arg == "--record" || arg == "--replay") {
      const char* text = value(arg);
      if (!text) return 2;
      (arg == "--record" ? options.recording.recordFile : options.recording.replayFile) = text;
    } else if (arg == "--hash-every") {
      const char* text = value(arg);
      if (!text) return 2;
      int& every = options.recording.hashEvery;
      auto [end, error] = std::from_chars(text, text + std::strlen(text), every);
      if (error != std::errc() || *end != '\0' || every < 0) {
        std::fprintf(stderr, "vandrell: --hash-every takes a whole number, not '%s'\n", text);
        return 2;
      }
    } else if (arg == "--screenshot") {
      const char* text = value(arg);
      if (!text) return 2;
      options.screenshot = text;
    } else {
      std::fprintf(stderr, "vandrell: unknown option '%s' (try --help)\n", argv[i]);
      return 2;
    }
  }
  if (options.recording.active() && (!options.dataDir.empty() || options.map >= 0 || options.scene != "game")) {
    std::fprintf(stderr, "vandrell: --record and --replay play the game from a new save folder of their own\n");
    return 2;
  }
  if (!options.screenshot.empty() && options.mode == eng::FrontEndMode::Headless) {
    std::fprintf(stderr, "vandrell: --screenshot needs a window or --offscreen; --headless draws nothing\n");
    return 2;
  }
  return 0;
}

// The viewer's camera circles the set pieces slowly.
class OrbitCamera final : public eng::Component {
 public:
  void Update() override {
    angle_ += eng::Time::deltaTime() * 10.0f;  // degrees per second
    const float radians = angle_ * eng::Mathf::Deg2Rad;
    transform().SetPosition({-10.0f * std::sin(radians), 4.0f, -10.0f * std::cos(radians)});
    transform().SetRotation(eng::Quaternion::Euler(12.0f, angle_, 0.0f));
  }

 private:
  float angle_ = 0;
};

}  // namespace

int main(int argc, char** argv) try {
  Options options;
  if (int status = ParseArguments(argc, argv, options); status != 0) return status < 0 ? 0 : status;

  if (!options.dataDir.empty()) eng::SetPersistentDataPath(options.dataDir);
  eng::RequireUsableDataPath();
  if (!options.contentDir.empty()) eng::SetContentFolder(options.contentDir);
  try {
    eng::ContentFolder();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vandrell: %s\n", e.what());
    return 2;
  }

  eng::Engine engine;
  eng::FrontEndOptions frontEnd;
  frontEnd.mode = options.mode;
  frontEnd.dataDir = eng::ContentFolder().string();
  if (options.recording.active() && !options.recording.Prepare(frontEnd)) return 2;
  if (options.recording.replaying()) options.mode = frontEnd.mode;
  if (!eng::InstallDesktopBackends(engine, frontEnd)) return 1;
  // Headless runs keep the absent helper library, so they exercise its fallbacks.
  if (options.mode != eng::FrontEndMode::Headless) {
    eng::DesktopHelperOptions helper;
    helper.installedPackagesFile = eng::ContentFolder().string() + "/installed_packages.json";
    eng::SetHelperLibrary(eng::MakeDesktopHelperLibrary(helper));
  }

  if (options.scene == "test") {
    eng::TestScene scene = eng::BuildTestScene(engine.scene());
    scene.camera->gameObject().AddComponent<OrbitCamera>();
  } else if (options.map >= 0) {
    vandrell::BuildMapViewer(engine, options.map);
  } else {
    vandrell::BuildGameScene(engine);
    if (options.debugConsole) vandrell::OpenDeveloperTools();
    if (options.recording.active()) {
      options.recording.AddToScene(engine);
    } else if (options.mode == eng::FrontEndMode::Headless) {
      vandrell::StartDemoRide(engine);
    }
  }

  const bool realTime = options.mode == eng::FrontEndMode::Window;
  constexpr float kFrameSeconds = 1.0f / 60.0f;
  // The headless demo ride ends the run itself; the cap only guards against a ride that never ends.
  const int unbounded = options.mode == eng::FrontEndMode::Window     ? -1
                        : options.mode == eng::FrontEndMode::Headless ? 6000
                                                                      : 600;
  int frames = options.frames >= 0 ? options.frames : unbounded;
  if (options.recording.replaying()) {
    frames = std::min(options.frames >= 0 ? options.frames : INT32_MAX, options.recording.replayFrames());
  }
  bool captured = false;
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
    if (!options.screenshot.empty() && i == frames - 1) {
      eng::ScreenCapture::CaptureScreenshot(options.screenshot);
      captured = true;
    }
    float dt = kFrameSeconds;
    if (options.recording.replaying()) {
      dt = options.recording.FrameSeconds(i);
    } else if (realTime) {
      // Hold to the target rate (60 frames a second unless the game sets one) when vsync does not.
      const int rate = eng::Application::targetFrameRate() > 0 ? eng::Application::targetFrameRate() : 60;
      const auto due = last + std::chrono::microseconds(1000000 / rate);
      std::this_thread::sleep_until(due);
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    engine.StepFrame(dt);
  }
  if (!options.screenshot.empty() && !captured) {
    // Quit before the last counted frame: one more frame for the picture.
    eng::ScreenCapture::CaptureScreenshot(options.screenshot);
    engine.StepFrame(kFrameSeconds);
  }
  if (options.recording.active()) options.recording.Finish();
  engine.Shutdown();
  if (!options.screenshot.empty() && eng::Png::Read(options.screenshot).empty()) return 1;
  return 0;
} catch (const eng::DataError& e) {
  // Content that cannot be used ends the run the way a bad --content-dir does.
  std::fprintf(stderr, "vandrell: %s\n", e.what());
  return 2;
}
