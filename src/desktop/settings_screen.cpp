#include "desktop/settings_screen.h"

#include <algorithm>
#include <functional>

#include "desktop/binding_names.h"
#include "desktop/screen_parts.h"
#include "input/button_map.h"
#include "input/input_manager.h"

namespace vandrell {
namespace {

using Settings = DesktopSettings;

int Cycle(int value, int count, int direction) { return ((value + direction) % count + count) % count; }

std::string Percent(int value) { return std::to_string(value) + "%"; }
std::string OnOff(bool on) { return on ? N_("ON") : N_("OFF"); }

struct Row {
  const char* name;
  std::function<std::string(const Settings&)> show;
  std::function<void(Settings&, int)> step;
};

std::function<void(Settings&, int)> Stepped(int Settings::*field, int stepSize, int low, int high) {
  return [=](Settings& s, int direction) { s.*field = std::clamp(s.*field + direction * stepSize, low, high); };
}

template <typename E>
std::function<void(Settings&, int)> Cycled(E Settings::*field, int count) {
  return [=](Settings& s, int direction) { s.*field = static_cast<E>(Cycle(static_cast<int>(s.*field), count, direction)); };
}

std::function<void(Settings&, int)> Toggled(bool Settings::*field) {
  return [=](Settings& s, int) { s.*field = !(s.*field); };
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"MasterVolume", [](const Settings& s) { return Percent(s.masterVolume); }, Stepped(&Settings::masterVolume, 10, 0, 100)},
      {"MusicVolume", [](const Settings& s) { return Percent(s.musicVolume); }, Stepped(&Settings::musicVolume, 10, 0, 100)},
      {"EffectsVolume", [](const Settings& s) { return Percent(s.effectsVolume); },
       Stepped(&Settings::effectsVolume, 10, 0, 100)},
      {"Graphics",
       [](const Settings& s) {
         static const char* names[] = {N_("LOW"), N_("MEDIUM"), N_("HIGH")};
         return std::string(names[static_cast<int>(s.graphics)]);
       },
       Cycled(&Settings::graphics, 3)},
      {"WindowMode",
       [](const Settings& s) {
         static const char* names[] = {N_("WINDOWED"), N_("BORDERLESS"), N_("FULLSCREEN")};
         return std::string(names[static_cast<int>(s.windowMode)]);
       },
       Cycled(&Settings::windowMode, 3)},
      {"VSync", [](const Settings& s) { return OnOff(s.vsync); }, Toggled(&Settings::vsync)},
      {"FpsCap", [](const Settings& s) { return s.fpsCap > 0 ? std::to_string(s.fpsCap) : std::string(N_("NONE")); },
       [](Settings& s, int direction) {
         const auto& caps = FpsCapChoices();
         const auto at = std::find(caps.begin(), caps.end(), s.fpsCap);
         const int index = at == caps.end() ? 0 : static_cast<int>(at - caps.begin());
         s.fpsCap = caps[static_cast<size_t>(Cycle(index, static_cast<int>(caps.size()), direction))];
       }},
      {"FrameCounter",
       [](const Settings& s) {
         static const char* names[] = {N_("OFF"), "FPS", N_("FRAME TIME")};
         return std::string(names[static_cast<int>(s.frameCounter)]);
       },
       Cycled(&Settings::frameCounter, 3)},
      {"CameraSensitivity", [](const Settings& s) { return Percent(s.cameraSensitivity); },
       Stepped(&Settings::cameraSensitivity, 10, 10, 300)},
      {"InvertCamera", [](const Settings& s) { return OnOff(s.invertCamera); }, Toggled(&Settings::invertCamera)},
      {"DeadZone", [](const Settings& s) { return Percent(s.deadZone); }, Stepped(&Settings::deadZone, 5, 0, 50)},
      {"Language",
       [](const Settings& s) {
         for (const LanguageChoice& choice : LanguageChoices())
           if (s.language == choice.code) return std::string(choice.name);
         return std::string();
       },
       [](Settings& s, int direction) {
         const auto& choices = LanguageChoices();
         int index = 0;
         for (size_t i = 0; i < choices.size(); ++i)
           if (s.language == choices[i].code) index = static_cast<int>(i);
         s.language = choices[static_cast<size_t>(Cycle(index, static_cast<int>(choices.size()), direction))].code;
       }},
  };
  return rows;
}

const Row* FindRow(std::string_view name) {
  for (const Row& row : Rows())
    if (row.name == name) return &row;
  return nullptr;
}


}  // namespace

void SettingsScreen::Awake() {
  ClaimFirstInstance(instance, this);
  shipped_ = LoadButtonMap(DefaultButtonMapPath());
  actions_ = KeyBindings::RemappableActions(shipped_);
}

