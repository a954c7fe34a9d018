#pragma once

#include <string>

struct _SDL_Joystick;

namespace eng {

// A game controller that exists only in software, attached through SDL so the whole SDL
// controller path runs without hardware (tests, scripted demo rides).
class VirtualJoystick {
 public:
  // Standard controller layout: 6 axes, 15 buttons. Check attached() afterwards.
  explicit VirtualJoystick(const std::string& name);
  ~VirtualJoystick();
  VirtualJoystick(const VirtualJoystick&) = delete;
  VirtualJoystick& operator=(const VirtualJoystick&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  // SDL's standard axis numbering (0 left x, 1 left y, 2 right x, 3 right y, 4 and 5 triggers),
  // value -1..1.
  void SetAxis(int sdlAxis, float value);
  void SetButton(int sdlButton, bool pressed);
  void Detach();
  // The motor strengths (0..1) the game last asked this pad for.
  float rumbleLow() const { return rumbleLow_; }
  float rumbleHigh() const { return rumbleHigh_; }

 private:
  float rumbleLow_ = 0;
  float rumbleHigh_ = 0;
  _SDL_Joystick* joystick_ = nullptr;
  int deviceIndex_ = -1;
};

}  // namespace eng
