#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/sdl_key_map.h"
#include "platform/render/screen.h"

namespace eng {

namespace {

constexpr float kTiltG = 0.5f;  // units of gravity the desktop tilt keys give

void SetKey(DeviceState& state, KeyCode key, bool held) {
  const auto code = static_cast<size_t>(key);
  if (key != KeyCode::None && code < state.keys.size()) state.keys[code] = held;
}

float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

constexpr SDL_GameControllerButton kButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,     SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

}  // namespace

SdlInput::SdlInput() {
  // Touch and mouse stay separate devices; each already acts as a touch here.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
    SDL_InitSubSystem(SDL_INIT_EVENTS);
  }
}

SdlInput::~SdlInput() {
  for (Device& d : slots_) {
    if (d.controller) SDL_GameControllerClose(d.controller);
    else if (d.joystick) SDL_JoystickClose(d.joystick);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
}

void SdlInput::Attach(int deviceIndex, DeviceState& state) {
  Device device;
  if (SDL_IsGameController(deviceIndex)) {
    device.controller = SDL_GameControllerOpen(deviceIndex);
    device.joystick = device.controller ? SDL_GameControllerGetJoystick(device.controller) : nullptr;
  } else {
    device.joystick = SDL_JoystickOpen(deviceIndex);
  }
  if (!device.joystick) return;
  device.instanceId = SDL_JoystickInstanceID(device.joystick);
  for (const Device& d : slots_) {
    if (d.instanceId == device.instanceId) {
      // Already open (added events can repeat at start-up).
      if (device.controller) SDL_GameControllerClose(device.controller);
      else SDL_JoystickClose(device.joystick);
      return;
    }
  }
  const char* name = device.controller ? SDL_GameControllerName(device.controller) : SDL_JoystickName(device.joystick);
  // A device takes the first free slot, so a replugged pad comes back where it was.
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const Device& d) { return d.instanceId < 0; });
  size_t slot = static_cast<size_t>(free - slots_.begin());
  if (free == slots_.end()) {
    if (slots_.size() >= static_cast<size_t>(kJoystickSlots)) {
      Log::Warning("More game controllers than slots; ignoring one");
      if (device.controller) SDL_GameControllerClose(device.controller);
      else SDL_JoystickClose(device.joystick);
      return;
    }
    slots_.push_back(device);
  } else {
    *free = device;
  }
  state.joystickNames.resize(slots_.size());
  state.joystickNames[slot] = name ? name : "Controller";
  Log::Info("Controller connected: " + state.joystickNames[slot]);
}

void SdlInput::Detach(int instanceId, DeviceState& state) {
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    Device& d = slots_[slot];
    if (d.instanceId != instanceId) continue;
    if (d.controller) SDL_GameControllerClose(d.controller);
    else SDL_JoystickClose(d.joystick);
    d = Device{};
    state.joystickNames[slot].clear();
    state.joystickAxes[slot] = {};
    for (int b = 0; b < kJoystickButtonCount; ++b) SetKey(state, JoystickButton(b, static_cast<int>(slot)), false);
  }
}

void SdlInput::Handle(const SDL_Event& e, DeviceState& state) {
  const float height = static_cast<float>(Screen::height());
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const KeyCode key = KeyCodeFromSdl(e.key.keysym.sym);
      SetKey(state, key, down);
      if (key == KeyCode::Return || key == KeyCode::KeypadEnter) SetKey(state, KeyCode::LineFeed, down);
      break;
    }
    case SDL_TEXTINPUT:
      state.inputString += e.text.text;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      static constexpr int kOrder[] = {0, 0, 2, 1, 3, 4};  // SDL left, middle, right -> 0, 2, 1
      const int button = e.button.button < 6 ? kOrder[e.button.button] : e.button.button - 1;
      SetKey(state, KeyCode(static_cast<int>(KeyCode::Mouse0) + std::min(button, 6)), down);
      if (button == 0) {
        if (down) mouseTouchDown_ = true;
        else mouseTouchLifted_ = true;
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      state.mouseScrollDelta += Vector2(e.wheel.preciseX, e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const Vector2 p(e.tfinger.x * static_cast<float>(Screen::width()), (1.0f - e.tfinger.y) * height);
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // The lowest id no finger holds; the mouse is 0.
        int free = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [free](const auto& f) { return f.second.fingerId == free; })) ++free;
        fingers_[id] = Touch{free, p, Vector2::zero, TouchPhase::Began, 1};
      } else if (fingers_.count(id)) {
        Touch& t = fingers_[id];
        t.deltaPosition += p - t.position;
        t.position = p;
        if (e.type == SDL_FINGERUP) t.phase = TouchPhase::Ended;
        else if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      }
      break;
    }
    case SDL_JOYDEVICEADDED:
      Attach(e.jdevice.which, state);
      break;
    case SDL_JOYDEVICEREMOVED:
      Detach(e.jdevice.which, state);
      break;
    default:
      if (otherEvents_) otherEvents_(e);
      break;
  }
}

