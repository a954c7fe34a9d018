#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/two_bone_ik.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/transform.h"

namespace eng {
namespace {

const std::string kNoState;

bool Holds(const AnimatorCondition& c, float value) {
  switch (c.mode) {
    case AnimatorCondition::Mode::Greater: return value > c.threshold;
    case AnimatorCondition::Mode::Less: return value < c.threshold;
    case AnimatorCondition::Mode::If: return value != 0;
    case AnimatorCondition::Mode::IfNot: return value == 0;
  }
  return false;
}

// Weighted average of rotations, each turned to the first one's side of the sphere.
void Accumulate(Quaternion& sum, const Quaternion& q, float weight) {
  const float sign = Quaternion::Dot(sum, q) < 0 ? -1.0f : 1.0f;
  sum.x += q.x * weight * sign;
  sum.y += q.y * weight * sign;
  sum.z += q.z * weight * sign;
  sum.w += q.w * weight * sign;
}

Quaternion Normalised(const Quaternion& q, const Quaternion& fallback) {
  const float n = Quaternion::Dot(q, q);
  if (n < 1e-12f) return fallback;
  const float s = 1.0f / std::sqrt(n);
  return {q.x * s, q.y * s, q.z * s, q.w * s};
}

}  // namespace

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  values_.clear();
  bones_.clear();
  current_ = previous_ = {};
  fade_ = fadeTime_ = 0;
  Awake();
}

void Animator::Awake() {
  if (!controller_) return;
  values_.clear();
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
  if (!current_.state) current_.state = controller_->FindState(controller_->defaultState);
  BindBones();
}

void Animator::BindBones() {
  bones_.clear();
  boneNames_.clear();
  bindPose_.clear();
  RecordBindPose(transform());
  // Every bone any clip moves, with its rest pose as the template built it.
  for (const auto& [name, clip] : controller_->clips) {
    for (const BoneTrack& track : clip.tracks) {
      if (std::find(boneNames_.begin(), boneNames_.end(), track.bone) != boneNames_.end()) continue;
      Transform* bone = transform().FindDeep(track.bone);
      if (!bone) {
        Log::Warning("Animator on " + gameObject().name() + " has no bone " + track.bone);
        continue;
      }
      boneNames_.push_back(track.bone);
      bones_.push_back({*bone, bone->localPosition(), bone->localRotation()});
    }
  }
}

void Animator::RecordBindPose(Transform& parent) {
  for (Transform* child : parent.children()) {
    bindPose_.push_back({*child, child->localPosition(), child->localRotation()});
    RecordBindPose(*child);
  }
}

void Animator::ResetToBindPose() {
  for (const Bone& bone : bindPose_) {
    if (Transform* t = bone.transform.get()) {
      t->SetLocalPosition(bone.restPosition);
      t->SetLocalRotation(bone.restRotation);
    }
  }
}

void Animator::OnEnable() { ResetToBindPose(); }

int Animator::ParameterIndex(const std::string& name) const {
  if (!controller_) return -1;
  const auto& ps = controller_->parameters;
  for (size_t i = 0; i < ps.size(); ++i) {
    if (ps[i].name == name) return int(i);
  }
  return -1;
}

float Animator::Parameter(const std::string& name) const {
  const int i = ParameterIndex(name);
  return i >= 0 && size_t(i) < values_.size() ? values_[size_t(i)] : 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
  const int i = ParameterIndex(name);
  if (i < 0 || size_t(i) >= values_.size()) {
    Log::Warning("Parameter '" + name + "' does not exist.");
    return;
  }
  values_[size_t(i)] = value;
}

float Animator::GetFloat(const std::string& name) const { return Parameter(name); }
void Animator::SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
bool Animator::GetBool(const std::string& name) const { return Parameter(name) != 0; }

void Animator::Play(const std::string& state) { CrossFade(state, 0); }

