#include "input/input_manager.h"

#include <algorithm>
#include <array>

#include "services/jar_loader.h"
#include "session/text_case.h"
#include "session/game_manager.h"
#include "ui/message_popup_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

// Device names compare lower-cased the culture-independent way, whatever the player's language.
std::string Lowered(std::string_view name) { return TextCase::LowerInvariant(name); }

template <size_t N>
bool ContainsAny(std::string_view name, const std::array<std::string_view, N>& words) {
  return std::any_of(words.begin(), words.end(), [name](std::string_view w) { return name.find(w) != name.npos; });
}

void ShowPopup(const std::string& title, const std::string& body) {
  if (auto* popups = MessagePopupManager::instance) popups->ShowMessage(title, body);
}

}  // namespace

void InputManager::Awake() {
  ClaimFirstInstance(Instance, this);
  if (ButtonMap.empty()) ButtonMap = LoadButtonMap(DefaultButtonMapPath());
}

void InputManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

void InputManager::Update() {
  if (Input::GetKeyDown(KeyCode::H)) ToggleKeyboardControlHelpPopup();
  for (auto& [name, cached] : ControllerInputCache) cached.fresh = false;
  ScanControllers();
  const GameManager* game = GameManager::Instance;
  if (ConnectedControllers.empty() && game && game->IsAndroidTVBuild && !HasGaveControllerWarning) {
    HasGaveControllerWarning = true;
    ShowPopup("No Input Device Connected!",
              "This is the android TV version of this game!\n"
              "Please connect a controller or android remote to be used as an input device!");
  }
  SwitchMode();
}

void InputManager::ScanControllers() {
  const std::vector<std::string> names = Input::GetJoystickNames();
  if (names.size() != ConnectedControllers.size()) RefreshControllers();
  isControllerAvailable_ = false;
  for (size_t i = 0; i < ConnectedControllers.size() && i < names.size(); ++i) {
    if (Lowered(names[i]) != ConnectedControllers[i].RefName) {
      // The rebuild clears the choice, so only later slots can take it this frame.
      RefreshControllers();
      continue;
    }
    if (!ConnectedControllers[i].RefName.empty() && !isControllerAvailable_) {
      isControllerAvailable_ = true;
      mainController_ = ConnectedControllers[i];
    }
  }
}

void InputManager::SwitchMode() {
  const bool touching = Input::touchCount() > 0;
  if (isControllerAvailable_ && isControllerActive_) {
    if (touching) SetControllerActiveState(false);
  } else if (isControllerAvailable_) {
    if (IsControllerInUse() && !touching) SetControllerActiveState(true);
  } else if (isControllerActive_) {
    SetControllerActiveState(false);
  }
}

void InputManager::RefreshControllers() {
  ConnectedControllers.clear();
  isControllerAvailable_ = false;
  mainController_.reset();
  bool keyboardSeen = false;
  for (const std::string& name : Input::GetJoystickNames()) {
    const std::string lowered = Lowered(name);
    ConnectedControllers.push_back(
        {GetControllerType(lowered), lowered, AreTriggersFlipped(lowered), IsControllerDS3(lowered)});
    keyboardSeen = keyboardSeen || lowered.find("keyboard") != std::string::npos;
  }
  if (keyboardSeen) ShowKeyboardControlHelpPopup();
}

void InputManager::SetControllerActiveState(bool IsActive) {
  isControllerActive_ = IsActive;
  GameManager* game = GameManager::Instance;
  if (IsActive) {
    JarLoader::DisplayToastMessage("Now using " + (mainController_ ? mainController_->RefName : std::string()) +
                                   " for game input!");
    if (game) game->SetControllerUIMode();
    ScreenManager* screens = ScreenManager::instance;
    if (screens && screens->IsScreenActive(ScreenManager::ScreenType::ControlSelect))
      screens->SetScreen(ScreenManager::ScreenType::Ingame, true, true);
  } else {
    JarLoader::DisplayToastMessage(isControllerAvailable_ ? "Now using touch for game input!"
                                                          : "Controller disconnected! Now using touch for game input!");
    if (game) game->SetTouchUIMode();
  }
}

