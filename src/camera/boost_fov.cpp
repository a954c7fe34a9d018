#include "camera/boost_fov.h"

namespace vandrell {

void BoostFOV::Awake() {
  if (!instance) instance = this;
  if (!cameraRef) cameraRef = GetComponent<Camera>();
  if (cameraRef) initialFov = cameraRef->fieldOfView();
}

void BoostFOV::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BoostFOV::SetBoostedFOV(float boostPercent) {
  if (Mathf::Approximately(boostPercent, lastBoostPercent)) return;
  if (cameraRef) cameraRef->SetFieldOfView(initialFov + boostFOVIncrease * boostPercent);
  lastBoostPercent = boostPercent;
}

}  // namespace vandrell
