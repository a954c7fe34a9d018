#include "autopilot/shopper.h"

#include "economy/garage_ui.h"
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
  auto cheapEnough = [&](const std::optional<Item>& item) {
    return item && item->price <= cash &&
           (!bike || item->price <= (long long)(bike->price * kRiderShareOfBike));
  };
  if (cheapEnough(rider)) return rider;
  if (std::optional<Item> part = CheapestPart(); cheapEnough(part)) return part;
  return std::nullopt;
}

// The cheapest unlocked item of a category where the ridden bike still has what it came with.
std::optional<Shopper::Item> Shopper::CheapestPart() {
  VehicleManager* vehicles = VehicleManager::Instance;
  const BikeConfig* bike = vehicles ? vehicles->BikeAt(vehicles->activeBikeId) : nullptr;
  if (!bike) return std::nullopt;
  std::optional<Item> best;
  auto consider = [&](CustomisationCategory category, size_t count, int stock,
                      bool (VehicleManager::*unlocked)(int) const, const char* word) {
    if (vehicles->GetEquippedItemId(category) != stock) return;
    for (size_t id = 0; id < count; ++id) {
      if (int(id) == stock || !(vehicles->*unlocked)(int(id))) continue;
      const int price = vehicles->GetUpgradePrice(category, int(id));
      if (price <= 0 || (best && price >= best->price)) continue;
      best =
          Item{Kind::Part, int(id), price, std::string(word) + " " + std::to_string(id), category};
    }
  };
  consider(CustomisationCategory::Paint, vehicles->paintUpgrades.size(), bike->defaultPaintId,
           &VehicleManager::IsPaintUpgradeUnlocked, "paint");
  consider(CustomisationCategory::Wheels, vehicles->wheelUpgrades.size(), bike->defaultWheelId,
           &VehicleManager::IsWheelUpgradeUnlocked, "wheels");
  consider(CustomisationCategory::Underglow, vehicles->underglowUpgradeData.size(), 0,
           &VehicleManager::IsUnderglowUpgradeUnlocked, "underglow");
  return best;
}

Routine Shopper::BuyPart(PlayerButtons& buttons, Item item, Paying paying, Bought bought) {
  VehicleManager* vehicles = VehicleManager::Instance;
  // The bike select's workshop button, then the category's tab and the item, as tapped.
  GameObject* workshop = vehicles->bikeSelectUI.workshopButton.get();
  auto* entry = workshop ? workshop->GetComponent<WorkshopEntryHandler>() : nullptr;
  if (!entry) {
    bought(item, false);
    co_return;
  }
  entry->OnClick();
  co_await WaitFor(Screen::BikeCustomise);
  co_await NextFrame{};
  buttons.Press(item.category == CustomisationCategory::Paint ? Action::BikeCustomisePaintCategory
                : item.category == CustomisationCategory::Wheels
                    ? Action::BikeCustomiseWheelsCategory
                    : Action::BikeCustomiseLightsCategory);
  co_await NextFrame{};
  CustomiseItemHandler* tapped = nullptr;
  for (const Ref<CustomiseItemHandler>& handler : vehicles->activeUpgradeItems)
    if (handler && handler->itemId == item.id) tapped = handler.get();
  if (tapped) {
    tapped->OnClick();
    co_await NextFrame{};
    buttons.Press(Action::BikeCustomiseChooseSelected);
    co_await NextFrame{};
    if (PopupOpen()) {
      paying(item);
      buttons.Press(Action::PopupMessageYesButton);
    }
  }
  bought(item, vehicles->GetEquippedItemId(item.category) == item.id);
  co_await NextFrame{};
  // The workshop's continue opens the map choice.
  buttons.Press(Action::BikeCustomiseContinue);
}

Routine Shopper::Visit(PlayerButtons& buttons, Item item, int map, Paying paying, Bought bought) {
  GameManager* game = GameManager::Instance;
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!game || !vehicles) co_return;
  buttons.Press(Action::IngamePause);
  co_await NextFrame{};
  buttons.Press(Action::PauseGarage);
  co_await WaitFor(Screen::BikeSelect);
  co_await NextFrame{};
  // A rewarded advert for cash, when the garage has one to offer.
  if (RewardAdManager::Instance && RewardAdManager::Instance->IsRewardAdReady()) {
    buttons.Press(Action::IABRewardAd);
    for (int i = 0; i < 120; ++i) co_await NextFrame{};
    if (PopupOpen()) buttons.Press(Action::PopupMessageYesButton);
  }
  if (item.kind == Kind::Part) {
    co_await BuyPart(buttons, item, paying, bought);
    co_await RideMap(buttons, map);
    co_return;
  }
  if (item.kind == Kind::Bike) {
    co_await Unlock(buttons, item, Action::BikeSelectNext, Action::BikeSelectContinue, paying,
                    bought);
  } else {
    buttons.Press(Action::BikeSelectChangeRider);
    co_await WaitFor(Screen::RiderSelect);
    co_await Unlock(buttons, item, Action::RiderSelectNext, Action::RiderSelectContinue, paying,
                    bought);
    // Riding with the new rider: continue takes him and goes back to the bike select.
    buttons.Press(Action::RiderSelectContinue);
    co_await WaitFor(Screen::BikeSelect);
    co_await NextFrame{};
  }
  // Continue with an owned bike: the newly bought one, else the one ridden before.
  for (size_t i = 0;
       i < vehicles->bikes.size() && !vehicles->IsVehicleOwned(vehicles->activeBikeId); ++i) {
    buttons.Press(Action::BikeSelectNext);
    co_await NextFrame{};
  }
  buttons.Press(Action::BikeSelectContinue);
  co_await RideMap(buttons, map);
}

Routine Shopper::Unlock(PlayerButtons& buttons, Item item, Action next, Action unlock,
                        Paying paying, Bought bought) {
  VehicleManager* vehicles = VehicleManager::Instance;
  const bool bike = item.kind == Kind::Bike;
  auto selected = [&] { return bike ? vehicles->activeBikeId : vehicles->activeRiderId; };
  const size_t count = bike ? vehicles->bikes.size() : vehicles->riders.size();
  for (size_t i = 0; i < count && selected() != item.id; ++i) {
    buttons.Press(next);
    co_await NextFrame{};
  }
  buttons.Press(unlock);
  co_await NextFrame{};
  if (PopupOpen()) {
    paying(item);
    buttons.Press(Action::PopupMessageYesButton);
  }
  bought(item, bike ? vehicles->IsVehicleOwned(item.id) : vehicles->IsRiderOwned(item.id));
  co_await NextFrame{};
}

Routine Shopper::WaitFor(Screen screen) {
  for (int i = 0; i < kScreenWaitFrames && !Showing(screen); ++i) co_await NextFrame{};
}

// From the map choice into the city, as its button does.
Routine Shopper::RideMap(PlayerButtons& buttons, int map) {
  co_await WaitFor(Screen::LevelSelect);
  buttons.Press(map == 1 ? Action::MapSelectMap2 : Action::MapSelectMap1);
  GameManager* game = GameManager::Instance;
  for (int i = 0; i < kScreenWaitFrames * 4 && game && !game->IsLevelEntered(); ++i)
    co_await NextFrame{};
}

}  // namespace vandrell
