#include "traffic/traffic_lane_manager.h"

#include <cmath>

#include "economy/vehicle_manager.h"
#include "session/game_manager.h"
#include "traffic/ai_car_handler.h"
#include "traffic/vehicle_ref_data.h"
#include "ui/screen_manager.h"

namespace vandrell {

namespace {
constexpr float kLowTierStep = 0.0175f;  // seconds per physics step on the weakest devices
constexpr float kStep = 0.01f;           // seconds per physics step elsewhere
constexpr int kSparkCount = 5;
constexpr float kMinSpawnDistance = 100.0f;  // metres from the player to a new car's lane start
}  // namespace

void TrafficLaneManager::Awake() {
  ClaimFirstInstance(Instance, this);
  CachedGraphicsTier = QualitySettings::graphicsTier();
  const float step = CachedGraphicsTier == 0 ? kLowTierStep : kStep;
  Time::SetFixedDeltaTime(step);
  Time::SetMaximumDeltaTime(step * (CachedGraphicsTier == 0 ? 3.0f : 4.0f));
  if (CachedGraphicsTier != 0) QualitySettings::SetQualityLevel(1);
  QualitySettings::SetMaximumParticleDeltaTime(step);
  CreateSparkPool();
}

void TrafficLaneManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

void TrafficLaneManager::CreateSparkPool() {
  if (!HitParticle) return;
  for (int i = 0; i < kSparkCount; ++i) {
    GameObject& spark =
        gameObject().scene().Instantiate(*HitParticle, Vector3::zero, Quaternion::identity);
    spark.SetActive(true);
    SparkPool.emplace_back(spark);
  }
}

void TrafficLaneManager::ActivateSparkAt(Vector3 InPos) {
  if (SparkPool.empty()) return;
  SparkData& spark = SparkPool[size_t(SparkID)];
  if (spark.Obj) spark.Obj->transform().SetPosition(InPos);
  if (spark.Particle) spark.Particle->Play(true);
  SparkID = SparkID >= kSparkCount - 1 ? 0 : SparkID + 1;
}

void TrafficLaneManager::SetActiveMap(int MapID) {
  if (MapID < 0 || MapID >= int(TrafficData.size())) {
    Log::Error("Traffic has no lane data for map " + std::to_string(MapID));
    return;
  }
  CachedActiveMap = MapID;
  ActiveMapTrafficData = &TrafficData[size_t(MapID)];
  if (!CachedActiveVehicle) ExpectPlayerAtSpawn();
  ResetAllClosedRoads();
  // Room for as many cars as a lane holds at their spacing, so cars moving from lane to lane
  // do not grow the lists while riding.
  for (Road& road : ActiveMapTrafficData->RoadData) {
    for (Lane& lane : road.Lanes) {
      const float spacing = Mathf::Max(DistanceBetweenVehicles, 1.0f);
      lane.ActiveAIVehicles.reserve(size_t(lane.Bezier.GetLength(10) / spacing) + 2);
    }
  }
}

void TrafficLaneManager::DespawnAllTraffic() {
  if (CachedActiveMap < 0 || !ActiveMapTrafficData) return;
  for (CarData& car : CarObjects) {
    // The objects go at the end of the frame; their handlers must not reach the records
    // cleared below in a contact before then.
    if (car.CarHandler) car.CarHandler->SelfCarData = nullptr;
    if (car.VehicleObj) gameObject().scene().Destroy(car.VehicleObj.get());
  }
  CarObjects.clear();
  for (Road& road : ActiveMapTrafficData->RoadData) {
    for (Lane& lane : road.Lanes) {
      lane.ActiveAIVehicles.clear();
      lane.TotalActiveAIVehicles = 0;
      lane.TotalInactiveAIVehicles = 0;
    }
  }
  TotalAIVehicles = 0;
  ExpectPlayerAtSpawn();
}

// The next bike is built at the spawn point only after the pre-spawn, so until it reports in
// the spawn point stands for the player and no car starts next to it.
void TrafficLaneManager::ExpectPlayerAtSpawn() {
  if (GameManager* game = GameManager::Instance) CachedPlayerPosition = game->SpawnPosition();
}

void TrafficLaneManager::SpawnRandomTrafficVehicle(int ForceRoad, int ForceLane) {
  if (!ActiveMapTrafficData || ActiveMapTrafficData->RoadCount < 1 || CarTemplates.empty()) return;
  const int roadId = ForceRoad < 0 ? Random::Range(0, ActiveMapTrafficData->RoadCount) : ForceRoad;
  Road& road = ActiveMapTrafficData->RoadData[size_t(roadId)];
  if (road.IntersectionID >= 0) return;
  if (road.LaneCount > 0) PlaceCar(road, ForceLane);
  const int perHundred = CachedGraphicsTier == 0 ? 2 : 4;
  MaxRaycastsPerFrame = perHundred * (TotalAIVehicles / 100);
}

void TrafficLaneManager::PlaceCar(Road& road, int ForceLane) {
  const int laneId = ForceLane < 0 ? Random::Range(0, road.LaneCount) : ForceLane;
  Lane& lane = road.Lanes[size_t(laneId)];
  const float progress = Random::Range(0.0f, 1.0f);
  const float length = lane.Bezier.GetLength(10);
  if (IsVehicleInProgress(lane, progress - DistanceBetweenVehicles / length, 0, 2.0f) !=
      BlockageType::None)
    return;
  const Vector3 pos = lane.Bezier.GetPosition(0.0f, true);
  const float minSqr = kMinSpawnDistance * kMinSpawnDistance;
  if ((pos - CachedPlayerPosition).sqrMagnitude() < minSqr) return;
  if (HasTrackedAIVehicle() && (pos - CachedActiveAIPosition).sqrMagnitude() < minSqr) return;

  lane.ActiveAIVehicles.emplace_back(int(CarObjects.size()), progress, 1.0f);
  ++lane.TotalActiveAIVehicles;
  ++TotalAIVehicles;

  const CarData& pick = CarTemplates[size_t(Random::Range(0, int(CarTemplates.size())))];
  GameObject& object =
      gameObject().scene().Instantiate(*pick.VehicleObj, pos, lane.Bezier.GetDirection(0.0f));
  object.SetActive(true);
  VehicleRefData* refs = object.GetComponent<VehicleRefData>();
  CarData& car = CarObjects.emplace_back(object, refs->Wheels, refs->HornAudio, refs->Rigidbody,
                                         refs->CarHandlerScript);
  car.VehicleRigidbody->SetDetectCollisions(false);
  car.CarHandler->Setup(*car.VehicleRigidbody, car, *refs->HazardLightsOff, *refs->HazardLightsOn);
  UpdateAICalculationMode(lane.ActiveAIVehicles.back(), lane, pos);
}

void TrafficLaneManager::CloseRoad(int RoadID) {
  if (ActiveMapTrafficData) ActiveMapTrafficData->RoadData[size_t(RoadID)].RoadClosed = true;
}

void TrafficLaneManager::CloseIntersection(int IntersectionID) {
  if (!ActiveMapTrafficData) return;
  for (Road& road : ActiveMapTrafficData->RoadData) {
    if (road.IntersectionID == IntersectionID) road.RoadClosed = true;
  }
}

void TrafficLaneManager::ResetAllClosedRoads() {
  if (!ActiveMapTrafficData) return;
  for (Road& road : ActiveMapTrafficData->RoadData) road.RoadClosed = false;
}

Lane& TrafficLaneManager::GetLane(const JointLaneData& joint) {
  return ActiveMapTrafficData->RoadData[size_t(joint.RoadID)].Lanes[size_t(joint.LaneID)];
}

void TrafficLaneManager::RefreshActiveVehicle() {
  if (CachedActiveVehicle) return;
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!vehicles) return;
  if (VehicleData* active = vehicles->GetActiveVehicle(); active && active->Container)
    CachedActiveVehicle = &active->Container->transform();
}

