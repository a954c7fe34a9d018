// Clips, blend trees, the animator's state machine with cross-fades, and two-bone IK.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"

namespace eng {
namespace {

AnimationClip Clip(const std::string& name, float degrees, float length = 1, bool loop = true) {
  return {name, length, loop, {{"Arm", {{0, Quaternion::Euler(degrees, 0, 0)}}}}};
}

// Degrees the arm bone is turned about X.
float ArmX(const Transform& arm) {
  float angle = 0;
  Vector3 axis;
  arm.localRotation().ToAngleAxis(angle, axis);
  return axis.x < 0 ? -angle : angle;
}

TEST(BlendTreeTest, WeightsFollowTheParameterBetweenThresholds) {
  BlendTree inner{"", "right", {{"Left", "", {}, {}}, {"Right", "", {}, {}}}, {-1, 1}};
  BlendTree tree{"", "speed", {{"Slow", "", {}, {}}, inner}, {0, 30}};
  struct Case {
    float speed, right;
    float slow, left, rightShare;
  };
  for (const Case& c : {Case{-5, 0, 1, 0, 0}, Case{15, 0, 0.5f, 0.25f, 0.25f}, Case{30, 1, 0, 0, 1},
                        Case{60, -1, 0, 1, 0}, Case{45, 0.5f, 0, 0.25f, 0.75f}}) {
    std::vector<std::pair<const std::string*, float>> out;
    tree.Weights([&](const std::string& p) { return p == "speed" ? c.speed : c.right; }, 1.0f, out);
    float slow = 0, left = 0, right = 0;
    for (const auto& [clip, w] : out) (*clip == "Slow" ? slow : *clip == "Left" ? left : right) += w;
    EXPECT_NEAR(slow, c.slow, 1e-5f) << c.speed << " " << c.right;
    EXPECT_NEAR(left, c.left, 1e-5f) << c.speed << " " << c.right;
    EXPECT_NEAR(right, c.rightShare, 1e-5f) << c.speed << " " << c.right;
  }
}

TEST(AnimationClipTest, KeysBlendInTimeAndLoopOrHold) {
  AnimationClip clip{"Wave", 2, true, {{"Arm", {{0, Quaternion::Euler(0, 0, 0)}, {1, Quaternion::Euler(40, 0, 0)}}}}};
  EXPECT_TRUE(Quaternion::Euler(20, 0, 0) == clip.tracks[0].Sample(0.5f));
  EXPECT_TRUE(Quaternion::Euler(40, 0, 0) == clip.tracks[0].Sample(1.5f)) << "held after the last key";
  EXPECT_FLOAT_EQ(clip.ClipTime(2.5f), 0.5f);
  clip.loop = false;
  EXPECT_FLOAT_EQ(clip.ClipTime(2.5f), 2.0f);
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"speed", AnimatorParameterType::Float, 0}, {"grounded", AnimatorParameterType::Bool, 1}};
    for (AnimationClip clip : {Clip("Idle", 0), Clip("Fast", 60), Clip("Air", -40)}) c->clips[clip.name] = clip;
    c->states = {{"Ride", {"", "speed", {{"Idle", "", {}, {}}, {"Fast", "", {}, {}}}, {0, 100}}, 1},
                 {"Air", {"Air", "", {}, {}}, 1}};
    c->transitions = {{{"Ride"}, "Air", {{"grounded", AnimatorCondition::Mode::IfNot, 0}}, 0.2f},
                      {{"Air"}, "Ride", {{"grounded", AnimatorCondition::Mode::If, 0}}, 0.2f}};
    c->defaultState = "Ride";
    ASSERT_EQ(c->Check(), "");
    GameObject& root = engine_.scene().CreateObject("Rider");
    arm_ = &engine_.scene().CreateObject("Arm", &root.transform()).transform();
    arm_->SetLocalPosition({0, 1, 0});
    animator_ = &root.AddComponent<Animator>(c);
  }
  Engine engine_;
  Transform* arm_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTheBlendAndTransitionsCrossFade) {
  animator_->SetFloat("speed", 50);
  animator_->Evaluate(0.02f);
  EXPECT_EQ(animator_->currentStateName(), "Ride");
  EXPECT_NEAR(ArmX(*arm_), 30, 0.1f) << "half way between the clips";

  animator_->SetBool("grounded", false);
  animator_->Evaluate(0.1f);
  EXPECT_EQ(animator_->currentStateName(), "Air");
  EXPECT_NEAR(ArmX(*arm_), -5, 0.5f) << "half way through the 0.2 s fade from 30 to -40";
  animator_->Evaluate(0.2f);
  EXPECT_NEAR(ArmX(*arm_), -40, 0.1f);

  animator_->SetFloat("no such", 1);  // warns and changes nothing
  animator_->Play("Ride");
  animator_->Evaluate(0.02f);
  EXPECT_EQ(animator_->currentStateName(), "Air") << "not grounded: straight back into the air";
}

TEST_F(AnimatorTest, BonesGoBackToTheirRestPlaceAndADisabledAnimatorLeavesThem) {
  arm_->SetLocalPosition({0.3f, 0.7f, 0});  // pulled out by a ragdoll
  animator_->Evaluate(0.02f);
  EXPECT_EQ(arm_->localPosition(), Vector3(0, 1, 0));
  animator_->SetEnabled(false);
  arm_->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  engine_.RunFrames(2, 0.02f);
  EXPECT_TRUE(arm_->localRotation() == Quaternion::Euler(0, 90, 0));
}

TEST(TwoBoneIKTest, TheEndReachesATargetInReachAndPointsAtOneBeyond) {
  Engine engine;
  Scene& scene = engine.scene();
  Transform& upper = scene.CreateObject("Upper").transform();
  Transform& lower = scene.CreateObject("Lower", &upper).transform();
  Transform& end = scene.CreateObject("End", &lower).transform();
  lower.SetLocalPosition({0, -0.3f, 0});
  lower.SetLocalRotation(Quaternion::Euler(-30, 0, 0));  // a slightly bent elbow
  end.SetLocalPosition({0, -0.3f, 0});
  for (const Vector3& target : {Vector3(0, -0.3f, 0.3f), Vector3(0.2f, -0.1f, 0.4f), Vector3(0, -0.59f, 0)}) {
    SolveTwoBoneIK(upper, lower, end, target);
    EXPECT_LT(Vector3::Distance(end.position(), target), 1e-3f) << target.x << " " << target.y << " " << target.z;
    EXPECT_NEAR(Vector3::Distance(upper.position(), lower.position()), 0.3f, 1e-4f) << "lengths kept";
  }
  const Vector3 far(0, 0, 2);
  SolveTwoBoneIK(upper, lower, end, far);
  EXPECT_GT(Vector3::Dot((end.position() - upper.position()).normalized(), far.normalized()), 0.999f);
  EXPECT_NEAR(Vector3::Distance(upper.position(), end.position()), 0.6f, 0.01f) << "stretched towards it";
}

}  // namespace
}  // namespace eng
