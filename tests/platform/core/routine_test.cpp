#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
namespace {

std::vector<std::string> trace;

class Runner : public Component {
 public:
  int resumedFrame = -1;

  Routine WaitScaled(float seconds) {
    co_await WaitForSeconds{seconds};
    resumedFrame = Time::frameCount();
  }
  Routine WaitReal(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    resumedFrame = Time::frameCount();
  }
  Routine Steps() {
    trace.push_back("begin");
    co_await NextFrame{};
    trace.push_back("frame");
    co_await EndOfFrame{};
    trace.push_back("end-of-frame");
    co_await NextPhysicsStep{};
    trace.push_back("physics");
  }
  Routine Child(int n) {
    for (int i = 0; i < n; ++i) {
      trace.push_back("child" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Routine Parent() {
    trace.push_back("parent-begin");
    co_await Child(2);
    trace.push_back("parent-after-child");
    co_await Child(0);
    trace.push_back("parent-after-empty-child");
  }
  Routine Forever() {
    while (true) {
      trace.push_back("tick");
      co_await NextFrame{};
    }
  }
  void LateUpdate() override { trace.push_back("late"); }
};

struct WaitCase {
  const char* name;
  float timeScale;
  bool real;
  int expectedFramesAfterStart;  // -1: never within the run
};

class RoutineTimingTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineTimingTest, WaitsCountTheRightClock) {
  const WaitCase& c = GetParam();
  Engine engine;
  engine.time().timeScale = c.timeScale;
  auto& runner = engine.scene().CreateObject().AddComponent<Runner>();
  engine.StepFrame(0.125f);
  int startFrame = Time::frameCount();
  runner.StartRoutine(c.real ? runner.WaitReal(1.0f) : runner.WaitScaled(1.0f));
  engine.RunFrames(40, 0.125f);
  if (c.expectedFramesAfterStart < 0) {
    EXPECT_EQ(runner.resumedFrame, -1);
  } else {
    EXPECT_EQ(runner.resumedFrame - startFrame, c.expectedFramesAfterStart);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineTimingTest,
                         ::testing::Values(WaitCase{"scaled_at_1", 1.0f, false, 8},
                                           WaitCase{"scaled_at_half", 0.5f, false, 16},
                                           WaitCase{"scaled_at_0", 0.0f, false, -1},
                                           WaitCase{"real_at_1", 1.0f, true, 8},
                                           WaitCase{"real_at_half", 0.5f, true, 8},
                                           WaitCase{"real_at_0", 0.0f, true, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineTest, WaitPointsFollowTheFrameOrder) {
  trace.clear();
  Engine engine;
  engine.time().fixedDeltaTime = 0.02f;
  auto& runner = engine.scene().CreateObject().AddComponent<Runner>();
  engine.StepFrame(0.01f);  // starts the component; no physics step yet
  trace.clear();
  runner.StartRoutine(runner.Steps());
  engine.StepFrame(0.01f);  // accumulator 0.02: one physics step before the routine waits for it
  engine.StepFrame(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"begin", "frame", "late", "end-of-frame", "physics", "late"}));
}

TEST(RoutineTest, AwaitingAChildResumesWhenItEnds) {
  trace.clear();
  Engine engine;
  auto& runner = engine.scene().CreateObject().AddComponent<Runner>();
  runner.SetEnabled(false);  // keep LateUpdate out of the trace
  runner.StartRoutine(runner.Parent());
  engine.RunFrames(4, 0.01f);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent-begin", "child0", "child1", "parent-after-child",
                                             "parent-after-empty-child"}));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST(RoutineTest, StopsWhenObjectIsDeactivatedOrDestroyed) {
  trace.clear();
  Engine engine;
  auto& go = engine.scene().CreateObject();
  auto& runner = go.AddComponent<Runner>();
  runner.SetEnabled(false);
  runner.StartRoutine(runner.Forever());
  engine.RunFrames(2, 0.01f);
  go.SetActive(false);
  engine.RunFrames(2, 0.01f);
  EXPECT_EQ(trace, (std::vector<std::string>{"tick", "tick", "tick"}));
  EXPECT_EQ(engine.routines().count(), 0u);

  go.SetActive(true);
  runner.StartRoutine(runner.Forever());
  engine.scene().Destroy(go);
  engine.RunFrames(2, 0.01f);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST(RoutineTest, DisablingTheComponentDoesNotStopIt) {
  trace.clear();
  Engine engine;
  auto& runner = engine.scene().CreateObject().AddComponent<Runner>();
  runner.SetEnabled(false);
  RoutineHandle handle = runner.StartRoutine(runner.Forever());
  engine.RunFrames(2, 0.01f);
  EXPECT_TRUE(engine.routines().IsRunning(handle));
  runner.StopRoutine(handle);
  EXPECT_FALSE(engine.routines().IsRunning(handle));
}

TEST(RoutineTest, WaitUntilChecksFromTheNextFrame) {
  Engine engine;
  auto& runner = engine.scene().CreateObject().AddComponent<Runner>();
  bool flag = true;
  bool done = false;
  auto routine = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    done = true;
  };
  runner.StartRoutine(routine());
  EXPECT_FALSE(done);
  engine.StepFrame(0.01f);
  EXPECT_TRUE(done);
}

TEST(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
  Engine engine;
  auto& go = engine.scene().CreateObject();
  auto& runner = go.AddComponent<Runner>();
  go.SetActive(false);
  Log::SetEchoToStderr(false);
  RoutineHandle handle = runner.StartRoutine(runner.Forever());
  Log::SetEchoToStderr(true);
  EXPECT_FALSE(handle);
  EXPECT_EQ(engine.routines().count(), 0u);
}

}  // namespace
}  // namespace eng
