// The bike's physics step: speed, centre of mass, brakes and grip, nitro, suspension-following
// axles, engine speed, drive torque and steering.
#include <cmath>

#include "bike/bike_control.h"
#include "bike/bike_sound_mix.h"
#include "camera/boost_fov.h"

namespace vandrell {
namespace {

constexpr float kMphPerMetrePerSecond = 2.23694f;
constexpr float kCoastingBrake = 3000;  // newton-metres while no throttle
constexpr float kOverLimitBrake = 2000;  // newton-metres past the speed limit
constexpr float kAirborneDownForce = 10000;  // newtons, per wheel run

void SetRearStiffness(WheelCollider& collider, float stiffness) {
  WheelFrictionCurve forward = collider.forwardFriction();
  forward.stiffness = stiffness;
  collider.SetForwardFriction(forward);
  WheelFrictionCurve sideways = collider.sidewaysFriction();
  sideways.stiffness = stiffness;
  collider.SetSidewaysFriction(sideways);
}

void SetSkidmarks(const WheelComponent& wheel, bool on) {
  if (wheel.SelfWheelSkidmarks) wheel.SelfWheelSkidmarks->SetEnabled(on);
}

}  // namespace

void BikeControl::FixedUpdate() {
  if (Wheels.size() != 2 || !SelfRigidbody) return;
  const float dt = Time::deltaTime();
  Rigidbody& body = *SelfRigidbody;
  Speed = body.velocity().magnitude() * kMphPerMetrePerSecond;
  CentreOfMass();
  WantedRPM = Acceleration * 5500 * 0.1f + WantedRPM * 0.9f;

  float rpmSum = 0;
  int driven = 0;
  for (int i = 0; i < 2; ++i) {
    WheelComponent& wheel = Wheels[size_t(i)];
    WheelCollider& collider = *wheel.Collider;
    collider.transform().SetUp(Vector3::up);
    if (wheel.Drive) {
      if (NeutralGear) {
        rpmSum += BikeSettings.IdleRPM * 2 * Acceleration;
      } else if (Braking && CurrentGear < 2) {
        rpmSum += Acceleration * BikeSettings.IdleRPM;
      } else {
        rpmSum += collider.rpm();
      }
      ++driven;
    }
    collider.SetEnabled(!Crashed);
    if (Collider* shell = wheel.Wheel->GetComponent<Collider>()) shell->SetEnabled(true);
    WheelBrakesAndGrip(wheel, i == 1);
    // A slip of 0 (a new bike) would make the rear tyre infinitely stiff; the next lerp lifts it.
    if (i == 1 && Slip > 0) SetRearStiffness(collider, BikeSettings.Stiffness / Slip);
    Nitro(dt);
    wheel.Rotation = Mathf::Repeat(wheel.Rotation + dt * collider.rpm() * 260 / 60, 360);
    wheel.Wheel->SetLocalRotation(Quaternion::Euler(wheel.Rotation, 0, 0));
    WheelGround(wheel, i, dt);
  }

  const float average = driven >= 2 ? rpmSum / float(driven) : rpmSum;
  const std::vector<float>& gears = BikeSettings.Gears;
  MotorRPM = MotorRPM * 0.95f + std::fabs(average * gears[size_t(CurrentGear)]) * 0.05f;
  if (MotorRPM > 5500) MotorRPM = 5200;
  const int last = int(EfficiencyTable.size()) - 1;
  const int entry = Mathf::Clamp(Mathf::RoundToInt(MotorRPM / EfficiencyTableStep), 0, last);
  DriveAndSteer(CurTorque * gears[size_t(CurrentGear)] * EfficiencyTable[size_t(entry)]);
}

void BikeControl::CentreOfMass() {
  Rigidbody& body = *SelfRigidbody;
  if (!Crashed && body.centerOfMass() != BikeSettings.ShiftCenter) {
    body.SetConstraints(body.constraints() | RigidbodyConstraints::FreezeRotationZ);
    body.SetCenterOfMass(BikeSettings.ShiftCenter);
  } else if (Crashed && body.centerOfMass() != Vector3::zero) {
    body.SetConstraints(RigidbodyConstraints::None);
    body.SetCenterOfMass(Vector3::zero);
  }
}

void BikeControl::WheelBrakesAndGrip(WheelComponent& wheel, bool rear) {
  WheelCollider& collider = *wheel.Collider;
  if (!Braking && Acceleration >= 0) {
    collider.SetBrakeTorque(Acceleration == 0 ? kCoastingBrake : 0);
    Slip = Mathf::Lerp(Slip, 1, 0.02f);
    WheelRotation = wheel.Rotation;
    return;
  }
  // With the throttle open only the rear wheel brakes: the power slide or the handbrake.
  if (Acceleration >= 0 && !rear) return;
  if (Braking && Speed >= 35) {
    Slip = Mathf::Lerp(Slip, BikeSettings.SlipBrake, Acceleration * 0.9f);
  } else {
    Slip = Mathf::Lerp(Slip, 1, Speed > 1 ? 0.002f : 0.02f);
  }
  WantedRPM = 0;
  collider.SetBrakeTorque(BikeSettings.BrakePower);
  wheel.Rotation = WheelRotation;
}

void BikeControl::Nitro(float dt) {
  ParticleSystem* left = BikeParticles.ShiftParticle1.get();
  ParticleSystem* right = BikeParticles.ShiftParticle2.get();
  AudioSource* nitro = BikeSounds.Nitro.get();
  if (UsingNitro) {
    PowerShift = Mathf::MoveTowards(PowerShift, 0, dt * 10);
    bike_sound::LerpVolume(nitro, 1, dt * 10);
    if (nitro && !nitro->isPlaying()) nitro->Play();
    CurTorque = BikeSettings.ShiftPower * 10;
    for (ParticleSystem* flame : {left, right})
      if (flame) flame->emissionRate = Mathf::MoveTowards(flame->emissionRate, 50, dt * 10);
  } else {
    UsingNitro = false;
    bike_sound::MoveVolume(nitro, 0, dt * 2);
    if (nitro && nitro->volume == 0) nitro->Stop();
    PowerShift = Mathf::MoveTowards(PowerShift, 100, dt * 60);
    CurTorque = BikeSettings.BikePower;
    if (left && left->emissionRate > 0) {
      for (ParticleSystem* flame : {left, right})
        if (flame) flame->emissionRate = Mathf::MoveTowards(flame->emissionRate, 0, dt * 10);
    }
  }
  if (BoostFOV* fov = BoostFOV::instance) fov->SetBoostedFOV(1 - PowerShift / 100);
}

void BikeControl::WheelGround(WheelComponent& wheel, int index, float dt) {
  Rigidbody& body = *SelfRigidbody;
  const Vector3 axle = wheel.Axle->localPosition();
  const float travel = BikeWheels.Setting.Distance;
  WheelHit hit;
  // During a wheelie the front contact is ignored, so its axle hangs fully extended.
  const bool contact = wheel.Collider->GetGroundHit(hit) && (index == 1 || Wheelie == 0);
  float height = wheel.StartPos.y - travel;
  if (contact) {
    if (BikeParticles.BrakeParticleTemplate) WheelEffect(wheel, index, hit, dt);
    const float gap = Vector3::Dot(wheel.Wheel->position() - hit.point, transform().up()) - wheel.Collider->radius();
    height = Mathf::Clamp(axle.y - gap, wheel.StartPos.y - travel, wheel.StartPos.y + travel);
    body.SetAngularDrag(Crashed ? 0 : 10);
    Grounded = true;
    SetSkidmarks(wheel, true);
  } else {
    Grounded = false;
    SetSkidmarks(wheel, false);
    if (ParticleSystem* effect = EffectOf(index)) effect->emissionEnabled = false;
    if (!Wheels[0].Collider->isGrounded() && !Wheels[1].Collider->isGrounded()) {
      body.SetCenterOfMass({0, 0.2f, 0});
      body.SetAngularDrag(1);
      body.AddForce({0, -kAirborneDownForce, 0});
    }
  }
  wheel.Axle->SetLocalPosition({axle.x, height, axle.z});
}

void BikeControl::DriveAndSteer(float drive) {
  const float maxSteer = BikeSettings.MaxSteerAngle;
  for (WheelComponent& wheel : Wheels) {
    WheelCollider& collider = *wheel.Collider;
    if (wheel.Drive) {
      const bool underLimit = (Speed < BikeSettings.LimitForwardSpeed && CurrentGear > 0) ||
                              (Speed < BikeSettings.LimitBackwardSpeed && CurrentGear == 0);
      if (std::fabs(collider.rpm()) > std::fabs(WantedRPM) || Braking || Acceleration == 0 || NeutralGear) {
        collider.SetMotorTorque(0);
      } else if (underLimit) {
        collider.SetMotorTorque(drive + 0.9f * collider.motorTorque());
      } else {
        collider.SetMotorTorque(0);
        collider.SetBrakeTorque(kOverLimitBrake);
      }
    }
    // Full lock up to MaxSteerAngle mph, then falling in proportion to speed.
    collider.SetSteerAngle(Steer * wheel.MaxSteer / Mathf::Clamp(Speed / maxSteer, 1.0f, maxSteer));
  }
}

}  // namespace vandrell
