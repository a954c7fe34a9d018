#include "autopilot/shopper.h"

#include "economy/reward_ad_manager.h"
#include "economy/vehicle_manager.h"
#include "session/game_manager.h"
#include "ui/message_popup_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using Action = PlayerButtons::Action;
using Screen = ScreenManager::ScreenType;
constexpr int kScreenWaitFrames = 600;

bool Showing(Screen screen) {
  return ScreenManager::instance && ScreenManager::instance->IsScreenTopmostActive(screen);
}

bool PopupOpen() {
  return MessagePopupManager::instance && MessagePopupManager::instance->isOpen();
}

}  // namespace

std::optional<Shopper::Item> Shopper::Next(long long cash) {
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!vehicles) return std::nullopt;
  std::optional<Item> bike, rider;
  for (size_t id = 0; id < vehicles->bikes.size(); ++id) {
    const BikeConfig* config = vehicles->BikeAt(int(id));
    if (!config || vehicles->IsVehicleOwned(int(id))) continue;
    if (!bike || config->bikePrice < bike->price)
      bike = Item{Kind::Bike, int(id), (long long)config->bikePrice, config->bikeName};
  }
  for (size_t id = 0; id < vehicles->riders.size(); ++id) {
    const RiderConfig* config = vehicles->RiderAt(int(id));
    if (!config || vehicles->IsRiderOwned(int(id))) continue;
    if (!rider || config->riderPrice < rider->price)
      rider = Item{Kind::Rider, int(id), (long long)config->riderPrice, config->riderName};
  }
  if (bike && bike->price <= cash) return bike;
  if (rider && rider->price <= cash &&
      (!bike || rider->price <= (long long)(bike->price * kRiderShareOfBike)))
    return rider;
  return std::nullopt;
}

Routine Shopper::Visit(PlayerButtons& buttons, Item item, int map, Paying paying, Bought bought) {
  GameManager* game = GameManager::Instance;
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!game || !vehicles) co_return;
  buttons.Press(Action::IngamePause);
  co_await NextFrame{};
  buttons.Press(Action::PauseGarage);
  for (int i = 0; i < kScreenWaitFrames && !Showing(Screen::BikeSelect); ++i) co_await NextFrame{};
  co_await NextFrame{};
  // A rewarded advert for cash, when the garage has one to offer.
  if (RewardAdManager::Instance && RewardAdManager::Instance->IsRewardAdReady()) {
    buttons.Press(Action::IABRewardAd);
    for (int i = 0; i < 120; ++i) co_await NextFrame{};
    if (PopupOpen()) buttons.Press(Action::PopupMessageYesButton);
  }
  if (item.kind == Kind::Bike) {
    for (size_t i = 0; i < vehicles->bikes.size() && vehicles->activeBikeId != item.id; ++i) {
      buttons.Press(Action::BikeSelectNext);
      co_await NextFrame{};
    }
    buttons.Press(Action::BikeSelectContinue);
    co_await NextFrame{};
    if (PopupOpen()) {
      paying(item);
      buttons.Press(Action::PopupMessageYesButton);
    }
    bought(item, vehicles->IsVehicleOwned(item.id));
    co_await NextFrame{};
  } else {
    buttons.Press(Action::BikeSelectChangeRider);
    for (int i = 0; i < kScreenWaitFrames && !Showing(Screen::RiderSelect); ++i)
      co_await NextFrame{};
    for (size_t i = 0; i < vehicles->riders.size() && vehicles->activeRiderId != item.id; ++i) {
      buttons.Press(Action::RiderSelectNext);
      co_await NextFrame{};
    }
    buttons.Press(Action::RiderSelectContinue);
    co_await NextFrame{};
    if (PopupOpen()) {
      paying(item);
      buttons.Press(Action::PopupMessageYesButton);
    }
    bought(item, vehicles->IsRiderOwned(item.id));
    co_await NextFrame{};
    // Riding with the new rider: continue takes him and goes back to the bike select.
    buttons.Press(Action::RiderSelectContinue);
    for (int i = 0; i < kScreenWaitFrames && !Showing(Screen::BikeSelect); ++i)
      co_await NextFrame{};
    co_await NextFrame{};
  }
  // Continue with an owned bike: the newly bought one, else the one ridden before.
  if (!vehicles->IsVehicleOwned(vehicles->activeBikeId)) {
    for (size_t i = 0;
         i < vehicles->bikes.size() && !vehicles->IsVehicleOwned(vehicles->activeBikeId); ++i) {
      buttons.Press(Action::BikeSelectNext);
      co_await NextFrame{};
    }
  }
  buttons.Press(Action::BikeSelectContinue);
  for (int i = 0; i < kScreenWaitFrames && !Showing(Screen::LevelSelect); ++i) co_await NextFrame{};
  buttons.Press(map == 1 ? Action::MapSelectMap2 : Action::MapSelectMap1);
  for (int i = 0; i < kScreenWaitFrames * 4 && !game->IsLevelEntered(); ++i) co_await NextFrame{};
}

}  // namespace vandrell
