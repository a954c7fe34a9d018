#pragma once
// Volume moves shared by the engine layers, nitro and wheel effects: while the game is paused
// every bike volume is held at 0 instead.

#include "platform/engine.h"

namespace vandrell::bike_sound {

bool GamePaused();
// Lerp of the source's volume towards target; 0 at once while paused.
void LerpVolume(AudioSource* source, float target, float fraction);
// MoveTowards of the source's volume; 0 at once while paused.
void MoveVolume(AudioSource* source, float target, float maxDelta);
// A fixed volume; 0 while paused.
void SetVolume(AudioSource* source, float volume);

}  // namespace vandrell::bike_sound
