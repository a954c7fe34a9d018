#include "session_recording.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"
#include "session/replay_session.h"

namespace vandrell {

namespace {

std::filesystem::path NewEmptyFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vandrell-session-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

bool SessionRecording::Prepare(eng::FrontEndOptions& frontEnd) {
  if (int(!recordFile.empty()) + int(!replayFile.empty()) + int(autopilotSeed.has_value()) > 1) {
    std::fprintf(stderr, "vandrell: --record, --replay and --autopilot do not go together\n");
    return false;
  }
  if (!replayFile.empty()) {
    std::string error;
    replay_ = eng::ReplayFile::Read(replayFile, error);
    if (!replay_) {
      std::fprintf(stderr, "vandrell: %s\n", error.c_str());
      return false;
    }
    header_ = replay_->header;
    if (header_.build != eng::BuildId()) {
      std::fprintf(stderr, "vandrell: %s was recorded by build %s, this is %s; it may play out differently\n",
                   replayFile.c_str(), header_.build.c_str(), eng::BuildId().c_str());
    }
    frontEnd.mode = eng::FrontEndMode::Headless;
    frontEnd.width = header_.screenWidth;
    frontEnd.height = header_.screenHeight;
    frontEnd.wrapInput = [runs = replay_->runs](std::unique_ptr<eng::InputBackend>) {
      return std::make_unique<eng::ReplayInput>(runs);
    };
  } else if (autopilotSeed) {
    // A fixed calendar start, a day later for each seed, so the game's clock and random
    // generator differ between seeds and repeat for one.
    constexpr int64_t kAutopilotEpoch = 1'767'225'600;  // 2026-01-01 00:00 UTC
    header_.build = eng::BuildId();
    header_.clock = kAutopilotEpoch + static_cast<int64_t>(*autopilotSeed % 100'000) * 86'400;
    header_.seed = static_cast<int>(*autopilotSeed % 1'000'000'007);
    frontEnd.mode = eng::FrontEndMode::Headless;
  } else {
    header_.build = eng::BuildId();
    header_.clock = static_cast<int64_t>(eng::WallClock::UnixWholeSeconds());
    header_.seed = static_cast<int>(header_.clock % 1'000'000'007);
    header_.screenWidth = frontEnd.width;
    header_.screenHeight = frontEnd.height;
    std::unique_ptr<eng::ReplayWriter> writer = eng::ReplayWriter::Create(recordFile, header_);
    if (!writer) {
      std::fprintf(stderr, "vandrell: cannot write %s\n", recordFile.c_str());
      return false;
    }
    auto held = std::make_shared<std::unique_ptr<eng::ReplayWriter>>(std::move(writer));
    frontEnd.wrapInput = [held](std::unique_ptr<eng::InputBackend> inner) {
      return std::make_unique<eng::RecordingInput>(std::move(inner), std::move(*held));
    };
  }
  saveFolder_ = NewEmptyFolder();
  if (saveFolder_.empty()) {
    std::fprintf(stderr, "vandrell: cannot make a save folder for the session\n");
    return false;
  }
  eng::SetPersistentDataPath(saveFolder_);
  eng::Lockstep::Enable(header_.clock);
  eng::Random::InitState(header_.seed);
  return true;
}

void SessionRecording::AddToScene(eng::Engine& engine) {
  if (!replaying()) return;
  eng::GameObject& object = engine.scene().CreateObject("Replay");
  if (header_.map >= 0) object.AddComponent<EnterMapAtStart>().mapId = header_.map;
  object.AddComponent<StateHashPrinter>().every = hashEvery;
}

void SessionRecording::Finish() {
  // A recording prints its final fingerprint too, so its replay can be checked against it.
  if (!autopilotSeed) PrintStateHash("final");
  if (!saveFolder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(saveFolder_, ignored);
  }
}

}  // namespace vandrell
