/*
 * Runs a button action through one ButtonHandler, created on the first press and then given each
 * new action.
 */
#include "autopilot/player_buttons.h"

namespace vandrell {

void PlayerButtons::Press(Action action) {
  if (!handler_) {
    GameObject& object = CurrentScene().CreateObject("AutopilotButton");
    handler_ = object.AddComponent<ButtonHandler>();
    handler_->DoHapticFeedback = false;
  }
  handler_->ButtonActionType = action;
  handler_->CallEvent();
}

}  // namespace vandrell
