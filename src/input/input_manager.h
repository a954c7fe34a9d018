#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/button_map.h"
#include "input/input_types.h"
#include "platform/engine.h"

namespace vandrell {

// The one place the game reads its player: touch controls and tilt (virtual axes), the
// keyboard (engine axes) and controllers (the button map, one column per family) become driving
// values and menu events. It also watches the joysticks, picks the main controller and switches
// between touch and controller mode. The first instance created wins.
class InputManager : public Component {
 public:
  static inline InputManager* Instance = nullptr;
  // The television popup asking for a controller is shown once per program run.
  static inline bool HasGaveControllerWarning = false;

  std::vector<InputData> InputExtra;  // virtual axes, in order of first write
  std::vector<ControllerData> ConnectedControllers;  // one per engine joystick slot, same order
  // Named buttons; the scene may set them, else Awake loads data/button_map.json.
  std::vector<ButtonMapping> ButtonMap;
  // Named-button values, each read once a frame. Entries stay from frame to frame (marked
  // stale at the frame's start), so reading them allocates nothing after the first frame.
  struct CachedInput {
    float value = 0;
    bool fresh = false;
  };
  std::map<std::string, CachedInput, std::less<>> ControllerInputCache;
  float LastMenuNavigation = 0;
  bool LastMenuConfirm = false;
  bool LastBackscreenKey = false;
  bool LastTopButton = false;
  bool LastRightButton = false;
  bool LastBottomButton = false;
  bool LastLeftButton = false;
  bool LastLeftBumperButton = false;
  bool LastRightBumperButton = false;

  bool IsControllerAvailable() const { return isControllerAvailable_; }
  virtual bool IsControllerActive() const { return isControllerActive_; }
  const std::optional<ControllerData>& MainController() const { return mainController_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Driving values.
  float GetAcceleration(MovementType Type);
  float GetHorizontalTurn(MovementType Type);
  float GetWheelie();
  float GetHandbrake() { return GetControllerInputValue("left_bumper"); }
  float GetNitro() { return GetControllerInputValue("right_bumper"); }

  // Menus. Each button reports true once per press; virtual so tests can stand in.
  float GetMenuNavigation();
  // The menu direction held now along left and right only (-1 left, 1 right, 0 none or up/down
  // held too): tells a step to the side, which changes a setting, from one up or down.
  float GetMenuSideways();
  bool GetMenuConfirm();
  virtual bool GetBackscreenKey() { return Edge("btn_select", LastBackscreenKey); }
  virtual bool GetTopButton() { return Edge("btn_top", LastTopButton); }
  bool GetRightButton() { return Edge("btn_right", LastRightButton); }
  bool GetBottomButton() { return Edge("btn_bottom", LastBottomButton); }
  bool GetLeftButton() { return Edge("btn_left", LastLeftButton); }
  bool GetLeftBumperButton() { return Edge("left_bumper", LastLeftBumperButton); }
  bool GetRightBumperButton() { return Edge("right_bumper", LastRightBumperButton); }

  float GetControllerInputValue(std::string_view ButtonName);

  // Virtual axes over the engine's named axes.
  virtual void SetAxis(std::string_view AxisName, float Value);
  float GetAxis(std::string_view AxisName) const;
  float GetAxisRaw(std::string_view AxisName) const;
  float GetExtraAxisVal(std::string_view AxisName) const;

  // The engine's own, passed through.
  bool GetButton(std::string_view name) const { return Input::GetButton(name); }
  bool GetButtonDown(std::string_view name) const { return Input::GetButtonDown(name); }
  bool GetKey(KeyCode key) const { return Input::GetKey(key); }
  bool GetKeyDown(KeyCode key) const { return Input::GetKeyDown(key); }
  std::vector<std::string> GetConnectedJoystickNames() const { return Input::GetJoystickNames(); }

  // Devices and mode.
  void RefreshControllers();
  void SetControllerActiveState(bool IsActive);
  bool IsControllerInUse();
  static constexpr const char* kKeyboardHelpTitle = "Keyboard Controller Detected";
  void ShowKeyboardControlHelpPopup();
  // H: the help popup when no dialog is open; H again closes it.
  void ToggleKeyboardControlHelpPopup();
  static ButtonMapType GetControllerType(std::string_view name);
  static bool AreTriggersFlipped(std::string_view name);
  static bool IsControllerDS3(std::string_view name);

  // The column of the main controller's family (the keyboard's with none).
  std::vector<KeyCode> GetButtonKeyNames(std::string_view name) const;
  std::vector<std::string> GetButtonAxisNames(std::string_view name) const;
  InputType GetButtonInputType(std::string_view name) const;
  // The button map column those three read.
  ButtonMapColumn ColumnInUse() const;

 private:
  bool Edge(std::string_view button, bool& last);
  void ScanControllers();
  void SwitchMode();
  const ButtonMapping* FindMapping(std::string_view name) const;

  bool isControllerAvailable_ = false;
  bool isControllerActive_ = false;
  std::optional<ControllerData> mainController_;
};

}  // namespace vandrell
