#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "autopilot/autopilot.h"
#include "autopilot_batch.h"
#include "bike/demo_ride.h"
#include "content/game_scene.h"
#include "content/maps/map_viewer.h"
#include "pacing_report.h"
#include "platform/cli/command_line.h"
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
  bool verbose = false, quiet = false;
  vandrell::SessionRecording recording;
  // --autopilot: sessions played by the game itself.
  int autopilot = 0;
  float minutes = 20;
  int seed = 1;
  std::string skill = "careful";
  std::string outDir = "pacing";
  bool realTime = false;
  bool noReport = false;
};

// A bad --data-dir is refused at once: falling back to another folder or to memory would
// play a session whose progress silently goes somewhere else or nowhere.
std::string DataDirProblem(const std::string& dir) {
  if (dir.empty()) return "needs a folder, not an empty value";
  const std::filesystem::path path(dir);
  std::error_code error;
  if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
    return "'" + dir + "' is not a folder";
  }
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path)) {
    return "'" + dir + "' cannot be made: " + (error ? error.message() : "not a folder");
  }
  return {};
}

std::string ContentDirProblem(const std::string& dir) {
  return eng::IsContentFolder(dir) ? std::string() : "'" + dir + "' holds no game content (no session.json)";
}

// Returns -1 to carry on, else the exit status to end with.
int ParseArguments(int argc, char** argv, Options& options) {
  eng::CommandLine line(VANDRELL_COMMAND, "A police-motorbike game in open cities full of traffic.");
  bool headless = false, offscreen = false;
  line.Flag("--headless", headless, "No window, no sound, scripted input (a demo ride)");
  line.Flag("--offscreen", offscreen, "Render for real without a display (SDL's offscreen driver), no sound");
  line.Number("--frames N", options.frames, "Stop after N frames", 0, INT32_MAX);
  line.Text("--data-dir DIR", options.dataDir, "Keep saved data in DIR instead of the default folder", DataDirProblem);
  line.Text("--content-dir DIR", options.contentDir, "Read the game's content from DIR", ContentDirProblem);
  line.Choice("--scene NAME", options.scene,
              "'game' (default) or 'test': a renderer viewer with primitives, a flare, particles and a dynamic mesh",
              {"game", "test"});
  line.Number("--map N", options.map,
              "Look around map N (0-2 the cities, 3 the garage) with a free-flying camera: W/S/A/D, E/Q, Shift, "
              "arrows or the right mouse button; Tab edits lanes (Ctrl+S saves data/maps/mapN_lanes.json). "
              "With --autopilot: the city to ride, 0 (default) or 1 (owned from the start)",
              0, 3);
  line.Text("--screenshot FILE", options.screenshot, "Write the last frame to a PNG file (window or --offscreen)");
  line.Flag("--debug-console", options.debugConsole, "Open the log console at start; F12 saves a screen capture");
  line.Text("--record FILE", options.recording.recordFile,
            "Play a new game (empty save folder, offline, repeatable) and write its inputs to FILE");
  line.Text("--replay FILE", options.recording.replayFile, "Play FILE's inputs back headless and print the game state's hash");
  line.Number("--hash-every N", options.recording.hashEvery,
              "With --replay: a hash line every N frames (default 60, 0 for the end only)", 0, INT32_MAX);
  line.Number("--autopilot N", options.autopilot,
              "Let the game play N sessions by itself, headless, each from a new save folder, and "
              "write a session "
              "file for each; more than one runs side by side under GNU parallel",
              1, 10000);
  line.Number("--minutes M", options.minutes,
              "With --autopilot: minutes of game time per session (default 20)", 0.05f, 100000.0f);
  line.Number("--seed S", options.seed,
              "With --autopilot: the first session's seed; the same seed plays the same session", 0,
              INT32_MAX);
  line.Choice("--skill NAME", options.skill,
              "With --autopilot: 'careful' (default: slower, brakes for cars, nitro only on "
              "straights) or 'reckless'",
              {"careful", "reckless"});
  line.Text("--out DIR", options.outDir,
            "With --autopilot: write the session files and the report to DIR (default pacing)");
  line.Flag("--real-time", options.realTime,
            "With --autopilot: pace the frames to the wall clock at 60 a second");
  line.Flag("--no-report", options.noReport,
            "With --autopilot: write only the session files, no pacing report");
  line.Flag("-v,--verbose", options.verbose, "Log more: the stack traces of errors, on stderr and in the log file");
  line.Flag("-q,--quiet", options.quiet, "Log only warnings and errors, on stderr and in the log file");
  line.Footer(
      "Without --headless or --offscreen a window opens; with no display to open it on, the game says so and "
      "exits with status 1. Bad options exit with status 2.");
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  if (headless && offscreen) return line.Refuse("--headless and --offscreen do not go together");
  if (options.verbose && options.quiet) return line.Refuse("--verbose and --quiet do not go together");
  if (headless) options.mode = eng::FrontEndMode::Headless;
  if (offscreen) options.mode = eng::FrontEndMode::Offscreen;
  const bool autopilotOnly = line.Given("--minutes") || line.Given("--seed") ||
                             line.Given("--skill") || line.Given("--out") ||
                             line.Given("--real-time") || line.Given("--no-report");
  if (autopilotOnly && options.autopilot == 0) {
    return line.Refuse(
        "--minutes, --seed, --skill, --out, --real-time and --no-report go with --autopilot");
  }
  if (options.autopilot > 0) {
    if (options.map > 1) return line.Refuse("--autopilot rides map 0 or 1");
    if (options.outDir.empty()) return line.Refuse("--out needs a folder, not an empty value");
    if (options.recording.active() || !options.dataDir.empty() || options.scene != "game" ||
        headless || offscreen || !options.screenshot.empty() || options.frames >= 0) {
      return line.Refuse(
          "--autopilot plays headless from a new save folder of its own; it takes no other mode");
    }
    return -1;
  }
  if (options.recording.active() && (!options.dataDir.empty() || options.map >= 0 || options.scene != "game")) {
    return line.Refuse("--record and --replay play the game from a new save folder of their own");
  }
  if (!options.screenshot.empty() && options.mode == eng::FrontEndMode::Headless) {
    return line.Refuse("--screenshot needs a window or --offscreen; --headless draws nothing");
  }
  return -1;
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

eng::DesktopHelperOptions DesktopHelper() {
  eng::DesktopHelperOptions helper;
  helper.installedPackagesFile = eng::ContentFolder().string() + "/installed_packages.json";
  return helper;
}

std::string SessionFileName(const Options& options, uint32_t seed) {
  return vandrell::AutopilotSessionFile(std::max(options.map, 0), options.skill, seed);
}

// Many sessions go to the batch runner, which starts this program once per session; one session
// plays here. Either way the pacing report follows unless --no-report.
int RunAutopilot(const Options& options, const char* self, int (*playOne)(const Options&)) {
  if (options.autopilot > 1) {
    vandrell::AutopilotBatch batch;
    batch.sessions = options.autopilot;
    batch.minutes = options.minutes;
    batch.seed = static_cast<uint32_t>(options.seed);
    batch.map = std::max(options.map, 0);
    batch.skill = options.skill;
    batch.outDir = options.outDir;
    batch.realTime = options.realTime;
    return vandrell::RunAutopilotBatch(batch, self);
  }
  const int status = playOne(options);
  if (options.noReport) return status;
  const std::string file =
      (std::filesystem::path(options.outDir) / SessionFileName(options, uint32_t(options.seed)))
          .string();
  std::string error;
  if (!vandrell::WritePacingReport({file}, options.outDir, &error)) {
    std::fprintf(stderr, VANDRELL_COMMAND ": the pacing report: %s\n", error.c_str());
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace

// One autopilot session in this process: a new game headless on the game's own clock, M minutes
// of game time at 1/60 s a frame, then its session file.
static int PlayAutopilotSession(const Options& options) {
  vandrell::SessionRecording session;
  session.autopilotSeed = static_cast<uint32_t>(options.seed);
  eng::Engine engine;
  eng::FrontEndOptions frontEnd;
  frontEnd.mode = eng::FrontEndMode::Headless;
  frontEnd.dataDir = eng::ContentFolder().string();
  if (!session.Prepare(frontEnd)) return 2;
  eng::Log::SetLevel(options.verbose ? eng::LogLevel::Verbose : eng::LogLevel::Quiet);
  // -v follows the rider: where it is, its speed and its goal every two seconds.
  if (options.verbose) eng::Log::SetDebugToStderr(true);
  if (!eng::InstallDesktopBackends(engine, frontEnd)) return 1;
  // A player's game has the desktop's helper library; without it every session starts on the
  // share service's "cannot be reached" error.
  eng::SetHelperLibrary(eng::MakeDesktopHelperLibrary(DesktopHelper()));
  vandrell::BuildGameScene(engine);
  auto& autopilot = engine.scene().CreateObject("Autopilot").AddComponent<vandrell::Autopilot>();
  autopilot.settings = {static_cast<uint32_t>(options.seed), std::max(options.map, 0),
                        options.skill, options.minutes, options.realTime};
  constexpr float kFrameSeconds = 1.0f / 60.0f;
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now();
  // A guard against a session whose ride never starts: twice the frames its minutes need, and ten
  // minutes more for the way in.
  const long long frameCap = static_cast<long long>(options.minutes * 60 * 60 * 2) + 36000;
  for (long long frame = 0; !autopilot.done() && !engine.quitRequested() && frame < frameCap;
       ++frame) {
    const auto before = Clock::now();
    engine.StepFrame(kFrameSeconds);
    autopilot.recorder.FrameTook(
        std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    if (options.realTime) {
      due += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(std::max(Clock::now(), due));
    }
  }
  const std::filesystem::path file =
      std::filesystem::path(options.outDir) / SessionFileName(options, uint32_t(options.seed));
  const bool written = autopilot.WriteSession(file);
  const bool failed = autopilot.endedOnError() || !autopilot.done();
  if (!written)
    std::fprintf(stderr, VANDRELL_COMMAND ": cannot write %s\n", file.string().c_str());
  else
    std::printf("%s\n", file.string().c_str());
  session.Finish();
  engine.Shutdown();
  return written && !failed ? 0 : 1;
}

int main(int argc, char** argv) try {
  Options options;
  if (int status = ParseArguments(argc, argv, options); status >= 0) return status;

  if (!options.dataDir.empty()) eng::SetPersistentDataPath(options.dataDir);
  eng::RequireUsableDataPath();
  if (!options.contentDir.empty()) eng::SetContentFolder(options.contentDir);
  try {
    eng::ContentFolder();
  } catch (const std::exception& e) {
    std::fprintf(stderr, VANDRELL_COMMAND ": %s\n", e.what());
    return 2;
  }
  // The player's texts in the system's language where it has a catalogue.
  eng::Catalogue::SetLanguage(eng::ContentFolder(), eng::Catalogue::SystemLanguage());
  if (options.autopilot > 0) return RunAutopilot(options, argv[0], PlayAutopilotSession);

  eng::Engine engine;
  eng::FrontEndOptions frontEnd;
  frontEnd.mode = options.mode;
  frontEnd.dataDir = eng::ContentFolder().string();
  if (options.recording.active() && !options.recording.Prepare(frontEnd)) return 2;
  if (options.recording.replaying()) options.mode = frontEnd.mode;
  eng::Log::SetLevel(options.verbose ? eng::LogLevel::Verbose
                     : options.quiet ? eng::LogLevel::Quiet
                                     : eng::LogLevel::Normal);
  eng::LogFile::Open(eng::StateFolder());
  if (!eng::InstallDesktopBackends(engine, frontEnd)) return 1;
  // Headless runs keep the absent helper library, so they exercise its fallbacks.
  if (options.mode != eng::FrontEndMode::Headless) {
    eng::SetHelperLibrary(eng::MakeDesktopHelperLibrary(DesktopHelper()));
  }

  if (options.scene == "test") {
    eng::TestScene scene = eng::BuildTestScene(engine.scene());
    scene.camera->gameObject().AddComponent<OrbitCamera>();
  } else if (options.map >= 0) {
    vandrell::BuildMapViewer(engine, options.map);
  } else {
    vandrell::BuildGameScene(engine);
    if (options.debugConsole) {
      eng::Log::SetDebugToStderr(true);
      vandrell::OpenDeveloperTools();
    }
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
  eng::LogFile::Close();
  if (!options.screenshot.empty() && eng::Png::Read(options.screenshot).empty()) return 1;
  return 0;
} catch (const eng::DataError& e) {
  // Content that cannot be used ends the run the way a bad --content-dir does.
  std::fprintf(stderr, VANDRELL_COMMAND ": %s\n", e.what());
  return 2;
}