void SdlInput::ReadDevices(DeviceState& state) {
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    const Device& d = slots_[slot];
    if (d.instanceId < 0) continue;
    auto& axes = state.joystickAxes[slot];
    const int s = static_cast<int>(slot);
    if (d.controller) {
      SDL_GameController* c = d.controller;
      axes[0] = AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
      axes[1] = AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
      axes[2] = AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
      axes[3] = AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
      axes[4] = std::max(0.0f, AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
      axes[5] = std::max(0.0f, AxisValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
      auto pressed = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
      axes[6] = (pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) - (pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f);
      axes[7] = (pressed(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) - (pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f);
      for (int b = 0; b < static_cast<int>(std::size(kButtons)); ++b) {
        const bool down = pressed(kButtons[b]);
        SetKey(state, JoystickButton(b, s), down);
      }
    } else {
      const int axisCount = std::min(SDL_JoystickNumAxes(d.joystick), kJoystickAxes);
      for (int a = 0; a < axisCount; ++a) axes[static_cast<size_t>(a)] = AxisValue(SDL_JoystickGetAxis(d.joystick, a));
      const int buttons = std::min(SDL_JoystickNumButtons(d.joystick), kJoystickButtonCount);
      for (int b = 0; b < buttons; ++b) SetKey(state, JoystickButton(b, s), SDL_JoystickGetButton(d.joystick, b) != 0);
    }
  }
  // "Any joystick" buttons: held on any slot.
  for (int b = 0; b < kJoystickButtonCount; ++b) {
    bool any = false;
    for (size_t slot = 0; slot < slots_.size(); ++slot) any = any || state.keys[static_cast<size_t>(JoystickButton(b, static_cast<int>(slot)))];
    SetKey(state, JoystickButton(b), any);
  }
}

void SdlInput::UpdateTouches(DeviceState& state) {
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  const Vector2 mouse(static_cast<float>(wx) * pixelScale_, static_cast<float>(Screen::height()) - static_cast<float>(wy) * pixelScale_);
  state.mouseDelta = mouse - lastMouse_;
  state.mousePosition = mouse;
  lastMouse_ = mouse;

  state.touches.clear();
  // The mouse is finger 0 while its left button is down, and on the frame it lifts.
  const bool held = state.keys[static_cast<size_t>(KeyCode::Mouse0)];
  if (mouseTouchDown_ || held || mouseTouchLifted_) {
    TouchPhase phase = TouchPhase::Stationary;
    if (mouseTouchDown_) phase = TouchPhase::Began;
    else if (mouseTouchLifted_) phase = TouchPhase::Ended;
    else if (state.mouseDelta.sqrMagnitude() > 0) phase = TouchPhase::Moved;
    state.touches.push_back({0, mouse, mouseTouchDown_ ? Vector2::zero : state.mouseDelta, phase, 1});
  }
  mouseTouchDown_ = mouseTouchLifted_ = false;
  for (const auto& [id, touch] : fingers_) state.touches.push_back(touch);
}

void SdlInput::Poll(DeviceState& state) {
  // Lifted fingers were reported last frame; the rest start this frame still.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    if (it->second.phase == TouchPhase::Ended) {
      it = fingers_.erase(it);
      continue;
    }
    it->second.phase = TouchPhase::Stationary;
    it->second.deltaPosition = Vector2::zero;
    ++it;
  }
  state.mouseScrollDelta = Vector2::zero;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, state);
  ReadDevices(state);
  UpdateTouches(state);

  // Desktop tilt: J/L roll, I/K pitch; z keeps the vector at one g.
  auto key = [&](KeyCode k) { return state.keys[static_cast<size_t>(k)] ? 1.0f : 0.0f; };
  const float x = kTiltG * (key(KeyCode::L) - key(KeyCode::J));
  const float y = kTiltG * (key(KeyCode::I) - key(KeyCode::K));
  state.acceleration = {x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
}

void SdlInput::SetRumble(int slot, float low, float high, float seconds) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots_.size() || slots_[static_cast<size_t>(slot)].instanceId < 0) return;
  const Device& d = slots_[static_cast<size_t>(slot)];
  auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  const auto ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000.0f);
  if (d.controller) SDL_GameControllerRumble(d.controller, strength(low), strength(high), ms);
  else SDL_JoystickRumble(d.joystick, strength(low), strength(high), ms);
}

void SdlInput::SetTextInput(bool on) {
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace eng
