#include "platform/input/sdl_test_events.h"

#include <SDL2/SDL.h>

namespace eng {

void SdlTestEvents::Key(KeyCode key, bool down) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = static_cast<SDL_Keycode>(key);
  SDL_PushEvent(&e);
}

void SdlTestEvents::Text(const char* utf8) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  SDL_PushEvent(&e);
}

void SdlTestEvents::MouseButton(int button, bool down) {
  static constexpr Uint8 kSdlButton[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = kSdlButton[button < 0 || button > 2 ? 0 : button];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void SdlTestEvents::Finger(long long fingerId, TouchPhase phase, float x, float y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = phase == TouchPhase::Began ? SDL_FINGERDOWN : phase == TouchPhase::Ended ? SDL_FINGERUP : SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

}  // namespace eng
