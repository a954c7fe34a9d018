#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
namespace {

TEST(LogTest, ListenersHearEveryKindAndErrorsCarryAStackTrace) {
  struct Line {
    LogType type;
    std::string message;
    std::string trace;
  };
  std::vector<Line> heard;
  int id = Log::AddListener([&](LogType type, std::string_view message, std::string_view trace) {
    heard.push_back({type, std::string(message), std::string(trace)});
  });
  Log::SetEchoToStderr(false);
  Log::Info("hello");
  Log::Warning("careful");
  Log::Error("broken");
  EXPECT_TRUE(Log::Assert(true, "fine"));
  EXPECT_FALSE(Log::Assert(false, "not fine"));
  Log::Exception(std::runtime_error("thrown"));
  Log::RemoveListener(id);
  Log::Info("unheard");
  Log::SetEchoToStderr(true);

  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[0].type, LogType::Log);
  EXPECT_TRUE(heard[0].trace.empty());
  EXPECT_EQ(heard[1].type, LogType::Warning);
  EXPECT_EQ(heard[2].type, LogType::Error);
  EXPECT_EQ(heard[2].message, "broken");
  EXPECT_FALSE(heard[2].trace.empty());
  EXPECT_EQ(heard[3].type, LogType::Assert);
  EXPECT_EQ(heard[3].message, "not fine");
  EXPECT_EQ(heard[4].type, LogType::Exception);
  EXPECT_EQ(heard[4].message, "thrown");
}

TEST(LogTest, DebugLinesReachTheConsoleAndStderrOnlyWhenSwitchedOn) {
  std::vector<std::string> heard;
  int id = Log::AddListener([&](LogType, std::string_view message, std::string_view) { heard.emplace_back(message); });
  for (bool on : {false, true}) {
    Log::SetDebugToStderr(on);
    testing::internal::CaptureStderr();
    Log::Debug("Last char was f");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, on ? "Last char was f\n" : "") << on;
  }
  Log::SetDebugToStderr(false);
  Log::RemoveListener(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"Last char was f", "Last char was f"}));
}

TEST(LogTest, AnExceptionInAComponentIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
   public:
    void Update() override { throw std::runtime_error("update failed"); }
  };
  class Counter : public Component {
   public:
    int updates = 0;
    void Update() override { ++updates; }
  };
  Engine engine;
  auto& go = engine.scene().CreateObject();
  go.AddComponent<Thrower>();
  auto& counter = go.AddComponent<Counter>();
  int exceptions = 0;
  int id = Log::AddListener([&](LogType type, std::string_view, std::string_view) {
    exceptions += type == LogType::Exception;
  });
  Log::SetEchoToStderr(false);
  engine.RunFrames(3, 0.01f);
  Log::SetEchoToStderr(true);
  Log::RemoveListener(id);
  EXPECT_EQ(exceptions, 3);
  EXPECT_EQ(counter.updates, 3);
}

}  // namespace
}  // namespace eng
