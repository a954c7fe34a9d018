#include "platform/input/input_axes.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/io/data_reader.h"
#include "platform/math/mathf.h"

namespace eng {

namespace {

const std::set<std::string> kCommonKeys = {"name", "type", "sensitivity", "gravity", "dead", "snap", "invert"};
const std::set<std::string> kKeyKeys = {"negative", "positive", "altNegative", "altPositive"};
const std::set<std::string> kAxisKeys = {"axis", "joystick"};

KeyCode KeyFrom(const DataValue& entry, const char* field) {
  const std::string& name = entry[field].AsString();
  if (name.empty()) return KeyCode::None;
  std::optional<KeyCode> code = KeyCodeFromName(name);
  if (!code) throw DataError("unknown key \"" + name + "\" in " + field);
  return *code;
}

AxisDefinition ParseEntry(const DataValue& entry) {
  AxisDefinition d;
  const std::string& type = entry["type"].AsString();
  std::set<std::string> allowed = kCommonKeys;
  if (type == "keys") {
    d.type = AxisType::Keys;
    allowed.insert(kKeyKeys.begin(), kKeyKeys.end());
  } else if (type == "joystick_axis" || type == "mouse") {
    d.type = type == "mouse" ? AxisType::Mouse : AxisType::JoystickAxis;
    allowed.insert(kAxisKeys.begin(), kAxisKeys.end());
  } else {
    throw DataError("unknown axis type \"" + type + "\"");
  }
  for (const std::string& key : allowed) {
    if (!entry.Has(key)) throw DataError("missing key \"" + key + "\"");
  }
  for (const std::string& key : entry.keys()) {
    if (!allowed.count(key)) throw DataError("unknown key \"" + key + "\"");
  }
  d.name = entry["name"].AsString();
  d.sensitivity = entry["sensitivity"].AsFloat(0, 1000);
  d.gravity = entry["gravity"].AsFloat(0, 1000);
  // The live range is rescaled by 1 - dead: a dead zone of 1 would divide by zero.
  d.dead = entry["dead"].AsFloat(0, 0.99f);
  d.snap = entry["snap"].AsBool();
  d.invert = entry["invert"].AsBool();
  if (d.type == AxisType::Keys) {
    d.negative = KeyFrom(entry, "negative");
    d.positive = KeyFrom(entry, "positive");
    d.altNegative = KeyFrom(entry, "altNegative");
    d.altPositive = KeyFrom(entry, "altPositive");
  } else {
    const int maxAxis = d.type == AxisType::Mouse ? 2 : 10;
    const int minAxis = d.type == AxisType::Mouse ? 0 : 1;
    d.axis = entry["axis"].AsInt(minAxis, maxAxis);
    d.joystick = entry["joystick"].AsInt(0, 16);
  }
  return d;
}

}  // namespace

AxisLoadResult ParseAxisDefinitions(const std::string& jsonText) {
  AxisLoadResult result;
  size_t index = 0;
  try {
    const DataValue root = DataValue::Parse(jsonText, "input axes");
    const DataValue& axes = root["axes"];
    for (; index < axes.Size(256); ++index) result.axes.push_back(ParseEntry(axes[index]));
  } catch (const std::exception& e) {
    result.axes.clear();
    result.error = "input axes, entry " + std::to_string(index) + ": " + e.what();
  }
  return result;
}

AxisLoadResult LoadAxisDefinitions(const std::string& path) {
  std::string text;
  try {
    text = DataValue::ReadFileText(path);
  } catch (const DataError& e) {
    return {{}, std::string("input axes: ") + e.what()};
  }
  return ParseAxisDefinitions(text);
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
