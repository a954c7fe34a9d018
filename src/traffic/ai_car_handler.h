#pragma once

#include "platform/engine.h"
#include "traffic/traffic_records.h"

namespace vandrell {

// Decides what a contact does to one traffic car: a ram takes it off its lane with hazard
// lights on, anything else only makes an impact sound and, when hard, sparks.
class AICarHandler : public Component {
 public:
  Ref<Rigidbody> SelfRigidbody;
  // The car's record in the traffic manager's CarObjects; those records never move in memory
  // and outlive the car's object.
  CarData* SelfCarData = nullptr;
  bool IsHazardLightsEnabled = false;
  Ref<Transform> HazardLights_Enabled;
  Ref<Transform> HazardLights_Disabled;
  bool IsHLEnabled = false;                       // blink phase: lit object shown
  Vector3 HLMovedPos = Vector3(0, -10000.0f, 0);  // metres, local: hides a light object
  Vector3 HLOrigPos;                              // metres, local: shows a light object
  float TimeSinceHLChange = 0.0f;                 // seconds
  Vector3 LastVelocity, LastAngularVelocity;      // reserved
  float ImpactCooldown = 0.0f;                    // seconds; contacts are ignored while above 0

  void Setup(Rigidbody& NewRigidbody, CarData& NewCarData, Transform& InHazardLightsOff,
             Transform& InHazardLightsOn);
  void SetHazardLights(bool DoEnable);
  void UpdateHazardLights();

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void ShowLit(bool lit);
  void PlayImpact(const Collision& collision);
};

}  // namespace vandrell