void SettingsScreen::OnDestroy() {
  ReleaseInstance(instance, this);
}

void SettingsScreen::Start() {
  settings_ = DesktopSettings::Load();
  ApplyDesktopSettings(settings_);
  if (InputManager* input = InputManager::Instance) KeyBindings::ApplySaved(*input);
  Refresh();
}

void SettingsScreen::Wire(GameObject& screen) {
  screen_ = &screen;
  for (const Row& row : Rows()) {
    const std::string part = std::string("Setting") + row.name;
    valueLabels_.emplace_back(row.name, PartOf<UiLabel>(screen, part + "Value"));
    const std::string name = row.name;
    RelayClicks(screen, part + "Prev", [this, name] { StepSetting(name, -1); });
    RelayClicks(screen, part + "Next", [this, name] { StepSetting(name, 1); });
  }
  actionLabel_ = PartOf<UiLabel>(screen, "SettingKeyActionValue");
  keysLabel_ = PartOf<UiLabel>(screen, "SettingsKeysCurrent");
  messageLabel_ = PartOf<UiLabel>(screen, "SettingsKeysMessage");
  RelayClicks(screen, "SettingKeyActionPrev", [this] { StepAction(-1); });
  RelayClicks(screen, "SettingKeyActionNext", [this] { StepAction(1); });
  RelayClicks(screen, "SettingsKeyFirst", [this] { BeginKeyCapture(0); });
  RelayClicks(screen, "SettingsKeySecond", [this] { BeginKeyCapture(1); });
  Refresh();
}

void SettingsScreen::StepSetting(std::string_view name, int direction) {
  const Row* row = FindRow(name);
  if (!row) return;
  row->step(settings_, direction);
  Changed();
}

void SettingsScreen::Changed() {
  settings_.Save();
  ApplyDesktopSettings(settings_);
  Refresh();
}

void SettingsScreen::ResetToDefaults() {
  settings_ = DesktopSettings{};
  if (InputManager* input = InputManager::Instance) KeyBindings::ResetAll(*input, shipped_);
  capturingSlot_.reset();
  keyMessage_ = N_("Every setting and key is back to its default.");
  Changed();
}

const std::string& SettingsScreen::selectedAction() const {
  static const std::string none;
  return actions_.empty() ? none : actions_[actionIndex_];
}

void SettingsScreen::StepAction(int direction) {
  if (actions_.empty()) return;
  actionIndex_ = static_cast<size_t>(Cycle(static_cast<int>(actionIndex_), static_cast<int>(actions_.size()), direction));
  capturingSlot_.reset();
  keyMessage_.clear();
  Refresh();
}

void SettingsScreen::BeginKeyCapture(size_t slot) {
  if (actions_.empty()) return;
  capturingSlot_ = slot;
  keyMessage_ = Catalogue::Format("Press the new key {0} for {1} (Escape cancels).",
                                  {IntText(static_cast<long long>(slot + 1)), ShownActionLabel(selectedAction())});
  Refresh();
}

RebindResult SettingsScreen::CaptureKey(KeyCode key) {
  const size_t slot = capturingSlot_.value_or(0);
  capturingSlot_.reset();
  RebindResult result;
  if (key == KeyCode::Escape) {
    result.message = N_("No key changed.");
  } else if (InputManager* input = InputManager::Instance) {
    result = KeyBindings::Rebind(*input, selectedAction(), slot, key);
  }
  keyMessage_ = result.message;
  Refresh();
  return result;
}

void SettingsScreen::Update() {
  const bool shown = screen_ && screen_->activeInHierarchy();
  if (shown && !wasShown_) Refresh();
  wasShown_ = shown;
  if (!shown) {
    capturingSlot_.reset();
    return;
  }
  if (!capturingSlot_) return;
  const KeyCode key = Input::firstKeyDown();
  // Clicks are not keys; the player may click around while we wait.
  if (key != KeyCode::None && static_cast<int>(key) < static_cast<int>(KeyCode::Mouse0)) CaptureKey(key);
}

void SettingsScreen::Refresh() {
  for (const auto& [name, label] : valueLabels_)
    if (label) label->SetText(FindRow(name)->show(settings_));
  if (actionLabel_) actionLabel_->SetText(ActionLabel(selectedAction()));
  if (keysLabel_) {
    std::string keys;
    if (InputManager* input = InputManager::Instance)
      for (const ButtonMapping& mapping : input->ButtonMap)
        if (mapping.RefName == selectedAction()) keys = KeysLabel(mapping.KeyboardKeyName);
    keysLabel_->SetText(isCapturing() ? "[FFEE66]...[-]" : "[FFEE66]" + keys + "[-]");
  }
  if (messageLabel_) messageLabel_->SetText(keyMessage_);
}

}  // namespace vandrell
