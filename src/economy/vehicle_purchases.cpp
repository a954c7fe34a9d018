// Ownership of bikes and riders, the continue paths of bike and rider select with their unlock
// question, and the announcement of a newly affordable bike.
#include <cmath>

#include "economy/cash_manager.h"
#include "economy/garage_record.h"
#include "economy/map_selection_manager.h"
#include "economy/vehicle_manager.h"
#include "session/game_manager.h"
#include "ui/ingame_message_manager.h"
#include "ui/message_popup_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {

using garage::Entry;
using garage::Record;
using garage::SaveRecord;
using garage::SetEntry;

void garage::ShowShortfall(const std::string& text) {
  if (MessagePopupManager* popups = MessagePopupManager::instance) popups->ShowMessage("NOT ENOUGH CASH!", text);
}

namespace {

void Spend(float price) {
  if (CashManager* cash = CashManager::Instance) cash->AddCash(-static_cast<double>(price), false);
}

std::string PriceText(float price) { return ThousandsText(Mathf::RoundToInt(price)); }

// Too little cash tells the player by how much; prices and cash compare as floats.
bool CanAfford(float price, const std::string& what) {
  const float cash = static_cast<float>(garage::PlayerCash());
  if (price <= cash) return true;
  garage::ShowShortfall("NEED AN EXTRA " + PriceText(price - cash) + " CASH TO UNLOCK " + what);
  return false;
}

void AskToUnlock(const std::string& title, const std::string& name, float price, CallbackFunction yes,
                 CallbackFunction no) {
  if (MessagePopupManager* popups = MessagePopupManager::instance)
    popups->ShowMessage(title, Catalogue::Format("UNLOCK {0} NOW FOR :credit: {1}?", {name, PriceText(price)}),
                        std::move(yes), std::move(no), "UNLOCK IT", "NO THANKS");
}

void StoreLastUsedRider(int riderId) {
  if (AnalyticsStore* record = Record()) record->LastUsedRiderId = riderId;
  SaveRecord();
}

}  // namespace

bool VehicleManager::IsVehicleOwned(int id) const {
  const AnalyticsStore* record = Record();
  return record && Entry(record->vehicleOwnership, id, false);
}

bool VehicleManager::IsRiderOwned(int id) const {
  const AnalyticsStore* record = Record();
  return record && Entry(record->riderOwnership, id, false);
}

void VehicleManager::UnlockVehicle(int id) {
  if (AnalyticsStore* record = Record()) SetEntry(record->vehicleOwnership, id, true);
  SaveRecord();
}

void VehicleManager::UnlockRider(int id) {
  if (AnalyticsStore* record = Record()) SetEntry(record->riderOwnership, id, true);
  SaveRecord();
}

int VehicleManager::GetTotalVehiclesOwned() const {
  int owned = 0;
  for (int id = 0; id < static_cast<int>(bikes.size()); ++id) owned += IsVehicleOwned(id) ? 1 : 0;
  return owned;
}

void VehicleManager::ContinueSelectedBike() {
  const BikeConfig* bike = BikeAt(activeBikeId);
  if (!bike) return;
  if (IsVehicleOwned(activeBikeId)) {
    if (AnalyticsStore* record = Record(); record && record->LastUsedVehicleId != activeBikeId) {
      record->LastUsedVehicleId = activeBikeId;
      SaveRecord();
    }
    if (MapSelectionManager* maps = MapSelectionManager::instance) maps->UpdateMapSelection();
    if (ScreenManager* screens = ScreenManager::instance) screens->SetScreen(ScreenManager::ScreenType::LevelSelect, true, true);
    return;
  }
  if (!CanAfford(bike->bikePrice, "THE " + bike->bikeName)) return;
  AskToUnlock("UNLOCK THIS BIKE?", bike->bikeName, bike->bikePrice, [this] { ConfirmPurchaseSelectedBike(); },
              [this] { DeclinePurchaseSelectedBike(); });
}

void VehicleManager::ConfirmPurchaseSelectedBike() {
  const BikeConfig* bike = BikeAt(activeBikeId);
  // Cash may have changed while the question was up; a purchase never leaves it negative.
  if (!bike || IsVehicleOwned(activeBikeId) || !CanAfford(bike->bikePrice, "THE " + bike->bikeName)) return;
  Spend(bike->bikePrice);
  UnlockVehicle(activeBikeId);
  LoadSelectedVehicle();
}

void VehicleManager::ContinueSelectedRider() {
  const RiderConfig* rider = RiderAt(activeRiderId);
  if (!rider) return;
  if (IsRiderOwned(activeRiderId)) {
    StoreLastUsedRider(activeRiderId);
    if (GameManager* game = GameManager::Instance) game->GoGarage();
    return;
  }
  if (!CanAfford(rider->riderPrice, rider->riderName)) return;
  AskToUnlock("UNLOCK THIS RIDER?", rider->riderName, rider->riderPrice, [this] { ConfirmPurchaseSelectedRider(); },
              [this] { DeclinePurchaseSelectedRider(); });
}

void VehicleManager::ConfirmPurchaseSelectedRider() {
  const RiderConfig* rider = RiderAt(activeRiderId);
  if (!rider || IsRiderOwned(activeRiderId) || !CanAfford(rider->riderPrice, rider->riderName)) return;
  Spend(rider->riderPrice);
  UnlockRider(activeRiderId);
  StoreLastUsedRider(activeRiderId);
  LoadSelectedRider();
}

bool VehicleManager::HasPlayerBeenNotifiedVehicleAvailable(int id) const {
  const AnalyticsStore* record = Record();
  return record && Entry(record->vehicleAlertedAsUnlockable, id, false);
}

void VehicleManager::NotifyPlayerVehicleAvailable(int id) {
  const BikeConfig* bike = BikeAt(id);
  IngameMessageManager* messages = IngameMessageManager::Instance;
  // The record keeps the announcement to once, so it is marked only when it was really shown.
  if (!bike || !messages) return;
  messages->ShowMessage(
      Catalogue::Format("YOU'VE EARNED ENOUGH CASH FOR A NEW BIKE!\n[sup][FFFFFFAA]YOU CAN NOW UNLOCK THE {0}![-][/sup]",
                        {bike->bikeName}),
      5, 1, false);
  if (GameManager* game = GameManager::Instance) game->SetIngameBikeSelectFlashState(true);
  if (AnalyticsStore* record = Record()) SetEntry(record->vehicleAlertedAsUnlockable, id, true);
  SaveRecord();
}

}  // namespace vandrell
