#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/input/input_replay.h"
#include "platform/services.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("replay_test_" + std::to_string(::getpid()) + "_" + name);
}

DeviceState Busy() {
  DeviceState s;
  s.keys.set(static_cast<size_t>(KeyCode::W));
  s.keys.set(static_cast<size_t>(KeyCode::LeftShift));
  s.mousePosition = {640.5f, 0.1f};
  s.mouseDelta = {-3, 2};
  s.mouseScrollDelta = {0, 1};
  s.acceleration = {0.25f, -0.5f, -0.8f};
  s.touches = {{0, {10, 20}, {1, -1}, TouchPhase::Moved, 1}, {3, {5, 6}, {}, TouchPhase::Ended, 2}};
  s.joystickNames = {"", "Pad: X 1"};
  s.joystickAxes[1][0] = -0.75f;
  s.joystickAxes[1][9] = 1.0f / 3.0f;
  s.inputString = "é a";
  return s;
}

void ExpectSame(const DeviceState& a, const DeviceState& b) {
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.mousePosition, b.mousePosition);
  EXPECT_EQ(a.mouseDelta, b.mouseDelta);
  EXPECT_EQ(a.mouseScrollDelta, b.mouseScrollDelta);
  EXPECT_EQ(a.acceleration, b.acceleration);
  ASSERT_EQ(a.touches.size(), b.touches.size());
  for (size_t i = 0; i < a.touches.size(); ++i) {
    EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId);
    EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
    EXPECT_EQ(a.touches[i].position, b.touches[i].position);
    EXPECT_EQ(a.touches[i].deltaPosition, b.touches[i].deltaPosition);
    EXPECT_EQ(a.touches[i].tapCount, b.touches[i].tapCount);
  }
  EXPECT_EQ(a.joystickNames, b.joystickNames);
  EXPECT_EQ(a.joystickAxes, b.joystickAxes);
  EXPECT_EQ(a.inputString, b.inputString);
}

TEST(ReplayFile, WrittenFramesReadBackExactlyWithRunsMerged) {
  const fs::path file = Scratch("roundtrip");
  ReplayHeader header{"abc123", 77, 1798761600, 1920, 1080, 1};
  {
    std::unique_ptr<ReplayWriter> writer = ReplayWriter::Create(file.string(), header);
    ASSERT_TRUE(writer);
    for (int i = 0; i < 3; ++i) writer->Add(1.0f / 60, DeviceState{});
    writer->Add(0.0173f, Busy());
    writer->Add(1.0f / 60, DeviceState{});
  }
  std::ifstream lines(file);
  int lineCount = 0;
  for (std::string line; std::getline(lines, line);) ++lineCount;
  EXPECT_EQ(lineCount, 7 + 3);  // the header, then three runs

  std::string error;
  const std::optional<ReplayFile> read = ReplayFile::Read(file.string(), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->header.build, "abc123");
  EXPECT_EQ(read->header.seed, 77);
  EXPECT_EQ(read->header.clock, 1798761600);
  EXPECT_EQ(read->header.screenWidth, 1920);
  EXPECT_EQ(read->header.map, 1);
  ASSERT_EQ(read->runs.size(), 3u);
  EXPECT_EQ(read->frameCount(), 5);
  EXPECT_EQ(read->FrameSeconds(2), 1.0f / 60);
  EXPECT_EQ(read->FrameSeconds(3), 0.0173f);
  EXPECT_EQ(read->FrameSeconds(5), 0.0f);
  ExpectSame(read->runs[1].State(), Busy());
  ExpectSame(read->runs[2].State(), DeviceState{});
  fs::remove(file);
}

