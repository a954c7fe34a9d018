#pragma once
// The map-select screen: collecting progress of the first two maps and whether the second map
// is open, by collecting and bikes owned or by buying it.

#include <vector>

#include "platform/engine.h"

namespace vandrell {

class MapSelectionManager : public Component {
 public:
  static inline MapSelectionManager* instance = nullptr;
  // What the first city asks before the second opens without paying.
  static constexpr int kJumpsNeeded = 15;
  static constexpr int kPickupsNeeded = 30;  // badges and donuts together
  static constexpr int kBikesNeeded = 3;

  Ref<UiWidget> map0StuntJumpsBar;
  Ref<UiLabel> map0StuntJumpsValueLabel;
  Ref<UiWidget> map0CollectablesBar;
  Ref<UiLabel> map0CollectablesValueLabel;
  Ref<GameObject> map1LockOverlayObj;
  Ref<UiSprite> map1JumpRequirementSprite;
  Ref<UiSprite> map1CollectablesRequirementSprite;
  Ref<UiSprite> map1OwnBikesRequirementSprite;
  Ref<UiWidget> map1StuntJumpsBar;
  Ref<UiLabel> map1StuntJumpsValueLabel;
  Ref<UiWidget> map1CollectablesBar;
  Ref<UiLabel> map1CollectablesValueLabel;
  bool isMap1Unlocked = false;
  // Beside the ticks, the locked card shows how far each requirement is: first-map jumps and
  // pickups and bikes owned against what the unlock needs. Optional.
  Ref<UiWidget> map1JumpRequirementBar;
  Ref<UiLabel> map1JumpRequirementLabel;
  Ref<UiWidget> map1CollectablesRequirementBar;
  Ref<UiLabel> map1CollectablesRequirementLabel;
  Ref<UiWidget> map1OwnBikesRequirementBar;
  Ref<UiLabel> map1OwnBikesRequirementLabel;
  // Shown only while the second map is locked (the bikes row, the ticks).
  std::vector<Ref<GameObject>> map1RequirementOnlyObjects;

  void Awake() override;
  void OnDestroy() override;

  bool IsMap1Unlocked() const { return isMap1Unlocked; }
  // Virtual so session tests can watch the refresh.
  virtual void UpdateMapSelection();
};

// Shows the miles ridden, in total and in this session.
class DisplayMilesDriven : public Component {
 public:
  Ref<UiLabel> SelfLabel;

  void Awake() override { SelfLabel = gameObject().GetComponent<UiLabel>(); }
  void OnEnable() override;
};

}  // namespace vandrell