bool InputManager::IsControllerInUse() {
  if (GameManager::Instance && GameManager::Instance->IsAndroidTVBuild) return true;
  for (const ButtonMapping& mapping : ButtonMap) {
    const std::string& name = mapping.RefName;
    if (name.find("trigger") != std::string::npos || name == "btn_select" || name == "btn_start") continue;
    if (!Mathf::Approximately(GetControllerInputValue(name), 0)) return true;
  }
  return false;
}

void InputManager::ToggleKeyboardControlHelpPopup() {
  UiModal* dialog = UiModal::Front();
  if (!dialog) {
    ShowKeyboardControlHelpPopup();
    return;
  }
  MessagePopupManager* popups = MessagePopupManager::instance;
  if (popups && popups->Container && dialog->Holds(*popups->Container) && popups->TitleLabel &&
      popups->TitleLabel->text() == kKeyboardHelpTitle)
    dialog->PressBack();
}

void InputManager::ShowKeyboardControlHelpPopup() {
  ShowPopup(kKeyboardHelpTitle,
            "[FFFF00]W[-],[FFFF00]A[-],[FFFF00]S[-],[FFFF00]D[-] or [FFFF00]arrow keys[-] to accelerate and turn\n"
            "[FFFF00]Q[-] and [FFFF00]C[-] to toggle sirens in vehicle or toggle water on foot and toggle "
            "enter/exit vehicle");
}

ButtonMapType InputManager::GetControllerType(std::string_view name) {
  constexpr std::array<std::string_view, 5> kXbox = {"xbox", "x-box", "onlive", "nvidia", "madcatz gamepad"};
  constexpr std::array<std::string_view, 2> kSony = {"playstation", "motioninjoy"};
  if (ContainsAny(name, kXbox)) return ButtonMapType::Xbox;
  if (ContainsAny(name, kSony)) return ButtonMapType::Sony;
  if (name.find("amazon") != name.npos) return ButtonMapType::Amazon;
  if (name.find("keyboard") != name.npos) return ButtonMapType::Keyboard;
  return ButtonMapType::Default;
}

bool InputManager::AreTriggersFlipped(std::string_view name) {
  constexpr std::array<std::string_view, 4> kFlipped = {"nvidia controller v01", "x-box", "xbox", "onlive"};
  return ContainsAny(name, kFlipped);
}

bool InputManager::IsControllerDS3(std::string_view name) {
  constexpr std::array<std::string_view, 3> kDS3 = {"playstation3", "motioninjoy", "playstation(r)3"};
  return ContainsAny(name, kDS3);
}

ButtonMapColumn InputManager::ColumnInUse() const {
  if (!isControllerAvailable_ || !mainController_) return ButtonMapColumn::Keyboard;
  switch (mainController_->Type) {
    case ButtonMapType::Xbox:
      return ButtonMapColumn::Xbox;
    case ButtonMapType::Sony:
      return mainController_->IsDS3 ? ButtonMapColumn::Sony_DS3 : ButtonMapColumn::Sony;
    case ButtonMapType::Amazon:
      return ButtonMapColumn::Amazon;
    case ButtonMapType::Keyboard:
    case ButtonMapType::Default:
      break;
  }
  return ButtonMapColumn::Default;
}

const ButtonMapping* InputManager::FindMapping(std::string_view name) const {
  for (const ButtonMapping& mapping : ButtonMap)
    if (mapping.RefName == name) return &mapping;
  return nullptr;
}

std::vector<KeyCode> InputManager::GetButtonKeyNames(std::string_view name) const {
  const ButtonMapping* mapping = FindMapping(name);
  return mapping ? ColumnOf(*mapping, ColumnInUse()).keys : std::vector<KeyCode>{};
}

std::vector<std::string> InputManager::GetButtonAxisNames(std::string_view name) const {
  const ButtonMapping* mapping = FindMapping(name);
  return mapping ? ColumnOf(*mapping, ColumnInUse()).axes : std::vector<std::string>{};
}

InputType InputManager::GetButtonInputType(std::string_view name) const {
  const ButtonMapping* mapping = FindMapping(name);
  return mapping ? ColumnOf(*mapping, ColumnInUse()).type : InputType::Key;
}

}  // namespace vandrell
