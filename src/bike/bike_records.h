#pragma once
// The plain records a bike is configured with: wheels, sounds, effects, surfaces and tuning.

#include <string>
#include <vector>

#include "bike/wheel_skidmarks.h"
#include "platform/engine.h"

namespace vandrell {

struct ConnectWheel {
  Ref<Transform> WheelFront;  // the visible wheels, which spin
  Ref<Transform> WheelBack;
  Ref<Transform> AxleFront;  // their parents, which follow the suspension
  Ref<Transform> AxleBack;
};

struct WheelSetting {
  float Radius = 0.3f;    // metres, of the physics wheel
  float Weight = 1000;    // kilograms, of the physics wheel
  float Distance = 0.2f;  // metres of suspension travel
};

struct BikeWheel {
  ConnectWheel Wheels;
  WheelSetting Setting;
};

// The three engine layers loop from the moment the bike exists; the rest play on demand.
struct BikeSound {
  Ref<AudioSource> IdleEngine;
  Ref<AudioSource> LowEngine;
  Ref<AudioSource> HighEngine;
  Ref<AudioSource> LowCrash;
  Ref<AudioSource> Nitro;
  Ref<AudioSource> SwitchGear;
};

struct BikeParticle {
  Ref<GameObject> BrakeParticleTemplate;  // carries a ParticleSystem
  Ref<ParticleSystem> ShiftParticle1;     // left nitro flame
  Ref<ParticleSystem> ShiftParticle2;     // right nitro flame
};

// One kind of surface, matched by the tag of the collider under a wheel.
struct HitGround {
  std::string Tag = "street";
  bool Grounded = false;  // raises dust while riding
  AudioClipPtr BrakeSound;
  AudioClipPtr GroundSound;
  Color BrakeColor = Color::white;
};

// One road wheel as the bike drives it.
struct WheelComponent {
  Ref<Transform> Wheel;
  Ref<Transform> Axle;
  Ref<WheelCollider> Collider;
  Ref<WheelSkidmarks> SelfWheelSkidmarks;  // rear wheel only
  Vector3 StartPos;     // the axle's local position at set-up
  float Rotation = 0;   // degrees, visual spin
  float MaxSteer = 0;   // degrees
  bool Drive = false;
  float PosY = 0;       // local height of the physics-wheel object at set-up, metres
};

// Tuning; the defaults are a fresh record's, the bike set-up writes the values ridden with.
struct BikeSetting {
  bool ShowNormalGizmos = false;
  std::vector<HitGround> HitGroundData;
  Ref<Transform> MainBody;   // pitched for wheelies
  Ref<Transform> BikeSteer;  // the handlebar
  float MaxWheelie = 0.4f;   // degrees
  float SpeedWheelie = 30;   // degrees per second at 50 mph
  float SlipBrake = 3;       // rear grip divisor reached in a power slide
  float Springs = 3500;      // newtons per metre
  float Dampers = 4000;      // newtons per metre per second
  float BikePower = 120;     // newton-metres, torque base
  float ShiftPower = 150;    // newton-metres, nitro torque base (used x 10)
  float BrakePower = 8000;   // newton-metres
  Vector3 ShiftCenter{0, -0.6f, 0};  // local centre of mass while riding, metres
  float MaxSteerAngle = 30;  // degrees
  float MaxTurn = 1.5f;      // degrees of lean per degree of steering
  float ShiftDownRPM = 1500;
  float ShiftUpRPM = 4000;
  float IdleRPM = 700;
  float Stiffness = 1;       // tyre friction stiffness
  bool AutomaticGear = true;
  std::vector<float> Gears{-10, 9, 6, 4.5f, 3, 2.5f};  // ratios; index 0 is reverse
  float LimitBackwardSpeed = 60;   // mph
  float LimitForwardSpeed = 220;   // mph
};

}  // namespace vandrell
