#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/device_state.h"

namespace eng {

// A ride's inputs as a text file: a header, then one line per run of identical frames
// ("<frames> <seconds per frame> <fields>"), so a recorded session replays frame for frame and
// a short ride can be written by hand. Fields: k held keys by name, m mouse position, d mouse
// motion, w wheel, a tilt, t touches (id:phase:x:y:dx:dy:taps, ';' between), j a controller
// slot's name, x controller axes (slot:axis:value), i typed text (hex of the UTF-8 bytes).
struct ReplayHeader {
  std::string build;         // the game's build that wrote it
  int seed = 0;              // of the shared random generator
  int64_t clock = 0;         // wall clock at the start, seconds since 1970 UTC
  int screenWidth = 1280;    // pixels
  int screenHeight = 720;
  int map = -1;              // a map to enter straight away, or -1 to start at the menus
};

// One line of the file: a run of identical frames. The fields stay text (a parsed state is
// over a kilobyte) and are read again when the run plays; they were checked when the file was.
struct ReplayRun {
  int64_t firstFrame = 0;
  int frames = 1;
  float seconds = 0;   // each frame's real time
  std::string fields;  // the line after its count and seconds

  DeviceState State() const;
};

// Reads a whole replay; nullopt with `error` set when the file is missing or malformed.
struct ReplayFile {
  static constexpr int64_t kMaxFrames = 5'184'000;  // a day at 60 frames a second
  static constexpr uintmax_t kMaxFileBytes = 32u << 20;

  ReplayHeader header;
  std::vector<ReplayRun> runs;

  int frameCount() const;
  float FrameSeconds(int frame) const;  // 0 past the end

  static std::optional<ReplayFile> Read(const std::string& path, std::string& error);
  // The same from the file's text; `source` names it in the error.
  static std::optional<ReplayFile> Parse(const std::string& text, const std::string& source, std::string& error);
};

// Writes frames as they come, merging runs of identical ones.
class ReplayWriter {
 public:
  static std::unique_ptr<ReplayWriter> Create(const std::string& path, const ReplayHeader& header);
  ~ReplayWriter();
  void Add(float seconds, const DeviceState& state);

 private:
  void FlushRun();
  std::ofstream out_;
  std::string runLine_;
  int runCount_ = 0;
};

// Records what another backend reads, with each frame's real time, into a replay.
class RecordingInput final : public InputBackend {
 public:
  RecordingInput(std::unique_ptr<InputBackend> inner, std::unique_ptr<ReplayWriter> writer);
  void Poll(DeviceState& state) override;
  void SetRumble(int slot, float low, float high, float seconds) override { inner_->SetRumble(slot, low, high, seconds); }
  void SetTextInput(bool on) override { inner_->SetTextInput(on); }

 private:
  std::unique_ptr<InputBackend> inner_;
  std::unique_ptr<ReplayWriter> writer_;
};

// Plays a replay's frames back one per poll; after the last, nothing is held.
class ReplayInput final : public InputBackend {
 public:
  explicit ReplayInput(std::vector<ReplayRun> runs) : runs_(std::move(runs)) {}
  void Poll(DeviceState& state) override;
  void SetRumble(int, float, float, float) override {}
  void SetTextInput(bool) override {}

 private:
  std::vector<ReplayRun> runs_;
  size_t run_ = 0;
  int playedInRun_ = 0;
  DeviceState current_;  // the state of runs_[run_], read at the run's first frame
};

}  // namespace eng
