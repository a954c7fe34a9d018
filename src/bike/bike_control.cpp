#include "bike/bike_control.h"

#include <cmath>

#include "bike/bike_sound_mix.h"
#include "input/input_manager.h"

namespace vandrell {
namespace {

void PlayIfSet(const Ref<AudioSource>& source) {
  if (source) source->Play();
}

// The extremum value stays the wheel's own.
WheelFrictionCurve Curve(WheelFrictionCurve curve, float extremumSlip, float asymptoteSlip, float asymptoteValue,
                         float stiffness) {
  curve.extremumSlip = extremumSlip;
  curve.asymptoteSlip = asymptoteSlip;
  curve.asymptoteValue = asymptoteValue;
  curve.stiffness = stiffness;
  return curve;
}

bool InRange(float value, float low, float high) { return value >= low && value <= high; }

}  // namespace

void BikeControl::Awake() {
  NeutralGear = !BikeSettings.AutomaticGear;
  SelfRigidbody = GetComponent<Rigidbody>();
  if (BikeSettings.BikeSteer) SteerRotation = BikeSettings.BikeSteer->localRotation();
  const ConnectWheel& parts = BikeWheels.Wheels;
  if (!parts.WheelFront || !parts.AxleFront || !parts.WheelBack || !parts.AxleBack) {
    Log::Error("Bike " + gameObject().name() + " has no wheel or axle transforms!");
    return;
  }
  Wheels.clear();
  Wheels.push_back(SetWheelComponent(*parts.WheelFront, *parts.AxleFront, false, BikeSettings.MaxSteerAngle, 0));
  Wheels.push_back(SetWheelComponent(*parts.WheelBack, *parts.AxleBack, true, 0, 0));
  for (WheelComponent& wheel : Wheels) SetupWheel(wheel);
}

WheelComponent BikeControl::SetWheelComponent(Transform& Wheel, Transform& Axle, bool Drive, float MaxSteer,
                                              float /*PosY*/) {
  GameObject& holder = gameObject().scene().CreateObject(Wheel.gameObject().name() + "_Physics", &transform());
  holder.transform().SetPositionAndRotation(Wheel.position(), transform().rotation());
  WheelComponent wheel;
  wheel.Wheel = Wheel;
  wheel.Axle = Axle;
  wheel.Drive = Drive;
  wheel.Collider = holder.AddComponent<WheelCollider>();
  if (Drive) wheel.SelfWheelSkidmarks = holder.AddComponent<WheelSkidmarks>();
  wheel.MaxSteer = MaxSteer;
  wheel.PosY = holder.transform().localPosition().y;
  wheel.StartPos = Axle.localPosition();
  return wheel;
}

void BikeControl::SetupWheel(WheelComponent& wheel) {
  Transform& holder = wheel.Collider->transform();
  const Vector3 local = holder.localPosition();
  holder.SetLocalPosition({0, local.y, local.z});
  const WheelSetting& setting = BikeWheels.Setting;
  WheelCollider& collider = *wheel.Collider;
  collider.SetSuspensionDistance(setting.Distance);
  collider.SetForceAppPointDistance(setting.Distance);
  collider.SetSuspensionSpring({BikeSettings.Springs, BikeSettings.Dampers, 0});
  collider.SetRadius(setting.Radius);
  collider.SetMass(setting.Weight);
  const float stiffness = BikeSettings.Stiffness;
  collider.SetForwardFriction(Curve(collider.forwardFriction(), 0.4f, 0.8f, 0.5f, stiffness));
  collider.SetSidewaysFriction(Curve(collider.sidewaysFriction(), 0.2f, 0.5f, 0.75f, stiffness));
}

void BikeControl::ShiftUp() {
  if (Time::timeSinceLevelLoad() < ShiftDelay || CurrentGear >= int(BikeSettings.Gears.size()) - 1) return;
  PlayIfSet(BikeSounds.SwitchGear);
  ++CurrentGear;
  ShiftDelay = Time::timeSinceLevelLoad() + 1.0f;
  ShiftTime = 1;
}

void BikeControl::ShiftDown() {
  if (Time::timeSinceLevelLoad() < ShiftDelay || (CurrentGear <= 0 && !NeutralGear)) return;
  PlayIfSet(BikeSounds.SwitchGear);
  --CurrentGear;
  ShiftTime = 2;
  ShiftDelay = Time::timeSinceLevelLoad() + 0.1f;
}

void BikeControl::StopMoving() {
  if (!SelfRigidbody) return;
  SelfRigidbody->SetVelocity(Vector3::zero);
  SelfRigidbody->SetAngularVelocity(Vector3::zero);
  SelfRigidbody->SetDrag(0);
}

void BikeControl::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->layer() == Layers::NameToLayer("Player")) return;
  PlayIfSet(BikeSounds.LowCrash);
}

