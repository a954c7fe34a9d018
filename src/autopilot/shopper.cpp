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
  for (int i = 0; i < kScreenWaitFrames && !Showing(Screen::BikeCustomise); ++i)
    co_await NextFrame{};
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
  for (int i = 0; i < kScreenWaitFrames && !Showing(Screen::BikeSelect); ++i) co_await NextFrame{};
  co_await NextFrame{};
  // A rewarded advert for cash, when the garage has one to offer.
  if (RewardAdManager::Instance && RewardAdManager::Instance->IsRewardAdReady()) {
    buttons.Press(Action::IABRewardAd);
    for (int i = 0; i < 120; ++i) co_await NextFrame{};
    if (PopupOpen()) buttons.Press(Action::PopupMessageYesButton);
  }
  if (item.kind == Kind::Part) {
    co_await BuyPart(buttons, item, paying, bought);
    for (int i = 0; i < kScreenWaitFrames && !Showing(Screen::LevelSelect); ++i)
      co_await NextFrame{};
    buttons.Press(map == 1 ? Action::MapSelectMap2 : Action::MapSelectMap1);
    for (int i = 0; i < kScreenWaitFrames * 4 && !game->IsLevelEntered(); ++i) co_await NextFrame{};
    co_return;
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
