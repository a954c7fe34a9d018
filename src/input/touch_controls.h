#pragma once
// Puts the touch-control components on the widgets of the built screens: the pedals and
// buttons of both hands, the thumb stick and the control-selection screen.

#include "platform/engine.h"

namespace vandrell {

void AttachTouchControls(Scene& scene);

class GameManager;
// Gives the game manager the in-game control groups it shows per hand and per method.
void HandTouchControlsToGame(Scene& scene, GameManager& game);

}  // namespace vandrell
