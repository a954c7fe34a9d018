#pragma once
// The fuel tank, drained by the miles ridden; running dry pauses the game on the out-of-fuel
// screen, whose refuel button lets the player go on after a fixed time of real waiting.

#include <string>

#include "platform/engine.h"

namespace vandrell {

class FuelManager : public Component {
 public:
  static inline FuelManager* Instance = nullptr;

  float MaxFuel = 5;        // miles
  float RemainingFuel = 5;  // miles
  Ref<UiWidget> FuelbarForeground;
  Ref<GameObject> FuelContainer;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void DrainFuel(float DrainAmount);  // miles
  void SetFuel(float Value);          // miles
  void ResetFuel() { SetFuel(MaxFuel); }
  // Virtual so session tests can count the top-ups.
  virtual void SetMinFuel();
};

// The button of the out-of-fuel screen: counts the refuelling time down in real time, then
// lets the player ride on.
class RefuelingButton : public Component {
 public:
  static inline RefuelingButton* Instance = nullptr;

  Ref<UiLabel> FuelingLabel;
  Ref<UiSprite> FuelingSprite;
  Color LabelWaitColor{1, 1, 1, 1};
  Color LabelReadyColor{1, 0.85f, 0.1f, 1};
  float TotalReadyTime = 5;      // seconds
  float RemainingReadyTime = 5;  // seconds
  int CurWaitDots = 0;
  float TimeSinceLastLabelUpdate = 0;  // seconds
  Ref<UiWidget> RefuelMeter;

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void Update() override;

  void RefuelButtonClick();

  // "Refueling" with the dots, padded with spaces to a constant length.
  static std::string WaitingText(int dots);
};

// Hooks the fuel gauge of the in-game screen and the refuel button of the out-of-fuel screen up
// to the fuel manager.
void AttachFuelUi(Scene& scene);

}  // namespace vandrell
