#include "platform/input/input_axes.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/math/mathf.h"

namespace eng {

namespace {

using nlohmann::json;

const std::set<std::string> kCommonKeys = {"name", "type", "sensitivity", "gravity", "dead", "snap", "invert"};
const std::set<std::string> kKeyKeys = {"negative", "positive", "altNegative", "altPositive"};
const std::set<std::string> kAxisKeys = {"axis", "joystick"};

KeyCode KeyFrom(const json& entry, const char* field) {
  const std::string name = entry.at(field).get<std::string>();
  if (name.empty()) return KeyCode::None;
  std::optional<KeyCode> code = KeyCodeFromName(name);
  if (!code) throw std::runtime_error("unknown key \"" + name + "\" in " + field);
  return *code;
}

AxisDefinition ParseEntry(const json& entry) {
  AxisDefinition d;
  const std::string type = entry.at("type").get<std::string>();
  std::set<std::string> allowed = kCommonKeys;
  if (type == "keys") {
    d.type = AxisType::Keys;
    allowed.insert(kKeyKeys.begin(), kKeyKeys.end());
  } else if (type == "joystick_axis" || type == "mouse") {
    d.type = type == "mouse" ? AxisType::Mouse : AxisType::JoystickAxis;
    allowed.insert(kAxisKeys.begin(), kAxisKeys.end());
  } else {
    throw std::runtime_error("unknown axis type \"" + type + "\"");
  }
  for (const std::string& key : allowed) {
    if (!entry.contains(key)) throw std::runtime_error("missing key \"" + key + "\"");
  }
  for (const auto& [key, value] : entry.items()) {
    if (!allowed.count(key)) throw std::runtime_error("unknown key \"" + key + "\"");
  }
  d.name = entry.at("name").get<std::string>();
  d.sensitivity = entry.at("sensitivity").get<float>();
  d.gravity = entry.at("gravity").get<float>();
  d.dead = entry.at("dead").get<float>();
  d.snap = entry.at("snap").get<bool>();
  d.invert = entry.at("invert").get<bool>();
  if (d.type == AxisType::Keys) {
    d.negative = KeyFrom(entry, "negative");
    d.positive = KeyFrom(entry, "positive");
    d.altNegative = KeyFrom(entry, "altNegative");
    d.altPositive = KeyFrom(entry, "altPositive");
  } else {
    d.axis = entry.at("axis").get<int>();
    d.joystick = entry.at("joystick").get<int>();
    const int maxAxis = d.type == AxisType::Mouse ? 2 : 10;
    const int minAxis = d.type == AxisType::Mouse ? 0 : 1;
    if (d.axis < minAxis || d.axis > maxAxis) throw std::runtime_error("axis out of range");
  }
  return d;
}

}  // namespace

AxisLoadResult ParseAxisDefinitions(const std::string& jsonText) {
  AxisLoadResult result;
  size_t index = 0;
  try {
    const json root = json::parse(jsonText);
    for (const json& entry : root.at("axes")) {
      result.axes.push_back(ParseEntry(entry));
      ++index;
    }
  } catch (const std::exception& e) {
    result.axes.clear();
    result.error = "input axes, entry " + std::to_string(index) + ": " + e.what();
  }
  return result;
}

AxisLoadResult LoadAxisDefinitions(const std::string& path) {
  std::ifstream file(path);
  if (!file) return {{}, "input axes: cannot read " + path};
  std::stringstream text;
  text << file.rdbuf();
  return ParseAxisDefinitions(text.str());
}

AxisValue StepAxis(const AxisDefinition& d, float previous, const AxisInput& input, float dt) {
  const float flip = d.invert ? -1.0f : 1.0f;
  if (d.type == AxisType::Keys) {
    const float target = input.keyDirection * flip;
    float value = previous;
    if (target != 0) {
      // Snap: reversing starts from 0 instead of travelling back through it.
      if (d.snap && value != 0 && Mathf::Sign(value) != Mathf::Sign(target)) value = 0;
      value = Mathf::MoveTowards(value, target, d.sensitivity * dt);
    } else {
      value = Mathf::MoveTowards(value, 0, d.gravity * dt);
    }
    return {value, target};
  }
  float v = input.analog;
  if (d.type == AxisType::JoystickAxis) {
    // Dead zone, then rescaled so the live range still reaches 1.
    const float magnitude = std::fabs(v);
    v = magnitude < d.dead ? 0.0f : Mathf::Sign(v) * std::min((magnitude - d.dead) / (1.0f - d.dead), 1.0f);
  }
  v *= flip;
  return {v * d.sensitivity, v};
}

}  // namespace eng
