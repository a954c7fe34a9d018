#include <gtest/gtest.h>

#include "content/game_scene.h"
#include "economy/fuel_manager.h"
#include "economy/vehicle_manager.h"
#include "economy_fixture.h"
#include "session/game_manager.h"

namespace vandrell {
namespace {

using EconomySceneTest = test::SessionTest;

TEST_F(EconomySceneTest, TheGameHooksUpTheFuelUiAndPlacesTheFirstCitysCollectables) {
  BuildGameScene(engine());
  ASSERT_NE(FuelManager::Instance, nullptr);
  EXPECT_TRUE(FuelManager::Instance->FuelbarForeground);
  EXPECT_TRUE(FuelManager::Instance->FuelContainer);
  // On the out-of-fuel screen, which is closed at start.
  auto* refuel = engine().scene().FindObjectOfType<RefuelingButton>(true);
  ASSERT_NE(refuel, nullptr);
  EXPECT_TRUE(refuel->FuelingLabel);
  EXPECT_TRUE(refuel->FuelingSprite);

  engine().RunFrames(1, 0.02f);
  GameManager::Instance->SetMap(0);
  CollectableManager& collectables = *CollectableManager::instance;
  int expected = 0;
  for (auto type : {CollectableType::Donut, CollectableType::Badge, CollectableType::StuntJump})
    expected += collectables.GetTotalAvailable(type, 0);
  EXPECT_GT(expected, 0);
  EXPECT_EQ(static_cast<int>(collectables.spawnedCollectables.size()), expected);
  const CollectableData& first = collectables.collectables[static_cast<size_t>(collectables.spawnedCollectables[0])];
  ASSERT_TRUE(first.spawnedObj);
  EXPECT_TRUE(first.spawnedObj->GetComponentInChildren<Collider>(true)->isTrigger());
}

TEST_F(EconomySceneTest, TheSpeedometerShowsWholeMilesPerHourAndTurnsItsNeedle) {
  BuildGameScene(engine());
  VehicleManager& vehicles = *VehicleManager::Instance;
  ASSERT_TRUE(vehicles.IngameSpeedometerLabel);
  ASSERT_TRUE(vehicles.IngameSpeedometerNeedleTransform);
  struct Case {
    float mph;
    const char* text;
    float needle;  // degrees about z, folded into (-180, 180]
  };
  for (const Case c : {Case{0, "0 MPH", 52}, Case{41.6f, "42 MPH", 30.368f}, Case{100, "100 MPH", 0},
                       Case{200, "200 MPH", -52}, Case{260, "260 MPH", -52}}) {
    vehicles.UpdateSpeedometer(c.mph);
    EXPECT_EQ(vehicles.IngameSpeedometerLabel->text(), c.text);
    EXPECT_NEAR(Mathf::FixDegrees(vehicles.IngameSpeedometerNeedleTransform->localEulerAngles().z), c.needle, 0.01f)
        << c.mph << " mph";
  }
}

}  // namespace
}  // namespace vandrell
