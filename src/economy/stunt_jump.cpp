// The landing check of a stunt jump: the bike must come down and stay up for a while before the
// jump counts as collected.
#include <array>

#include "bike/bike_control.h"
#include "economy/collectable_manager.h"
#include "economy/vehicle_manager.h"
#include "session/game_manager.h"
#include "ui/ingame_message_manager.h"

namespace vandrell {
namespace {

constexpr float kLandingHoldTime = 3;  // seconds of play after touching down

bool Crashed() { return GameManager::Instance && GameManager::Instance->isCrashed; }

const std::array<const char*, 7> kFailWords = {N_("OUCH"), N_("DANG"), N_("OH NO"), N_("WAH"),
                                                  N_("DRAT"), N_("UNLUCKY"), N_("ALMOST MADE IT")};

}  // namespace

void VehicleManager::DoValidateJump(int collectableId) {
  if (isJumpValidationActive) return;
  isJumpValidationActive = true;
  StartRoutine(ValidateJump(collectableId));
}

Routine VehicleManager::ValidateJump(int collectableId) {
  bool valid = false;
  while (true) {
    if (Crashed()) break;
    BikeControl* bike = activeBikeControl.get();
    // The ridden bike went away with the level; nothing is paid and the next jump may be checked.
    if (!bike) {
      isJumpValidationActive = false;
      co_return;
    }
    if (bike->Grounded) {
      co_await WaitForSeconds{kLandingHoldTime};
      if (!activeBikeControl) {
        isJumpValidationActive = false;
        co_return;
      }
      valid = !Crashed();
      break;
    }
    co_await NextFrame{};
  }
  if (valid) {
    if (CollectableManager* collectables = CollectableManager::instance)
      collectables->OnCollectableCollected(collectableId);
  } else if (IngameMessageManager* messages = IngameMessageManager::Instance) {
    const char* word = kFailWords[static_cast<size_t>(Random::Range(0, static_cast<int>(kFailWords.size())))];
    messages->ShowMessage(
        Catalogue::Format("{0}!\n[sup][FFFFFFAA]JUMP FAILED, TRY AGAIN![-][/sup]", {std::string(Catalogue::Translate(word))}),
        5, 1, false);
  }
  isJumpValidationActive = false;
}

}  // namespace vandrell
