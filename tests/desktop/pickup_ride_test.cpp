// Riding the real bike (its physics, the keyboard's throttle through the scripted devices) along
// the kerb lane of the first city past a donut and a badge: both are caught by the bike's own
// colliders, paid, announced and still collected in the next run of the game.
#include <algorithm>
#include <string>
#include <vector>

#include "bike/bike_control.h"
#include "desktop_fixture.h"
#include "economy/collectable_manager.h"
#include "economy/vehicle_manager.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "traffic/traffic_lane_manager.h"
#include "ui/ingame_message_manager.h"

namespace vandrell::test {
namespace {

using Screen = ScreenManager::ScreenType;

constexpr float kRunUp = 25;  // metres of lane ridden before the pickup

// Where a bike in the lane nearest a pickup passes it: the lane and its nearest point.
struct Pass {
  const Lane* lane = nullptr;
  float t = 0;
  float distance = 1e9f;  // metres from the pickup to the lane, in the ground plane
};

Pass NearestLane(const MapTrafficData& lanes, Vector3 pickup) {
  Pass best;
  for (const Road& road : lanes.RoadData)
    for (const Lane& lane : road.Lanes) {
      if (lane.Bezier.IsIntersection) continue;
      for (int k = 0; k <= 400; ++k) {
        const float t = k / 400.0f;
        const Vector3 p = lane.Bezier.GetPosition(t, true);
        const float d = Vector2::Distance({p.x, p.z}, {pickup.x, pickup.z});
        if (d < best.distance) best = {&lane, t, d};
      }
    }
  return best;
}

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

  // The placed pickup of a type by a street nearest the bike, with a straight run-up in its lane.
  int PickupByTheRoad(CollectableType type, Pass& pass) {
    const CollectableManager& collectables = *CollectableManager::instance;
    const MapTrafficData& lanes = TrafficLaneManager::Instance->TrafficData[0];
    int best = -1;
    float bestDistance = 1e9f;
    for (int id : collectables.spawnedCollectables) {
      const CollectableData& c = collectables.collectables[size_t(id)];
      if (c.type != type) continue;
      const float d = Vector3::Distance(c.spawnPosition, Bike().transform().position());
      if (d >= bestDistance) continue;
      const Pass near = NearestLane(lanes, c.spawnPosition);
      if (near.distance > 5 || near.t * near.lane->Bezier.CachedLength < kRunUp) continue;
      best = id, bestDistance = d, pass = near;
    }
    return best;
  }

  // Puts the bike in the lane kRunUp metres before the pickup and holds the throttle key.
  bool RideThrough(int id, const Pass& pass) {
    const LaneBezierHandler& bezier = pass.lane->Bezier;
    const float t = pass.t - kRunUp / bezier.CachedLength;
    const Vector3 along = bezier.GetVelocity(t);
    Bike().SelfRigidbody->SetPosition(bezier.GetPosition(t, true) + Vector3::up * 0.5f);
    Bike().SelfRigidbody->SetRotation(Quaternion::LookRotation(Vector3(along.x, 0, along.z)));
    Bike().SelfRigidbody->SetVelocity(Vector3::zero);
    Bike().SelfRigidbody->SetAngularVelocity(Vector3::zero);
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
    Pass pass;
    const int id = PickupByTheRoad(c.type, pass);
    ASSERT_GE(id, 0) << "no pickup by a street";
    EXPECT_GT(pass.distance, 1.5f) << "the pickup stands by the lane, not in it";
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
