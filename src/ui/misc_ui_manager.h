#pragma once
// The counters of the menu top bar and the in-game overlay (cash, badges, donuts, stunt jumps)
// and the in-game siren switch.

#include <string>

#include "economy/collectable_data.h"
#include "platform/engine.h"

namespace vandrell {

class CollectableManager;

class MiscUIManager : public Component {
 public:
  static inline MiscUIManager* instance = nullptr;

  Ref<UiLabel> menuTopBarJumpsLabel, menuTopBarStarsLabel, menuTopBarTrophiesLabel, menuTopBarCreditsLabel;
  Ref<UiLabel> ingameJumpsLabel, ingameStarsLabel, ingameTrophiesLabel, ingameCreditsLabel;
  Ref<UiSprite> ingameSirenButtonForeground;
  Ref<CollectableManager> cm;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void UpdateAllLabels();
  void UpdateCreditsLabels();
  void UpdateStarsLabels();
  void UpdateTrophiesLabels();
  void UpdateJumpsLabels();
  void UpdateIngameSirenButton();
  void GetCollectableStrings(CollectableType type, std::string& menuString, std::string& ingameString);
  void GetCollectableStrings(CollectableType type, std::string& menuString);

 private:
  void UpdateCollectableLabels(CollectableType type, const Ref<UiLabel>& menuLabel, const Ref<UiLabel>& ingameLabel);
};

}  // namespace vandrell
