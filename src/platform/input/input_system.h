#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_runtime.h"
#include "platform/input/device_state.h"
#include "platform/input/input_axes.h"

namespace eng {

// Reads the devices once per frame (before physics) and works out edges and named axes. The
// static Input reads the current engine's input system; with none, everything reads 0.
class InputSystem final : public EngineSystem {
 public:
  InputSystem(std::unique_ptr<InputBackend> backend, std::vector<AxisDefinition> axes);
  ~InputSystem() override;

  static InputSystem* Current();

  void ReadInput() override;
  void RenderOverlay() override;

  InputBackend& backend() { return *backend_; }
  // What the game sees this frame (nothing of the devices while a text box is open).
  const DeviceState& state() const { return state_; }
  bool held(KeyCode key) const;
  bool wasHeld(KeyCode key) const;
  // Null (and one logged error per name) for a name no definition has.
  const std::vector<size_t>* Definitions(std::string_view name);
  const AxisDefinition& definition(size_t index) const { return axes_[index]; }
  AxisDefinition& mutableDefinition(size_t index) { return axes_[index]; }
  size_t definitionCount() const { return axes_.size(); }
  const AxisValue& axisValue(size_t index) const { return values_[index]; }

 private:
  AxisInput InputFor(const AxisDefinition& d) const;
  void ShieldTextBox(bool typing);

  std::unique_ptr<InputBackend> backend_;
  std::vector<AxisDefinition> axes_;
  std::vector<AxisValue> values_;
  std::map<std::string, std::vector<size_t>, std::less<>> byName_;
  std::set<std::string, std::less<>> reportedMissing_;
  DeviceState raw_;    // as the backend reports it
  DeviceState state_;  // what the game sees: raw_ less what an open text box holds
  decltype(DeviceState::keys) previousKeys_;
  decltype(DeviceState::keys) rawPreviousKeys_;
  decltype(DeviceState::keys) swallowed_;
  bool textInput_ = false;
};

}  // namespace eng
