#include "bike/bike_sound_mix.h"

#include "session/game_manager.h"

namespace vandrell::bike_sound {

bool GamePaused() { return GameManager::Instance && GameManager::Instance->IsPaused(); }

void LerpVolume(AudioSource* source, float target, float fraction) {
  if (!source) return;
  source->volume = GamePaused() ? 0.0f : Mathf::Lerp(source->volume, target, fraction);
}

void MoveVolume(AudioSource* source, float target, float maxDelta) {
  if (!source) return;
  source->volume = GamePaused() ? 0.0f : Mathf::MoveTowards(source->volume, target, maxDelta);
}

void SetVolume(AudioSource* source, float volume) {
  if (!source) return;
  source->volume = GamePaused() ? 0.0f : volume;
}

}  // namespace vandrell::bike_sound
