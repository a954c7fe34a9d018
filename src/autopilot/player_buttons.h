#pragma once

#include "platform/engine.h"
#include "ui/button_handler.h"

namespace vandrell {

// Presses the game's own buttons: the same handler and action a tapped or selected button runs.
class PlayerButtons {
 public:
  using Action = ButtonHandler::ButtonType;
  void Press(Action action);

 private:
  Ref<ButtonHandler> handler_;
};

}  // namespace vandrell
