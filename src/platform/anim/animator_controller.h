#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace eng {

enum class AnimatorParameterType { Float, Bool };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // bools: 0 or 1
};

// A state's motion: a clip, or a blend of child motions along one parameter by threshold.
// Nesting blends along two parameters gives a two-dimensional blend.
struct BlendTree {
  std::string clip;       // a leaf when set
  std::string parameter;  // blends its children by this parameter
  std::vector<BlendTree> children;
  std::vector<float> thresholds;  // one per child, rising

  // Adds every clip this motion plays (its name, kept by the tree), with its share, for the
  // parameter values given. Names by pointer, so a frame's blend allocates nothing.
  template <typename Lookup>
  void Weights(const Lookup& parameterValue, float weight, std::vector<std::pair<const std::string*, float>>& out) const;
};

struct AnimatorCondition {
  enum class Mode { Greater, Less, If, IfNot };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;
};

// Taken as soon as all its conditions hold while the animator is in one of the states named.
struct AnimatorTransition {
  std::vector<std::string> from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f;  // seconds of cross-fade
};

struct AnimatorState {
  std::string name;
  BlendTree motion;
  float speed = 1;  // clip seconds per second
};

// The limb an IK goal moves: the upper bone, the lower bone and the end (hand or foot).
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
struct IKChain {
  AvatarIKGoal goal = AvatarIKGoal::LeftHand;
  std::string upper, lower, end;
};

// Everything an Animator plays: shared between all riders built from the same data.
struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::map<std::string, AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;
  std::vector<IKChain> ikChains;

  const AnimatorState* FindState(const std::string& name) const;
  const AnimationClip* FindClip(const std::string& name) const;
  // Empty when every name a state, transition or chain uses is defined; else what is missing.
  std::string Check() const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

template <typename Lookup>
void BlendTree::Weights(const Lookup& parameterValue, float weight,
                        std::vector<std::pair<const std::string*, float>>& out) const {
  if (weight <= 0) return;
  if (!clip.empty() || children.empty()) {
    if (!clip.empty()) out.emplace_back(&clip, weight);
    return;
  }
  const float v = parameterValue(parameter);
  const size_t n = std::min(children.size(), thresholds.size());
  if (n == 0) return;
  if (v <= thresholds.front()) return children.front().Weights(parameterValue, weight, out);
  if (v >= thresholds[n - 1]) return children[n - 1].Weights(parameterValue, weight, out);
  for (size_t i = 1; i < n; ++i) {
    if (v > thresholds[i]) continue;
    const float span = thresholds[i] - thresholds[i - 1];
    const float t = span > 0 ? (v - thresholds[i - 1]) / span : 1.0f;
    children[i - 1].Weights(parameterValue, weight * (1 - t), out);
    children[i].Weights(parameterValue, weight * t, out);
    return;
  }
}

}  // namespace eng
