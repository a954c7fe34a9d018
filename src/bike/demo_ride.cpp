#include "bike/demo_ride.h"

#include <cstdio>
#include <string>

#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "economy/vehicle_manager.h"
#include "input/input_manager.h"
#include "session/game_manager.h"

namespace vandrell {
namespace {

void Report(const BikeControl& bike, const Vector3& start) {
  char line[160];
  std::snprintf(line, sizeof line, "Demo ride: %.0f mph in gear %d, %.0f m from the spawn point%s", bike.Speed,
                bike.CurrentGear, Vector3::Distance(bike.transform().position(), start),
                bike.Grounded ? "" : " (airborne)");
  Log::Info(line);
}

// The on-screen pedals' axis: +1 throttle, -1 brake.
void Pedal(float value) {
  if (auto* input = InputManager::Instance) input->SetAxis("Vertical_TouchInput", value);
}

}  // namespace

Routine DemoRide::Ride() {
  GameManager* game = GameManager::Instance;
  if (!game || !InputManager::Instance) co_return;
  // After the game's own start, which opens the garage.
  while (!game->started()) co_await NextFrame{};
  co_await NextFrame{};
  // As a player would: past the consent screen into the garage, then into the first city.
  if (AdManager* ads = AdManager::instance; ads && !ads->isGrantedPersonalisation) game->ContinuePastAdPersonalisation();
  co_await NextFrame{};
  game->SetMap(0);
  game->EnterGame();
  while (!VehicleManager::Instance || !VehicleManager::Instance->GetActiveVehicle()) co_await NextFrame{};
  Ref<BikeControl> bike = VehicleManager::Instance->GetActiveVehicle()->BikeControl;
  co_await WaitForSecondsRealtime{0.5f};
  if (!bike) co_return;
  const Vector3 start = bike->transform().position();
  for (float t = 0; t < rideSeconds && bike; t += 0.5f) {
    Pedal(bike->Speed < cruiseSpeed ? 1 : 0);
    Report(*bike, start);
    co_await WaitForSecondsRealtime{0.5f};
  }
  Pedal(-1);
  while (bike && bike->Speed > 1) {
    co_await WaitForSecondsRealtime{0.5f};
    if (bike) Report(*bike, start);
  }
  Pedal(0);
}

void StartDemoRide(Engine& engine) { engine.scene().CreateObject("DemoRide").AddComponent<DemoRide>(); }

}  // namespace vandrell
