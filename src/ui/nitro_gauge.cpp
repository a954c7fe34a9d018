#include "ui/nitro_gauge.h"

#include "bike/bike_control.h"
#include "economy/vehicle_manager.h"

namespace vandrell {

float NitroGauge::Reserve() {
  VehicleManager* vehicles = VehicleManager::Instance;
  const BikeControl* bike = vehicles ? vehicles->activeBikeControl.get() : nullptr;
  return bike ? Mathf::Clamp01(bike->PowerShift / 100) : 1.0f;
}

void NitroGauge::Update() {
  if (!fill && fillObject) fill = fillObject->GetComponent<UiWidget>();
  UiWidget* bar = fill.get();
  if (!bar) return;
  VehicleManager* vehicles = VehicleManager::Instance;
  const BikeControl* bike = vehicles ? vehicles->activeBikeControl.get() : nullptr;
  const bool burning = bike && bike->UsingNitro && !bike->Crashed;
  clock_ += Time::unscaledDeltaTime();
  bar->SetWidth(Mathf::Max(1.0f, fullWidth * Reserve()));
  const float flicker = burning ? 0.75f + 0.25f * Mathf::Sin(clock_ * 40) : 0;
  bar->SetColor(Color::Lerp(restColor, burnColor, flicker));
}

void NitroGauge::RegisterLayoutComponent() {
  if (UiComponentRegistry::Has("NitroGauge")) return;
  UiComponentRegistry::Register<NitroGauge>("NitroGauge", [](NitroGauge& g, const LayoutFields& f) {
    // The bar's own widget may not be built yet: it is looked up on the first frame.
    if (f.Has("fill")) g.fillObject = f.Object("fill");
    g.fullWidth = f.Float("fullWidth", g.fullWidth, 1, 2000);
  });
}

}  // namespace vandrell
