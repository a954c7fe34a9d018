#include "services/debug_settings.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "services/editor_export_camera_to_png.h"

namespace vandrell {
namespace {

void OnlyKeys(const DataValue& value, std::initializer_list<std::string_view> allowed, const std::string& where) {
  for (const std::string& key : value.keys())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      throw DataError(where + ": unknown key " + key);
}

SaltedHash ReadHash(const DataValue& value, const std::string& where) {
  OnlyKeys(value, {"salt", "iterations", "hash"}, where);
  SaltedHash hash{value["salt"].AsString(), value["iterations"].AsInt(1, 10'000'000), value["hash"].AsString()};
  if (hash.saltHex.empty() || hash.iterations < 1 || hash.hashHex.size() != 64)
    throw DataError(where + ": a salt, at least one iteration and a 64-digit hash");
  return hash;
}

}  // namespace

std::filesystem::path DefaultDebugSettingsPath() { return ContentFolder() / "debug_tools.json"; }

DebugSettings LoadDebugSettings(const std::filesystem::path& file) {
  const DataValue data = DataValue::ReadFile(file);
  const std::string name = file.filename().string();
  OnlyKeys(data, {"inspectorWord", "clearDataWord", "ratingTestWord", "clearDataTitle", "unlockSequence", "console"},
           name);
  DebugSettings settings;
  settings.words.inspector = ReadHash(data["inspectorWord"], name + ": inspectorWord");
  settings.words.clearData = ReadHash(data["clearDataWord"], name + ": clearDataWord");
  settings.words.ratingTest = ReadHash(data["ratingTestWord"], name + ": ratingTestWord");
  settings.words.clearDataTitle = data["clearDataTitle"].AsString();
  settings.unlockSequence = ReadHash(data["unlockSequence"], name + ": unlockSequence");
  const DataValue& console = data["console"];
  OnlyKeys(console,
           {"AllowReopen", "StartHidden", "MaxLinesVisible", "LabelSpacing", "FontSize", "RepeatedMessageCutOff"},
           name + ": console");
  DebugLogger::LoggerSettings& logger = settings.logger;
  logger.AllowReopen = console["AllowReopen"].AsBool();
  logger.StartHidden = console["StartHidden"].AsBool();
  logger.MaxLinesVisible = console["MaxLinesVisible"].AsInt(1, 200);
  logger.LabelSpacing = console["LabelSpacing"].AsFloat(0, 100);
  logger.FontSize = console["FontSize"].AsInt(4, 200);
  logger.RepeatedMessageCutOff = console["RepeatedMessageCutOff"].AsInt(1, 10'000);
  return settings;
}

void AddDebugLogger(Scene& scene) {
  const DebugSettings settings = LoadDebugSettings(DefaultDebugSettingsPath());
  // Settings go on before the console wakes, so its creation step sees them.
  GameObject& object = scene.CreateObject("DebugConsole");
  object.SetActive(false);
  auto& console = object.AddComponent<DebugLogger>();
  console.Settings = settings.logger;
  console.unlockSequence = settings.unlockSequence;
  object.SetActive(true);
}

void OpenDeveloperTools() {
  DebugLogger::forceOpen();
  if (DebugLogger* console = DebugLogger::Instance) console->gameObject().AddComponent<EditorExportCameraToPNG>();
}

}  // namespace vandrell
