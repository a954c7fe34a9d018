// Riding the real bike (its physics, the keyboard's throttle through the scripted devices) along
// the kerb lane of the first city past a donut and a badge: both are caught by the bike's own
// colliders, paid, announced and still collected in the next run of the game.
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/minimap.h"
#include "desktop_fixture.h"
#include "economy/vehicle_manager.h"
#include "pickup_ride.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "ui/ingame_message_manager.h"

namespace vandrell::test {
namespace {

using Screen = ScreenManager::ScreenType;

class PickupRideTest : public DesktopTest {
 protected:
  void Ride() {
    SaveDataManager::Instance->PlayerAnalytics.hasHadRatePopup = true;
    GameManager::Instance->SetMap(0);
    GameManager::Instance->EnterGame();
    ASSERT_TRUE(RunUntilTopmost(Screen::Ingame, 600));
    TrafficLaneManager::Instance->DespawnAllTraffic();  // no car in the way of the ride
    Frames(2);
  }
  BikeControl& Bike() { return *VehicleManager::Instance->GetActiveVehicle()->BikeControl; }
  AnalyticsStore& Progress() { return SaveDataManager::Instance->PlayerAnalytics; }
  // The message line's latest text: the one waiting last, else the one on show.
  static std::string NewestMessage() {
    const IngameMessageManager& messages = *IngameMessageManager::Instance;
    return messages.MessageQueue.empty() ? messages.MessageLabel->text() : messages.MessageQueue.back().Message;
  }

  // From a standstill in the lane before the pickup, holds the throttle key until it is caught.
  bool RideThrough(int id, const PickupPass& pass) {
    PlaceBeforePickup(Bike(), pass);
    Frames(30);
    devices()->SetKey(KeyCode::W, true);
    const CollectableManager& collectables = *CollectableManager::instance;
    for (int frame = 0; frame < 8 * 60 && !collectables.HasCollectableBeenCollected(id); ++frame) Frames(1);
    devices()->SetKey(KeyCode::W, false);
    Frames(2);
    return collectables.HasCollectableBeenCollected(id);
  }
};

TEST_F(PickupRideTest, TheBikeInTheKerbLaneCollectsADonutAndABadgeWhichArePaidAndSaved) {
  Ride();
  struct Case {
    CollectableType type;
    int reward;
    const char* text;
  };
  const Case cases[] = {
      {CollectableType::Donut, 7500, " Donuts in this map!\n[sup][FFFFFFAA]Earned +7,500 cash![-][/sup]"},
      {CollectableType::Badge, 5000, " Badges in this map!\n[sup][FFFFFFAA]Earned +5,000 cash![-][/sup]"},
  };
  std::vector<int> collected;
  for (const Case& c : cases) {
    PickupPass pass;
    const int id = PickupByTheRoad(c.type, 0, Bike().transform().position(), pass);
    ASSERT_GE(id, 0) << "no pickup by a street";
    EXPECT_GT(pass.distance, 1.5f) << "the pickup stands by the lane, not in it";
    // The corner map marks it where it stands.
    const CollectableData& entry = CollectableManager::instance->collectables[size_t(id)];
    ASSERT_TRUE(entry.spawnedObj);
    EXPECT_EQ(entry.spawnedObj->transform().position(), entry.spawnPosition);
    const std::vector<MinimapMark> marks =
        UncollectedNear(*CollectableManager::instance, Progress().collectables, 0, entry.spawnPosition, 1);
    EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const MinimapMark& m) { return m.position == entry.spawnPosition; }));
    const int cash = Progress().PlayerCash;
    ASSERT_TRUE(RideThrough(id, pass)) << "riding the kerb lane past pickup " << id;
    const Vector3 bike = Bike().transform().position();
    const Vector3 pickup = CollectableManager::instance->collectables[size_t(id)].spawnPosition;
    EXPECT_LT(Vector2::Distance({bike.x, bike.z}, {pickup.x, pickup.z}), 4.0f) << "caught as the bike passes";
    EXPECT_EQ(Progress().PlayerCash, cash + c.reward);
    CollectableManager& collectables = *CollectableManager::instance;
    EXPECT_EQ(NewestMessage(),
              "1/" + std::to_string(collectables.GetTotalAvailable(c.type, 0)) + c.text);
    EXPECT_EQ(std::count(collectables.spawnedCollectables.begin(), collectables.spawnedCollectables.end(), id), 0)
        << "a collected pickup leaves the street";
    collected.push_back(id);
  }

  const int cash = Progress().PlayerCash;
  Restart();
  for (int id : collected) EXPECT_TRUE(CollectableManager::instance->HasCollectableBeenCollected(id)) << id;
  EXPECT_EQ(Progress().PlayerCash, cash);
}

}  // namespace
}  // namespace vandrell::test
