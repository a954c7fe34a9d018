#include "platform/input/virtual_joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace eng {

VirtualJoystick::VirtualJoystick(const std::string& name) {
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
  desc.name = name.c_str();
  desc.userdata = this;
  desc.Rumble = [](void* self, Uint16 low, Uint16 high) -> int {
    static_cast<VirtualJoystick*>(self)->rumbleLow_ = low / 65535.0f;
    static_cast<VirtualJoystick*>(self)->rumbleHigh_ = high / 65535.0f;
    return 0;
  };
  deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex_ < 0) {
    Log::Error(std::string("Cannot attach a virtual joystick: ") + SDL_GetError());
    return;
  }
  joystick_ = SDL_JoystickOpen(deviceIndex_);
}

VirtualJoystick::~VirtualJoystick() {
  Detach();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void VirtualJoystick::SetAxis(int sdlAxis, float value) {
  if (!joystick_) return;
  SDL_JoystickSetVirtualAxis(joystick_, sdlAxis, static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

void VirtualJoystick::SetButton(int sdlButton, bool pressed) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, sdlButton, pressed ? 1 : 0);
}

void VirtualJoystick::Detach() {
  if (!joystick_) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
}

}  // namespace eng
