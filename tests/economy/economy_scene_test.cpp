#include <gtest/gtest.h>

#include "content/game_scene.h"
#include "economy/fuel_manager.h"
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

}  // namespace
}  // namespace vandrell
