#pragma once
// Fuel comes with the cash-and-fuel subsystem; until then the instance and an empty top-up.

#include "platform/engine.h"

namespace vandrell {

class FuelManager : public Component {
 public:
  static inline FuelManager* Instance = nullptr;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  virtual void SetMinFuel() {}
};

}  // namespace vandrell
