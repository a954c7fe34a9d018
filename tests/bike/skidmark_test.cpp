#include <gtest/gtest.h>

#include <memory>

#include "bike/skidmarks.h"
#include "bike/wheel_skidmarks.h"
#include "platform/engine.h"

namespace vandrell {
namespace {

constexpr float kStep = 0.02f;  // seconds

// A headless engine with the scene's skid-mark renderer and one emitter on a bare object.
class SkidmarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    engine_->time().fixedDeltaTime = kStep;
    marks = &CreateSkidmarks(engine_->scene()).GetComponent<Skidmarks>()->gameObject();
    renderer = marks->GetComponent<Skidmarks>();
    wheel = &engine_->scene().CreateObject("Wheel").AddComponent<WheelSkidmarks>();
    engine_->StepFrame(kStep);
  }
  void TearDown() override { engine_.reset(); }

  // One sliding (or gripping) step along +x at 1 m per step.
  void Slide(int step, float slip) {
    WheelHit hit;
    hit.point = {static_cast<float>(step), 0.0f, 0.0f};
    hit.normal = Vector3::up;
    hit.sidewaysSlip = slip;
    wheel->Emit(hit, Vector3::zero, kStep);
  }
  int WrittenQuads() const {
    int count = 0;
    for (int s = 0; s < renderer->MaxMarks; ++s) {
      if (renderer->CachedVertices[4 * s] != Vector3::zero) ++count;
    }
    return count;
  }

  std::unique_ptr<Engine> engine_;
  GameObject* marks = nullptr;
  Skidmarks* renderer = nullptr;
  WheelSkidmarks* wheel = nullptr;
};

TEST_F(SkidmarkTest, TenSlidingStepsMakeOneStripOfNineQuads) {
  for (int i = 0; i < 10; ++i) Slide(i, 0.8f);
  Slide(10, 0.0f);
  engine_->StepFrame(kStep);
  EXPECT_EQ(renderer->LastSkidmarkUID(), 10);
  EXPECT_EQ(WrittenQuads(), 9);
  EXPECT_EQ(wheel->lastSkidmark, -1);
  // Slot 0 went to the strip's start; quad 1 spans sections 0 and 1, 0.275 m wide across z.
  EXPECT_EQ(renderer->CachedVertices[0], Vector3::zero);
  const Vector3 left = renderer->CachedVertices[4];
  const Vector3 right = renderer->CachedVertices[5];
  EXPECT_NEAR((left - right).magnitude(), 0.275f, 1e-5f);
  EXPECT_NEAR(left.y, 0.02f, 1e-6f);
  EXPECT_NEAR(left.x, 0.0f, 1e-6f);
  EXPECT_NEAR(renderer->CachedVertices[6].x, 1.0f, 1e-6f);
  const auto& mesh = *renderer->meshFilter->mesh();
  EXPECT_EQ(mesh.vertices.size(), 4u * 1024u + 4u);
  EXPECT_EQ(mesh.colors[6].a, 0.4f);
}

TEST_F(SkidmarkTest, SlipThresholdAndIntensity) {
  struct Case {
    float slip;
    int sections;
    float intensity;
  };
  for (const Case& c : {Case{0.4f, 0, 0.0f}, Case{0.41f, 1, 0.205f}, Case{-0.41f, 1, 0.205f}, Case{3.0f, 1, 1.0f}}) {
    const int before = renderer->LastSkidmarkUID();
    wheel->lastSkidmark = -1;
    Slide(0, c.slip);
    ASSERT_EQ(renderer->LastSkidmarkUID() - before, c.sections) << c.slip;
    if (c.sections) {
      EXPECT_NEAR(renderer->SkidmarkData.back().intensity, c.intensity, 1e-6f) << c.slip;
    }
  }
  EXPECT_EQ(renderer->AddSkidMark(Vector3::zero, Vector3::up, -0.1f, -1, 0.275f), -1);
}

TEST_F(SkidmarkTest, RingOverwritesOldestSlotsInOrder) {
  const int max = renderer->MaxMarks;
  for (int i = 0; i < max + 3; ++i) Slide(i, 0.8f);
  engine_->StepFrame(kStep);
  // Sections 0..max+2: slot 0 took the start, slots 1..max-1 the first quads, then the ring
  // wrapped so slots 0, 1 and 2 hold quads ending at sections max, max+1 and max+2.
  EXPECT_EQ(renderer->LastUpdatedSkidID, 3);
  for (int s = 0; s < 3; ++s) EXPECT_NEAR(renderer->CachedVertices[4 * s + 2].x, static_cast<float>(max + s), 1e-4f);
  EXPECT_NEAR(renderer->CachedVertices[4 * 3 + 2].x, 3.0f, 1e-4f);
}

TEST_F(SkidmarkTest, StripSurvivesEmitterSwitchedOffInTheAir) {
  Slide(0, 0.8f);
  Slide(1, 0.8f);
  const int last = wheel->lastSkidmark;
  wheel->SetEnabled(false);
  wheel->SetEnabled(true);
  Slide(5, 0.8f);
  EXPECT_EQ(renderer->SkidmarkData.back().lastIndex, last);
}

TEST(SkidmarkSetup, EmitterWithoutRendererDrawsNothing) {
  Engine engine;
  auto& wheel = engine.scene().CreateObject("Wheel").AddComponent<WheelSkidmarks>();
  engine.StepFrame(kStep);
  WheelHit hit;
  hit.sidewaysSlip = 1.0f;
  wheel.Emit(hit, Vector3::zero, kStep);
  EXPECT_EQ(wheel.lastSkidmark, -1);
}

}  // namespace
}  // namespace vandrell
