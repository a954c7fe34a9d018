#pragma once
// The cameras come with the camera subsystem; until then the instance, the modes and the calls
// the session makes, doing nothing.

#include <cstdint>

#include "platform/engine.h"

namespace vandrell {

class CameraManager : public Component {
 public:
  enum class CameraMode : int32_t { Menu = 0, Garage = 1, RiderSelect = 2, Ingame = 3 };

  static inline CameraManager* Instance = nullptr;

  int CameraAngle = 0;  // in-game angle 0..4

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // Virtual so session tests can follow the camera calls.
  virtual void SetCameraMode(CameraMode /*RequestedMode*/, bool /*forceJumpPos*/) {}
  virtual void SetCameraAngle(int /*AngleID*/, bool /*IsUserSet*/) {}
  virtual void SetFollowTarget(Transform* /*target*/) {}
  virtual void NextCameraAngle() {}
  virtual void SeamlessTeleport(Vector3 /*offset*/) {}
};

}  // namespace vandrell