BikeControl::Inputs BikeControl::ReadInputs() {
  Inputs input;
  InputManager* manager = InputManager::Instance;
  if (!manager) return input;
  input.throttle = manager->GetAcceleration(MovementType::Both);
  // The on-screen boost button, or the nitro key and pad button, which nothing else reads.
  input.boost = Mathf::Max(manager->GetAxis("Vertical_BoostInput"), manager->GetNitro());
  input.handbrake = manager->GetHandbrake();
  input.turn = manager->GetHorizontalTurn(MovementType::Both);
  input.wheelie = manager->GetWheelie();
  return input;
}

void BikeControl::Update() {
  if (Wheels.size() != 2) return;
  const float dt = Time::deltaTime();
  const float maxSteer = BikeSettings.MaxSteerAngle;
  Steer2 = Mathf::LerpAngle(Steer2, -Steer * maxSteer, dt * 10);
  MotorRotation = Mathf::LerpAngle(MotorRotation, Steer2 * BikeSettings.MaxTurn * Mathf::Clamp01(Speed / 100), dt * 5);
  if (Transform* bar = BikeSettings.BikeSteer.get())
    bar->SetLocalRotation(SteerRotation * Quaternion::Euler(0, Wheels[0].Collider->steerAngle(), 0));

  UsingNitro = false;
  Braking = false;
  Inputs input = ReadInputs();
  if (Crashed) {
    if (Transform* body = BikeSettings.MainBody.get()) body->SetLocalRotation(Quaternion::identity);
    Wheelie = 0;
    BikeTiltControl = 0;
    Steer = 0;
  } else {
    RideFrame(input, dt);
  }
  if (BikeSettings.AutomaticGear) AutomaticGearbox();
  ReverseHandling();
  const float idle = BikeSettings.IdleRPM;
  Pitch = Mathf::Clamp((MotorRPM - idle) / (BikeSettings.ShiftUpRPM - idle) + 1.2f, 1.0f, 10.0f);
  ShiftTime = Mathf::MoveTowards(ShiftTime, 0, dt);
  EngineSound(dt);
}

void BikeControl::RideFrame(Inputs& input, float dt) {
  UsingNitro = input.boost > 0;
  if (input.boost > 0) input.throttle = 1;
  Transform& self = transform();
  const float roll = FixDegrees(self.localEulerAngles().z);
  DeltaRotation1 = Quaternion::Euler(0, 0, (MotorRotation - roll) * dt);
  const bool onGround = Grounded || BikeTouchingGround;
  if (onGround) {
    self.SetLocalRotation(self.localRotation() * DeltaRotation1);
    TimeOffGround = 0;
  } else {
    TimeOffGround += dt;
  }
  ActiveBikeTiltControl = Mathf::MoveTowards(ActiveBikeTiltControl, BikeTiltControl, dt * 5);
  if (onGround) {
    self.SetLocalRotation(self.localRotation() * Quaternion::Euler(0, 0, -dt * roll));
  } else {
    self.SetLocalRotation(self.localRotation() * Quaternion::Euler(-ActiveBikeTiltControl, 0, 0));
  }
  if (Transform* body = BikeSettings.MainBody.get()) body->SetLocalRotation(Quaternion::Euler(-Wheelie, 0, 0));
  Steer = Mathf::MoveTowards(Steer, input.turn, dt * 100);

  // Braking into a turn at speed is a rear-wheel power slide: the throttle stays open.
  if (input.throttle < 0 && input.turn != 0 && Speed >= 35) {
    Acceleration = 1;
    Braking = input.handbrake > 0 || input.throttle == -1;
  } else {
    Acceleration = input.throttle;
    Braking = input.handbrake > 0;
  }
  UpdateWheelie(input.wheelie, dt);
  CheckOverturned();
}

