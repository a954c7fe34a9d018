#include "platform/input/input_system.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/keyboard_box.h"

namespace eng {

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend, std::vector<AxisDefinition> axes)
    : backend_(std::move(backend)), axes_(std::move(axes)), values_(axes_.size()) {
  for (size_t i = 0; i < axes_.size(); ++i) byName_[axes_[i].name].push_back(i);
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<InputSystem>() : nullptr;
}

bool InputSystem::held(KeyCode key) const {
  const auto code = static_cast<size_t>(key);
  return code < state_.keys.size() && state_.keys[code];
}

bool InputSystem::wasHeld(KeyCode key) const {
  const auto code = static_cast<size_t>(key);
  return code < previousKeys_.size() && previousKeys_[code];
}

const std::vector<size_t>* InputSystem::Definitions(std::string_view name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) return &it->second;
  if (reportedMissing_.emplace(name).second) Log::Error("Input axis " + std::string(name) + " is not set up");
  return nullptr;
}

AxisInput InputSystem::InputFor(const AxisDefinition& d) const {
  AxisInput in;
  switch (d.type) {
    case AxisType::Keys: {
      const bool pos = held(d.positive) || held(d.altPositive);
      const bool neg = held(d.negative) || held(d.altNegative);
      in.keyDirection = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
      break;
    }
    case AxisType::JoystickAxis: {
      const size_t axis = static_cast<size_t>(d.axis - 1);
      if (d.joystick > 0) {
        const size_t slot = static_cast<size_t>(d.joystick - 1);
        if (slot < state_.joystickAxes.size()) in.analog = state_.joystickAxes[slot][axis];
      } else {
        // Any joystick: the one pushed furthest.
        for (const auto& slot : state_.joystickAxes) {
          if (std::fabs(slot[axis]) > std::fabs(in.analog)) in.analog = slot[axis];
        }
      }
      break;
    }
    case AxisType::Mouse:
      in.analog = d.axis == 0 ? state_.mouseDelta.x : d.axis == 1 ? state_.mouseDelta.y : state_.mouseScrollDelta.y;
      break;
  }
  return in;
}

void InputSystem::ReadInput() {
  previousKeys_ = state_.keys;
  raw_.inputString.clear();
  backend_->Poll(raw_);
  state_ = raw_;
  std::shared_ptr<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::current();
  if (keyboard) {
    auto pressed = [this](KeyCode k) {
      const auto code = static_cast<size_t>(k);
      return raw_.keys[code] && !rawPreviousKeys_[code];
    };
    keyboard->Feed(raw_.inputString, pressed(KeyCode::Backspace),
                   pressed(KeyCode::Return) || pressed(KeyCode::KeypadEnter), pressed(KeyCode::Escape));
  }
  rawPreviousKeys_ = raw_.keys;
  ShieldTextBox(keyboard != nullptr);

  const float dt = Time::unscaledDeltaTime();
  for (size_t i = 0; i < axes_.size(); ++i) values_[i] = StepAxis(axes_[i], values_[i].value, InputFor(axes_[i]), dt);

  const bool wantText = keyboard && keyboard->active();
  if (wantText != textInput_) {
    backend_->SetTextInput(wantText);
    textInput_ = wantText;
  }
}

// While a text box is open the keys, pads and pointers belong to it: the game sees nothing.
// A key held while typing (the Return that finished the box among them) stays hidden until it
// is let go, so it cannot arrive as a fresh press the frame after the box closes.
void InputSystem::ShieldTextBox(bool typing) {
  swallowed_ &= raw_.keys;
  if (typing) swallowed_ |= raw_.keys;
  state_.keys &= ~swallowed_;
  if (!typing) return;
  for (auto& slot : state_.joystickAxes) slot.fill(0);
  state_.touches.clear();
  state_.mouseDelta = state_.mouseScrollDelta = Vector2::zero;
  state_.inputString.clear();
}

void InputSystem::RenderOverlay() {
  std::shared_ptr<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::current();
  if (keyboard && keyboard->active()) DrawKeyboardBox(*keyboard);
}

}  // namespace eng
