#pragma once

#include <array>
#include <vector>

#include "bike/bike_animation.h"
#include "bike/bike_records.h"
#include "economy/vehicle_data.h"
#include "platform/engine.h"

namespace vandrell {

// The player's motorbike on its rigid body: inputs become wheel torques, brakes, steering, a
// scripted lean and wheelie, an automatic gearbox, nitro and the engine's sound layers. The
// bike set-up fills the records on an inactive object; activating it runs the set-up here.
class BikeControl : public Component {
 public:
  BikeWheel BikeWheels;
  BikeSound BikeSounds;
  BikeParticle BikeParticles;
  std::array<Ref<GameObject>, 4> ActiveParticles;  // per-wheel dust objects, made on first need
  BikeSetting BikeSettings;
  VehicleData bikeData;
  Quaternion SteerRotation;  // the handlebar's rest rotation

  bool Grounded = false;     // the rear wheel touched ground in the last step
  float MotorRotation = 0;   // degrees, target lean
  bool Crashed = false;      // the rider is off; written by the crash sequence
  float Steer = 0;           // -1..1, smoothed input
  bool Braking = false;
  float Slip = 0;            // rear grip divisor; 1 = full grip
  bool Backwards = false;
  float Steer2 = 0;          // degrees, smoothed and negated steer angle
  float Acceleration = 0;    // -1..1, effective throttle
  float PowerShift = 100;    // nitro reserve 0..100
  float CurTorque = 0;       // newton-metres, torque base of this step
  bool UsingNitro = false;
  float Speed = 0;           // mph
  std::array<float, 21> EfficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f, 1.0f, 0.95f, 0.8f,
                                        0.7f, 0.6f, 0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.2f, 0.1f, 0.05f};
  float EfficiencyTableStep = 250;  // revolutions per minute per table entry
  float ShiftDelay = 0;      // scene seconds before which no shift is taken
  float Pitch = 0;           // engine sound pitch
  float PitchDelay = 0;      // last frame's pitch
  float ShiftTime = 0;       // seconds left of the shift sound phase
  int CurrentGear = 0;       // index into Gears; 0 is reverse
  bool NeutralGear = false;
  float MotorRPM = 0;        // modelled engine speed, revolutions per minute
  float WantedRPM = 0;       // smoothed wheel-speed ceiling from the throttle
  float WheelRotation = 0;   // degrees, wheel angle held while braking
  Ref<Rigidbody> SelfRigidbody;
  float Wheelie = 0;         // degrees, visible pitch of the main body
  float BikeTiltControl = 0;        // requested air pitch, degrees per frame
  float ActiveBikeTiltControl = 0;  // smoothed air pitch
  Quaternion DeltaRotation1;        // this frame's lean correction
  Ref<BikeAnimation> bikeAnimation;
  bool BikeTouchingGround = false;  // the body overlaps world geometry; written by the crash handler
  std::vector<WheelComponent> Wheels;  // front, then rear
  float TimeOffGround = 0;   // seconds

  WheelComponent SetWheelComponent(Transform& Wheel, Transform& Axle, bool Drive, float MaxSteer, float PosY);
  void ShiftUp();
  void ShiftDown();
  // Folds an angle into (-180, 180] degrees.
  static float FixDegrees(float Input) { return Mathf::FixDegrees(Input); }
  void StopMoving();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  struct Inputs {
    float throttle = 0;
    float boost = 0;
    float handbrake = 0;
    float turn = 0;
    float wheelie = 0;
  };
  static Inputs ReadInputs();
  void RideFrame(Inputs& input, float dt);
  void UpdateWheelie(float wheelie, float dt);
  void CheckOverturned();
  void AutomaticGearbox();
  void ReverseHandling();
  void EngineSound(float dt);
  void SetupWheel(WheelComponent& wheel);

  void CentreOfMass();
  void WheelBrakesAndGrip(WheelComponent& wheel, bool rear);
  void Nitro(float dt);
  void WheelGround(WheelComponent& wheel, int index, float dt);
  void DriveAndSteer(float drive);
  void WheelEffect(WheelComponent& wheel, int index, const WheelHit& hit, float dt);
  ParticleSystem* EffectOf(int index) const;
};

}  // namespace vandrell
