#include "economy/map_selection_manager.h"

#include <algorithm>

#include "economy/collectable_manager.h"
#include "economy/vehicle_manager.h"
#include "session/save_data_manager.h"

namespace vandrell {

namespace {

struct MapProgress {
  int jumps = 0, jumpsAvailable = 0;
  int pickups = 0, pickupsAvailable = 0;
};

MapProgress ProgressOf(int mapId) {
  MapProgress p;
  CollectableManager* c = CollectableManager::instance;
  if (!c) return p;
  p.jumps = c->GetTotalCollected(CollectableType::StuntJump, mapId);
  p.jumpsAvailable = c->GetTotalAvailable(CollectableType::StuntJump, mapId);
  p.pickups = c->GetTotalCollected(CollectableType::Badge, mapId) + c->GetTotalCollected(CollectableType::Donut, mapId);
  p.pickupsAvailable =
      c->GetTotalAvailable(CollectableType::Badge, mapId) + c->GetTotalAvailable(CollectableType::Donut, mapId);
  return p;
}

float Fraction(int part, int whole) {
  return whole > 0 ? Mathf::Clamp01(static_cast<float>(part) / static_cast<float>(whole)) : 0.0f;
}

void ShowProgress(const Ref<UiWidget>& bar, const Ref<UiLabel>& label, int part, int whole) {
  if (bar) {
    bar->rightAnchor.Set(bar->transform().parent(), Fraction(part, whole), bar->rightAnchor.absolute);
    bar->ResetAndUpdateAnchors();
  }
  if (label) label->SetText(IntText(part) + "/" + IntText(whole));
}

void ShowRequirement(const Ref<UiSprite>& sprite, bool met) {
  if (sprite) sprite->SetSpriteName(met ? "Checkbox_on" : "Checkbox_off");
}

// Catalogue bikes only: an older record may hold flags past the catalogue's end.
int BikesOwned() { return VehicleManager::Instance ? VehicleManager::Instance->GetTotalVehiclesOwned() : 0; }

}  // namespace

void MapSelectionManager::Awake() {
  ClaimFirstInstance(instance, this);
}

void MapSelectionManager::OnDestroy() {
  ReleaseInstance(instance, this);
}

void MapSelectionManager::UpdateMapSelection() {
  const MapProgress first = ProgressOf(0);
  ShowProgress(map0StuntJumpsBar, map0StuntJumpsValueLabel, first.jumps, first.jumpsAvailable);
  ShowProgress(map0CollectablesBar, map0CollectablesValueLabel, first.pickups, first.pickupsAvailable);
  const int bikes = BikesOwned();
  const bool bought = SaveDataManager::Instance && SaveDataManager::Instance->PlayerAnalytics.isMap2Owned;
  const bool jumpsMet = first.jumps >= kJumpsNeeded;
  const bool pickupsMet = first.pickups >= kPickupsNeeded;
  const bool bikesMet = bikes >= kBikesNeeded;
  isMap1Unlocked = bought || (bikesMet && pickupsMet && jumpsMet);
  if (map1LockOverlayObj) map1LockOverlayObj->SetActive(!isMap1Unlocked);
  for (const Ref<GameObject>& object : map1RequirementOnlyObjects)
    if (object) object->SetActive(!isMap1Unlocked);
  if (!isMap1Unlocked) {
    ShowRequirement(map1JumpRequirementSprite, jumpsMet);
    ShowRequirement(map1CollectablesRequirementSprite, pickupsMet);
    ShowRequirement(map1OwnBikesRequirementSprite, bikesMet);
    ShowProgress(map1JumpRequirementBar, map1JumpRequirementLabel, std::min(first.jumps, kJumpsNeeded), kJumpsNeeded);
    ShowProgress(map1CollectablesRequirementBar, map1CollectablesRequirementLabel,
                 std::min(first.pickups, kPickupsNeeded), kPickupsNeeded);
    ShowProgress(map1OwnBikesRequirementBar, map1OwnBikesRequirementLabel, std::min(bikes, kBikesNeeded), kBikesNeeded);
    return;
  }
  const MapProgress second = ProgressOf(1);
  ShowProgress(map1StuntJumpsBar, map1StuntJumpsValueLabel, second.jumps, second.jumpsAvailable);
  ShowProgress(map1CollectablesBar, map1CollectablesValueLabel, second.pickups, second.pickupsAvailable);
}

void DisplayMilesDriven::OnEnable() {
  const VehicleManager* vehicles = VehicleManager::Instance;
  if (!SelfLabel || !vehicles) return;
  SelfLabel->SetText(Catalogue::Format("[FFEE00][b]{0}[/b][-] total miles driven\n[sup][FFBB00]{1}[-] this session[/sup]",
                                       {FloatText(vehicles->TotalDriveDistance),
                                        FloatText(vehicles->TotalDriveDistanceSession)}));
}

}  // namespace vandrell
