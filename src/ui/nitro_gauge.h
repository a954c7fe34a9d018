#pragma once
// The in-game nitro gauge: a bar that shows how much of the bike's nitro reserve is left, and
// glows while the boost burns.

#include "platform/engine.h"

namespace vandrell {

class NitroGauge : public Component {
 public:
  Ref<GameObject> fillObject;  // the bar, as the layout names it
  Ref<UiWidget> fill;          // its widget: pivot on its left, its width the reserve
  float fullWidth = 200;  // UI units at a full reserve
  Color restColor{0.3f, 0.75f, 1.0f, 1.0f};
  Color burnColor{1.0f, 0.55f, 0.15f, 1.0f};

  // The reserve of the ridden bike, 0..1; 1 with no bike.
  static float Reserve();

  void Update() override;

  // Lets layouts carry "NitroGauge" components; idempotent.
  static void RegisterLayoutComponent();

 private:
  float clock_ = 0;  // seconds, for the glow's flicker
};

}  // namespace vandrell