bool TrafficLaneManager::IsActive() {
  if (GameManager* game = GameManager::Instance; game && game->IsPaused()) return false;
  if (ScreenManager* screens = ScreenManager::instance; screens && !screens->IsIngame())
    return false;
  return CachedActiveVehicle && CachedActiveMap >= 0 && ActiveMapTrafficData;
}

void TrafficLaneManager::Update() {
  RefreshActiveVehicle();
  if (!IsActive()) return;
  RaycastsThisFrame = 0;
  const float dt = Time::deltaTime();
  CachedPlayerPosition = CachedActiveVehicle->position();
  if (HasTrackedAIVehicle()) CachedActiveAIPosition = CachedActiveAIVehicle->position();
  for (int road = 0; road < ActiveMapTrafficData->RoadCount; ++road) UpdateAIMovement(road, dt);
}

void TrafficLaneManager::FixedUpdate() {
  if (!IsActive()) return;
  const float f = Mathf::Clamp01(15.0f * Time::fixedDeltaTime());
  for (int r = 0; r < ActiveMapTrafficData->RoadCount; ++r) {
    Road& road = ActiveMapTrafficData->RoadData[size_t(r)];
    for (int l = 0; l < road.LaneCount; ++l) {
      for (const AIVehicleLaneData& record : road.Lanes[size_t(l)].ActiveAIVehicles) {
        if (record.CalculationMode > 2) continue;
        CarData& car = CarObjects[size_t(record.VehicleID)];
        if (!car.IsOnRoad || !car.VehicleRigidbody) continue;
        Rigidbody& body = *car.VehicleRigidbody;
        body.MovePosition(body.position() * (1.0f - f) + car.LastTargetPosition * f);
      }
    }
  }
}

}  // namespace vandrell