void BikeControl::UpdateWheelie(float w, float dt) {
  const bool onGround = Grounded || BikeTouchingGround;
  const float rate = BikeSettings.SpeedWheelie;
  if (w != 0 && onGround && Speed >= 10) {
    Wheelie = Mathf::Clamp(Wheelie + w * rate * dt * (Speed / 50), 0.0f, BikeSettings.MaxWheelie);
  } else if (w != 0 && Wheelie != 0) {
    Wheelie = Mathf::MoveTowards(Wheelie, 0, rate * 2 * dt * 1.3f);
    BikeTiltControl = ActiveBikeTiltControl = 0;
  } else if (w != 0) {
    BikeTiltControl = w * Mathf::Clamp(TimeOffGround * 50, 0.0f, 300.0f) * dt;
  } else if (onGround) {
    Wheelie = Mathf::MoveTowards(Wheelie, 0, rate * dt);
    BikeTiltControl = ActiveBikeTiltControl = 0;
  }
}

void BikeControl::CheckOverturned() {
  if (!Grounded) return;
  const Vector3 euler = transform().localEulerAngles();
  if (InRange(std::fabs(euler.x), 80, 90) || InRange(std::fabs(euler.z), 90, 275)) {
    if (bikeAnimation) bikeAnimation->DoCrash();
  }
}

void BikeControl::AutomaticGearbox() {
  if (CurrentGear == 0 && Acceleration > 0) {
    if (Speed < 5) ShiftUp();
  } else if (CurrentGear == 1 && Acceleration < 0) {
    if (Speed < 1) ShiftDown();
  } else if (MotorRPM > BikeSettings.ShiftUpRPM && Acceleration > 0 && Speed > 10 && !Braking) {
    ShiftUp();
  } else if (CurrentGear >= 2 && MotorRPM < BikeSettings.ShiftDownRPM) {
    ShiftDown();
  }
}

void BikeControl::ReverseHandling() {
  if (Speed < 1) Backwards = true;
  if (CurrentGear == 0 && Backwards) {
    if (Speed < -10 * BikeSettings.Gears[0]) Acceleration = -Acceleration;
  } else {
    Backwards = false;
  }
}

void BikeControl::EngineSound(float dt) {
  using bike_sound::LerpVolume;
  AudioSource* idle = BikeSounds.IdleEngine.get();
  AudioSource* low = BikeSounds.LowEngine.get();
  AudioSource* high = BikeSounds.HighEngine.get();
  if (Pitch == 1 || CurrentGear == 0) {
    LerpVolume(idle, 1, dt * 5);
    LerpVolume(low, 0.5f, dt * 5);
    LerpVolume(high, 0, dt * 5);
    return;
  }
  LerpVolume(idle, 1.8f - Pitch, dt * 5);
  // Rising revs or throttle use the high layer; falling revs and the shift phase the low one.
  const bool rising = (Pitch > PitchDelay || Acceleration > 0) && ShiftTime == 0;
  LerpVolume(low, rising ? 0 : 1, dt * 10);
  LerpVolume(high, rising ? 1 : 0, dt * 10);
  if (high) high->pitch = Pitch;
  if (low) low->pitch = Pitch;
  PitchDelay = Pitch;
}

}  // namespace vandrell
