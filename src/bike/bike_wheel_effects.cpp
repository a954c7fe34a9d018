// Dust and skid effects of a wheel on the ground, with the surface's sounds and colour.
#include <cmath>

#include "bike/bike_control.h"
#include "bike/bike_sound_mix.h"

namespace vandrell {

ParticleSystem* BikeControl::EffectOf(int index) const {
  const Ref<GameObject>& slot = ActiveParticles[size_t(index)];
  return slot ? slot->GetComponent<ParticleSystem>() : nullptr;
}

void BikeControl::WheelEffect(WheelComponent& wheel, int index, const WheelHit& hit, float dt) {
  Ref<GameObject>& slot = ActiveParticles[size_t(index)];
  if (!slot) {
    // Made once per wheel and reused for the rest of the ride.
    GameObject& effect = gameObject().scene().Instantiate(*BikeParticles.BrakeParticleTemplate,
                                                          wheel.Wheel->position(), Quaternion::identity);
    effect.SetName("WheelParticle");
    effect.transform().SetParent(&transform(), true);
    effect.SetActive(true);
    effect.AddComponent<AudioSource>();
    slot = effect;
  }
  ParticleSystem* emitter = slot->GetComponent<ParticleSystem>();
  AudioSource* sound = slot->GetComponent<AudioSource>();
  if (!emitter || !sound) return;

  const float sideSlip = std::fabs(hit.sidewaysSlip);
  bool dusty = false;
  for (const HitGround& surface : BikeSettings.HitGroundData) {
    if (!hit.collider || !hit.collider->gameObject().CompareTag(surface.Tag)) continue;
    dusty = surface.Grounded;
    if ((Braking || sideSlip > 0.5f) && Speed > 1) {
      sound->clip = surface.BrakeSound;
    } else if (sound->clip != surface.GroundSound && !sound->isPlaying()) {
      sound->clip = surface.GroundSound;
    }
    emitter->startColor = surface.BrakeColor;
  }

  if (dusty && Speed > 5 && !Braking) {
    emitter->emissionEnabled = true;
    bike_sound::SetVolume(sound, 0.5f);
    if (!sound->isPlaying()) sound->Play();
  } else if ((Braking || sideSlip > 0.6f) && Speed > 1) {
    // The front wheel only shows a skid of its own when the brake input is pressed.
    if (Acceleration < 0 || index == 1) {
      if (!sound->isPlaying()) sound->Play();
      emitter->emissionEnabled = true;
      bike_sound::SetVolume(sound, Mathf::Clamp01(Speed / 60));
    }
  } else {
    emitter->emissionEnabled = false;
    bike_sound::LerpVolume(sound, 0, dt * 10);
  }
}

}  // namespace vandrell
