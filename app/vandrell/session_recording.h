#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/front_end.h"

namespace vandrell {

// --record and --replay: a session that runs in lockstep from a new, empty save folder, so
// that its input file plays back to the same game state.
class SessionRecording {
 public:
  std::string recordFile;
  std::string replayFile;
  int hashEvery = 60;  // frames between state lines in a replay
  // An autopilot session: a new game like a recording's, headless, with no input file, its clock
  // start and random seed taken from this seed so that the same seed plays the same session.
  std::optional<uint32_t> autopilotSeed;

  bool active() const { return !recordFile.empty() || !replayFile.empty() || autopilotSeed.has_value(); }
  bool replaying() const { return replay_.has_value(); }

  // Before the engine: reads the replay, turns lockstep on, seeds the random generator and
  // points the save folder at a new empty one. False, with the reason on stderr, on failure.
  bool Prepare(eng::FrontEndOptions& frontEnd);
  // After the game scene: enters the replay's map and prints the state fingerprints.
  void AddToScene(eng::Engine& engine);
  int replayFrames() const { return replaying() ? replay_->frameCount() : 0; }
  float FrameSeconds(int frame) const { return replay_->FrameSeconds(frame); }
  // After the last frame: the final fingerprint (recording or replay), and the save folder
  // removed.
  void Finish();

 private:
  std::optional<eng::ReplayFile> replay_;
  eng::ReplayHeader header_;
  std::filesystem::path saveFolder_;
};

}  // namespace vandrell