TEST(ReplayFile, DamagedFilesSayWhereAndWhat) {
  const struct {
    const char* body;
    const char* says;
  } cases[] = {
      {"not a replay\n", ":1: not a replay file"},
      {"vandrell-replay 1\nseed 1\n", "no 'frames' line"},
      {"vandrell-replay 1\ncolour red\nframes\n", ":2: unknown header key 'colour'"},
      {"vandrell-replay 1\nframes\n10 0.016 k Warp\n", ":3: unknown key 'Warp'"},
      {"vandrell-replay 1\nframes\n0 0.016\n", "frame count or seconds out of range"},
      {"vandrell-replay 1\nframes\n5 nan\n", "frame count or seconds out of range"},
      {"vandrell-replay 1\nframes\n5 0.016 t 0:z:1:2:0:0:1\n", "bad touch"},
      {"vandrell-replay 1\nframes\n5 0.016 x 9:0:1\n", "bad controller axis"},
      {"vandrell-replay 1\nframes\n5 0.016 m 1\n", "field 'm' lacks its value"},
      // Once narrowed to int this played as one frame.
      {"vandrell-replay 1\nframes\n4294967297 0.016\n", ":3: whole number out of range: '4294967297'"},
      {"vandrell-replay 1\nframes\n5 0.016 t 4294967296:b:1:2:0:0:1\n", "whole number out of range"},
  };
  const fs::path file = Scratch("damaged");
  for (const auto& c : cases) {
    std::ofstream(file) << c.body;
    std::string error;
    EXPECT_FALSE(ReplayFile::Read(file.string(), error)) << c.body;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  fs::remove(file);
  std::string error;
  EXPECT_FALSE(ReplayFile::Read(file.string(), error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// A few bytes may ask for a million frames a line: they stay runs, and the whole is capped.
TEST(ReplayFile, LongRunsStayRunsAndTheTotalIsCapped) {
  const fs::path file = Scratch("long");
  std::string body = "vandrell-replay 1\nframes\n";
  for (int i = 0; i < 5; ++i) body += "1000000 0.016 k W,A\n";
  std::ofstream(file) << body << "184000 0.02\n";
  std::string error;
  const std::optional<ReplayFile> read = ReplayFile::Read(file.string(), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->runs.size(), 6u);
  EXPECT_EQ(read->frameCount(), ReplayFile::kMaxFrames);
  EXPECT_EQ(read->FrameSeconds(4'999'999), 0.016f);
  EXPECT_EQ(read->FrameSeconds(5'000'000), 0.02f);

  std::ofstream(file, std::ios::app) << "1 0.02\n";
  EXPECT_FALSE(ReplayFile::Read(file.string(), error));
  EXPECT_NE(error.find(":9: more than 5184000 frames in all"), std::string::npos) << error;
  fs::remove(file);
}

TEST(ReplayFile, PlaybackGivesOneFramePerPollThenNothing) {
  ReplayInput replay({{0, 2, 0.02f, " k A"}, {2, 1, 0.02f, ""}});
  DeviceState state;
  for (int i = 0; i < 2; ++i) {
    replay.Poll(state);
    EXPECT_TRUE(state.keys[static_cast<size_t>(KeyCode::A)]) << i;
  }
  replay.Poll(state);
  EXPECT_FALSE(state.keys.any());
  state.keys.set(1);
  replay.Poll(state);
  EXPECT_FALSE(state.keys.any());
}

TEST(Lockstep, TheWallClockFollowsTheEngineAndServicesStayOffline) {
  Lockstep::Enable(1798761600);
  {
    Engine engine;
    EXPECT_EQ(WallClock::UnixWholeSeconds(), 1798761600);
    engine.RunFrames(150, 0.02f);
    EXPECT_EQ(WallClock::UnixWholeSeconds(), 1798761603);
    EXPECT_EQ(WallClock::UtcOffsetSeconds(), 0);
    EXPECT_EQ(WallClock::MillisecondsSinceBoot(), 3'600'000 + 3'000);
    EXPECT_FALSE(Http::InternetReachable());
    HttpRequest request = HttpRequest::Get("https://127.0.0.1:1/");
    engine.RunFrames(1, 0.02f);
    EXPECT_TRUE(request.isDone());
    EXPECT_FALSE(request.error().empty());
  }
  Lockstep::Disable();
  EXPECT_GT(WallClock::UnixWholeSeconds(), 1'700'000'000);
}

}  // namespace
}  // namespace eng
