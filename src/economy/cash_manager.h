#pragma once
// Adds and spends the player's cash (the balance lives in the progress record), keeps the cash
// labels current, pays the play-time reward and announces the next bike the player can afford.

#include <string>

#include "platform/engine.h"

namespace vandrell {

class BikeConfig;

class CashManager : public Component {
 public:
  static inline CashManager* Instance = nullptr;

  Ref<BikeConfig> lastLocked;         // the cheapest-numbered bike not owned; none when all are
  float rewardTimeInSeconds = 600;    // seconds of riding per play-time reward
  float playTime = 0;                 // seconds
  float nextTimeTreshold = 0;         // seconds of play time at which the next reward is paid

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Virtual so session tests can stand in the cash balance. Negative amounts spend.
  virtual void AddCash(int amount, bool checkUnlockedBike);
  // Rounds to the nearest whole cash, halves to even.
  void AddCash(double amount, bool checkUnlockedBike);
  bool PurchaseWithCash(float price);
  void UpdateCashDisplay();
  void AlertBikeUnlockable();
  void FindLastLocked();
  void SavePlayTime();
  void ResetTimePlayed();
  void DebugAdd10000() { AddCash(10000, false); }

  // The in-game message of a play-time reward after this many seconds played.
  static std::string PlayTimeMessage(float totalPlayTime);
};

}  // namespace vandrell
