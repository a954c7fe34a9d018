#include "bike/bike_sound_mix.h"

#include "session/game_manager.h"

namespace vandrell::bike_sound {

bool GamePaused() { return GameManager::Instance && GameManager::Instance->IsPaused(); }

// A source's gain is 0..1: the idle layer's target (1.8 - pitch) goes below 0 at high revs.
void SetVolume(AudioSource* source, float volume) {
  if (!source) return;
  source->volume = GamePaused() ? 0.0f : Mathf::Clamp01(volume);
}

void LerpVolume(AudioSource* source, float target, float fraction) {
  if (source) SetVolume(source, Mathf::Lerp(source->volume, target, fraction));
}

void MoveVolume(AudioSource* source, float target, float maxDelta) {
  if (source) SetVolume(source, Mathf::MoveTowards(source->volume, target, maxDelta));
}

}  // namespace vandrell::bike_sound
