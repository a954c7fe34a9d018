#include "content/templates/rider_animations.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "content/data_reader.h"

namespace vandrell::templates {
namespace {

void OnlyKeys(const DataValue& object, std::initializer_list<std::string_view> allowed, const std::string& where) {
  for (const std::string& key : object.keys()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) throw DataError(where + ": unknown key " + key);
  }
}

AvatarIKGoal GoalOf(const std::string& name) {
  if (name == "LeftFoot") return AvatarIKGoal::LeftFoot;
  if (name == "RightFoot") return AvatarIKGoal::RightFoot;
  if (name == "LeftHand") return AvatarIKGoal::LeftHand;
  if (name == "RightHand") return AvatarIKGoal::RightHand;
  throw DataError("rider animations: unknown IK goal " + name);
}

AnimatorCondition::Mode ModeOf(const std::string& name) {
  if (name == "greater") return AnimatorCondition::Mode::Greater;
  if (name == "less") return AnimatorCondition::Mode::Less;
  if (name == "if") return AnimatorCondition::Mode::If;
  if (name == "ifNot") return AnimatorCondition::Mode::IfNot;
  throw DataError("rider animations: unknown condition " + name);
}

AnimationClip ReadClip(const std::string& name, const DataValue& d) {
  OnlyKeys(d, {"length", "loop", "bones"}, "clip " + name);
  AnimationClip clip;
  clip.name = name;
  clip.length = d["length"].AsFloat(0.01f, 600);
  clip.loop = d["loop"].AsBool();
  const DataValue& bones = d["bones"];
  for (const std::string& bone : bones.keys()) {
    BoneTrack track{bone, {}};
    const DataValue& keys = bones[bone];
    for (size_t i = 0; i < keys.size(); ++i) {
      const DataValue& k = keys[i];  // time, then Euler degrees x, y, z
      k.Size(4);
      track.keys.push_back({k[0].AsFloat(0, 600), Quaternion::Euler(k[1].AsFloat(-3600, 3600), k[2].AsFloat(-3600, 3600),
                                                                    k[3].AsFloat(-3600, 3600))});
    }
    clip.tracks.push_back(std::move(track));
  }
  return clip;
}

BlendTree ReadMotion(const DataValue& d) {
  BlendTree tree;
  if (d.Has("clip")) {
    OnlyKeys(d, {"clip"}, "motion");
    tree.clip = d["clip"].AsString();
    return tree;
  }
  OnlyKeys(d, {"blend", "children"}, "motion");
  tree.parameter = d["blend"].AsString();
  const DataValue& children = d["children"];
  for (size_t i = 0; i < children.size(); ++i) {
    tree.thresholds.push_back(children[i]["threshold"].AsFloat(-1e6f, 1e6f));
    tree.children.push_back(ReadMotion(children[i]["motion"]));
  }
  return tree;
}

}  // namespace

AnimatorControllerPtr LoadRiderAnimations(const std::filesystem::path& file) {
  const DataValue d = DataValue::ReadFile(file);
  OnlyKeys(d, {"parameters", "ik", "clips", "states", "transitions", "default"}, file.filename().string());
  auto c = std::make_shared<AnimatorController>();
  const DataValue& parameters = d["parameters"];
  for (size_t i = 0; i < parameters.size(); ++i) {
    const DataValue& p = parameters[i];
    const std::string& type = p["type"].AsString();
    if (type != "float" && type != "bool") throw DataError("rider animations: unknown parameter type " + type);
    c->parameters.push_back({p["name"].AsString(),
                             type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Float,
                             p["default"].AsFloat(-1e6f, 1e6f)});
  }
  const DataValue& ik = d["ik"];
  for (size_t i = 0; i < ik.size(); ++i)
    c->ikChains.push_back({GoalOf(ik[i]["goal"].AsString()), ik[i]["upper"].AsString(), ik[i]["lower"].AsString(),
                           ik[i]["end"].AsString()});
  const DataValue& clips = d["clips"];
  for (const std::string& name : clips.keys()) c->clips[name] = ReadClip(name, clips[name]);
  const DataValue& states = d["states"];
  for (size_t i = 0; i < states.size(); ++i)
    c->states.push_back({states[i]["name"].AsString(), ReadMotion(states[i]["motion"]), 1.0f});
  const DataValue& transitions = d["transitions"];
  for (size_t i = 0; i < transitions.size(); ++i) {
    const DataValue& t = transitions[i];
    AnimatorTransition transition;
    for (size_t j = 0; j < t["from"].size(); ++j) transition.from.push_back(t["from"][j].AsString());
    transition.to = t["to"].AsString();
    transition.duration = t["duration"].AsFloat(0, 60);
    const DataValue& when = t["when"];
    for (size_t j = 0; j < when.size(); ++j)
      transition.conditions.push_back({when[j][0].AsString(), ModeOf(when[j][1].AsString()), when[j][2].AsFloat(-1e6f, 1e6f)});
    c->transitions.push_back(std::move(transition));
  }
  c->defaultState = d["default"].AsString();
  if (const std::string missing = c->Check(); !missing.empty())
    throw DataError(file.filename().string() + ": undefined" + missing);
  return c;
}

}  // namespace vandrell::templates
