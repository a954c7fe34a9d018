#include "input/button_map.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "content/data_reader.h"

namespace vandrell {
namespace {

struct Column {
  const char* name;
  InputType ButtonMapping::*type;
  std::vector<KeyCode> ButtonMapping::*keys;
  std::vector<std::string> ButtonMapping::*axes;
};

constexpr std::array<Column, 6> kColumns = {{
    {"Keyboard", &ButtonMapping::KeyboardInputType, &ButtonMapping::KeyboardKeyName, &ButtonMapping::KeyboardAxisName},
    {"Xbox", &ButtonMapping::XboxInputType, &ButtonMapping::XboxKeyName, &ButtonMapping::XboxAxisName},
    {"Sony", &ButtonMapping::SonyInputType, &ButtonMapping::SonyKeyName, &ButtonMapping::SonyAxisName},
    {"Sony_DS3", &ButtonMapping::Sony_DS3InputType, &ButtonMapping::Sony_DS3KeyName,
     &ButtonMapping::Sony_DS3AxisName},
    {"Amazon", &ButtonMapping::AmazonInputType, &ButtonMapping::AmazonKeyName, &ButtonMapping::AmazonAxisName},
    {"Default", &ButtonMapping::DefaultInputType, &ButtonMapping::DefaultKeyName, &ButtonMapping::DefaultAxisName},
}};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw DataError(where + ": " + what);
}

void RequireExactKeys(const DataValue& value, const std::vector<std::string>& expected, const std::string& where) {
  for (const std::string& key : expected)
    if (!value.Has(key)) Fail(where, "missing key \"" + key + "\"");
  for (const std::string& key : value.keys())
    if (std::find(expected.begin(), expected.end(), key) == expected.end()) Fail(where, "unknown key \"" + key + "\"");
}

InputType ParseInputType(const DataValue& value, const std::string& where) {
  const std::string& name = value.AsString();
  if (name == "Key") return InputType::Key;
  if (name == "Axis") return InputType::Axis;
  Fail(where, "unknown input type \"" + name + "\"");
}

void ParseColumn(const DataValue& value, const Column& column, ButtonMapping& mapping, const std::string& where) {
  RequireExactKeys(value, {"type", "keys", "axes"}, where);
  mapping.*column.type = ParseInputType(value["type"], where);
  const DataValue& keys = value["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& name = keys[i].AsString();
    std::optional<KeyCode> code = KeyCodeFromName(name);
    if (!code) Fail(where, "unknown key \"" + name + "\"");
    (mapping.*column.keys).push_back(*code);
  }
  const DataValue& axes = value["axes"];
  for (size_t i = 0; i < axes.size(); ++i) (mapping.*column.axes).push_back(axes[i].AsString());
}

}  // namespace

ButtonColumnView ColumnOf(const ButtonMapping& mapping, ButtonMapColumn column) {
  const Column& c = kColumns[static_cast<size_t>(column)];
  return {mapping.*c.type, mapping.*c.keys, mapping.*c.axes};
}

std::vector<ButtonMapping> ParseButtonMap(std::string_view text, std::string source) {
  const DataValue root = DataValue::Parse(text, source);
  RequireExactKeys(root, {"buttons"}, source);
  const DataValue& buttons = root["buttons"];
  std::vector<ButtonMapping> map;
  std::vector<std::string> expected = {"RefName"};
  for (const Column& column : kColumns) expected.push_back(column.name);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const DataValue& entry = buttons[i];
    const std::string where = source + ": buttons[" + std::to_string(i) + "]";
    RequireExactKeys(entry, expected, where);
    ButtonMapping mapping;
    mapping.RefName = entry["RefName"].AsString();
    for (const Column& column : kColumns)
      ParseColumn(entry[column.name], column, mapping, where + "." + column.name);
    map.push_back(std::move(mapping));
  }
  return map;
}

std::vector<ButtonMapping> LoadButtonMap(const std::filesystem::path& path) {
  return ParseButtonMap(DataValue::ReadFileText(path), path.filename().string());
}

std::filesystem::path DefaultButtonMapPath() { return eng::ContentFolder() / "button_map.json"; }

}  // namespace vandrell
