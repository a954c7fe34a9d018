#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/input/device_state.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace eng {

// The SDL devices: keyboard, mouse (also as touch finger 0), touch screens, joysticks and game
// controllers with hot-plug. It pumps SDL's event queue; events it does not use (window, quit)
// go to the window's handler.
//
// Game controllers read in the standard layout.
//   Axes: 1 left stick x (right +), 2 left stick y (down +), 3 right stick x, 4 right stick y
//   (down +), 5 left trigger 0..1, 6 right trigger 0..1, 7 d-pad x (right +), 8 d-pad y (up +).
//   Buttons: 0 bottom face (A), 1 right face (B), 2 left face (X), 3 top face (Y), 4 left
//   shoulder, 5 right shoulder, 6 back/select, 7 start, 8 left stick, 9 right stick, 10 guide,
//   11 d-pad up, 12 d-pad down, 13 d-pad left, 14 d-pad right.
// Other joysticks give their own axes and buttons in order.
class SdlInput final : public InputBackend {
 public:
  using EventHandler = std::function<void(const SDL_Event&)>;
  // Starts SDL's joystick, controller and event subsystems.
  SdlInput();
  ~SdlInput() override;

  void SetOtherEventHandler(EventHandler handler) { otherEvents_ = std::move(handler); }
  // Drawable pixels per window unit (high-DPI), for mouse positions.
  void SetPixelScale(float scale) { pixelScale_ = scale; }

  void Poll(DeviceState& state) override;
  void SetRumble(int slot, float low, float high, float seconds) override;
  void SetTextInput(bool on) override;

 private:
  struct Device {
    _SDL_GameController* controller = nullptr;
    _SDL_Joystick* joystick = nullptr;
    int instanceId = -1;
  };
  void Handle(const SDL_Event& e, DeviceState& state);
  void Attach(int deviceIndex, DeviceState& state);
  void Detach(int instanceId, DeviceState& state);
  void ReadDevices(DeviceState& state);
  void UpdateTouches(DeviceState& state);

  std::vector<Device> slots_;
  std::map<long long, Touch> fingers_;  // SDL finger id -> touch
  bool mouseTouchDown_ = false;
  bool mouseTouchLifted_ = false;
  Vector2 lastMouse_;
  float pixelScale_ = 1.0f;
  EventHandler otherEvents_;
};

}  // namespace eng