void Animator::CrossFade(const std::string& state, float seconds) {
  const AnimatorState* next = controller_ ? controller_->FindState(state) : nullptr;
  if (!next) {
    Log::Warning("Animator on " + gameObject().name() + " has no state " + state);
    return;
  }
  previous_ = current_;
  current_ = {next, 0};
  fade_ = previous_.state ? std::max(seconds, 0.0f) : 0.0f;
  fadeTime_ = 0;
}

const std::string& Animator::currentStateName() const {
  return current_.state ? current_.state->name : kNoState;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  goals_[size_t(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[size_t(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) { goals_[size_t(goal)].position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  goals_[size_t(goal)].rotation = rotation;
}

void Animator::TakeTransitions() {
  if (!current_.state) return;
  for (const AnimatorTransition& t : controller_->transitions) {
    if (t.to == current_.state->name) continue;
    if (std::find(t.from.begin(), t.from.end(), current_.state->name) == t.from.end()) continue;
    const bool all = std::all_of(t.conditions.begin(), t.conditions.end(),
                                 [&](const AnimatorCondition& c) { return Holds(c, Parameter(c.parameter)); });
    if (!all) continue;
    CrossFade(t.to, t.duration);
    return;
  }
}

void Animator::Pose(const Playing& playing, std::vector<Quaternion>& out) const {
  out.assign(bones_.size(), Quaternion{0, 0, 0, 0});
  weights_.clear();
  playing.state->motion.Weights([&](const std::string& p) { return Parameter(p); }, 1.0f, weights_);
  for (const auto& [clipName, weight] : weights_) {
    const AnimationClip* clip = controller_->FindClip(*clipName);
    if (!clip) continue;
    const float t = clip->ClipTime(playing.time * playing.state->speed);
    for (size_t i = 0; i < bones_.size(); ++i) {
      const BoneTrack* track = clip->Track(boneNames_[i]);
      Accumulate(out[i], track ? track->Sample(t) : bones_[i].restRotation, weight);
    }
  }
  for (size_t i = 0; i < bones_.size(); ++i) out[i] = Normalised(out[i], bones_[i].restRotation);
}

void Animator::Evaluate(float dt) {
  if (!controller_ || !current_.state) return;
  TakeTransitions();
  current_.time += dt;
  Pose(current_, poseA_);
  if (fade_ > 0 && previous_.state) {
    previous_.time += dt;
    fadeTime_ += dt;
    const float t = std::min(fadeTime_ / fade_, 1.0f);
    Pose(previous_, poseB_);
    for (size_t i = 0; i < poseA_.size(); ++i) poseA_[i] = Quaternion::Slerp(poseB_[i], poseA_[i], t);
    if (t >= 1) fade_ = 0;
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* bone = bones_[i].transform.get();
    if (!bone) continue;
    // Positions go back to rest too: a ragdoll may have pulled the joints apart a little.
    bone->SetLocalPosition(bones_[i].restPosition);
    bone->SetLocalRotation(poseA_[i]);
  }
  // Goals start where the animation put each limb, so a weight without a goal changes nothing.
  for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0;
  for (const IKChain& chain : controller_->ikChains) {
    if (const Transform* end = transform().FindDeep(chain.end)) {
      goals_[size_t(chain.goal)].position = end->position();
      goals_[size_t(chain.goal)].rotation = end->rotation();
    }
  }
  for (const auto& c : gameObject().components()) {
    if (c.get() != this && c->isActiveAndEnabled()) c->OnAnimatorIK(0);
  }
  ApplyIK();
}

void Animator::ApplyIK() {
  for (const IKChain& chain : controller_->ikChains) {
    const Goal& g = goals_[size_t(chain.goal)];
    if (g.positionWeight <= 0 && g.rotationWeight <= 0) continue;
    Transform* upper = transform().FindDeep(chain.upper);
    Transform* lower = upper ? upper->FindDeep(chain.lower) : nullptr;
    Transform* end = lower ? lower->FindDeep(chain.end) : nullptr;
    if (!end) continue;
    if (g.positionWeight > 0)
      SolveTwoBoneIK(*upper, *lower, *end, Vector3::Lerp(end->position(), g.position, g.positionWeight));
    if (g.rotationWeight > 0) end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
  }
}

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

}  // namespace eng
