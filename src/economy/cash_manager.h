#pragma once
// Cash comes with the cash-and-fuel subsystem; until then the instance and an empty AddCash.

#include "platform/engine.h"

namespace vandrell {

class CashManager : public Component {
 public:
  static inline CashManager* Instance = nullptr;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // Virtual so session tests can stand in the cash balance.
  virtual void AddCash(int /*amount*/, bool /*checkUnlockedBike*/) {}
};

}  // namespace vandrell
