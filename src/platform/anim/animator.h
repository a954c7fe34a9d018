#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/scene/object.h"

namespace eng {

// Plays an animator controller on the bones under its object (found by name): named float and
// bool parameters, states with blend trees, cross-fades, and after the pose an inverse-
// kinematics pass in which components on this object set hand and foot goals
// (OnAnimatorIK). It runs in the late step; a disabled animator leaves the bones alone, so a
// ragdoll can own them, and enabling it again puts every bone under it back in its bind pose.
class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(AnimatorControllerPtr controller) : controller_(std::move(controller)) {}

  const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
  void SetController(AnimatorControllerPtr controller);

  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  // Switches at once, or fades over the given seconds.
  void Play(const std::string& state);
  void CrossFade(const std::string& state, float seconds);
  const std::string& currentStateName() const;
  float currentStateTime() const { return current_.time; }  // seconds in the current state

  // Valid only inside OnAnimatorIK; weights 0..1.
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[size_t(goal)].positionWeight; }

  // Poses the bones for the given seconds of play; LateUpdate calls it with the frame time.
  void Evaluate(float dt);
  // Every transform under the animator's object back where it was when the animator bound them,
  // also those no clip moves (a ragdoll leaves its last pose on all of them).
  void ResetToBindPose();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Playing {
    const AnimatorState* state = nullptr;
    float time = 0;  // seconds in the state
  };
  struct Bone {
    Ref<Transform> transform;
    Vector3 restPosition;
    Quaternion restRotation;
  };
  struct Goal {
    float positionWeight = 0;
    float rotationWeight = 0;
    Vector3 position;
    Quaternion rotation;
  };

  float Parameter(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;
  void BindBones();
  void RecordBindPose(Transform& parent);
  void TakeTransitions();
  void Pose(const Playing& playing, std::vector<Quaternion>& out) const;
  void ApplyIK();

  AnimatorControllerPtr controller_;
  std::vector<float> values_;
  std::vector<Bone> bones_;      // the bones the clips move
  std::vector<Bone> bindPose_;   // every transform under the object
  std::vector<std::string> boneNames_;
  Playing current_;
  Playing previous_;
  float fade_ = 0;      // seconds of the running cross-fade
  float fadeTime_ = 0;  // seconds into it
  std::array<Goal, 4> goals_{};
  std::vector<Quaternion> poseA_, poseB_;
  mutable std::vector<std::pair<const std::string*, float>> weights_;  // kept for Pose's blends
};

}  // namespace eng
