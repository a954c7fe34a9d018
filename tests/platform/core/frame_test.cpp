#include <gtest/gtest.h>

#include "platform/engine.h"

namespace eng {
namespace {

class StepCounter : public Component {
 public:
  int steps = 0;
  float stepDelta = 0;
  void FixedUpdate() override {
    ++steps;
    stepDelta = Time::deltaTime();
  }
};

struct StepCase {
  float timeScale;
  float frame;
  int frames;
  int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, AccumulatorRunsWholeSteps) {
  const StepCase& c = GetParam();
  Engine engine;
  engine.time().fixedDeltaTime = 0.02f;
  engine.time().timeScale = c.timeScale;
  auto& counter = engine.scene().CreateObject().AddComponent<StepCounter>();
  engine.StepFrame(0.0f);  // start it
  engine.RunFrames(c.frames, c.frame);
  EXPECT_EQ(counter.steps, c.expectedSteps);
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(counter.stepDelta, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FixedStepTest,
                         ::testing::Values(StepCase{1.0f, 0.01f, 100, 50},
                                           StepCase{1.0f, 0.05f, 10, 25},
                                           StepCase{0.5f, 0.02f, 100, 50},
                                           StepCase{0.0f, 0.02f, 100, 0},
                                           // A 1 s hitch is capped at maximumDeltaTime (1/3 s).
                                           StepCase{1.0f, 1.0f, 3, 50}));

TEST(FrameTest, ClocksAdvanceAsTheirNamesSay) {
  Engine engine;
  engine.time().timeScale = 0.5f;
  engine.RunFrames(4, 0.25f);
  EXPECT_FLOAT_EQ(Time::time(), 0.5f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  EXPECT_EQ(Time::frameCount(), 4);
  engine.MarkLevelLoaded();
  engine.RunFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.25f);
  engine.StepFrame(1.0f);
  EXPECT_NEAR(engine.time().droppedTime, 1.0 - 1.0 / 3.0, 1e-6);
}

}  // namespace
}  // namespace eng
