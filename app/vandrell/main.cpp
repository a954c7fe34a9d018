#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;  // run until quit
  std::string dataDir;
};

void PrintUsage() {
  std::puts(
      "usage: vandrell [options]\n"
      "  --headless       no window, no sound, scripted input (a demo ride)\n"
      "  --frames N       stop after N frames\n"
      "  --data-dir DIR   keep saved data in DIR instead of the default folder\n"
      "  --help           show this text");
}

// Returns 0 when parsing succeeded, else the exit status to end with.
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
      options.headless = true;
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
      if (!text) return 2;
      options.dataDir = text;
    } else {
      std::fprintf(stderr, "vandrell: unknown option '%s' (try --help)\n", argv[i]);
      return 2;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseArguments(argc, argv, options); status != 0) return status < 0 ? 0 : status;

  if (!options.dataDir.empty()) eng::SetPersistentDataPath(options.dataDir);

  eng::Engine engine;
  constexpr float kFrameSeconds = 1.0f / 60.0f;
  int frames = options.frames >= 0 ? options.frames : (options.headless ? 600 : -1);
  for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
    engine.StepFrame(kFrameSeconds);
  }
  engine.Shutdown();
  return 0;
}
