#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine.h"
#include "traffic/traffic_records.h"

namespace vandrell {

// Fills a city with cars that follow the lanes, keep their distance, queue, honk at a player
// in the way, turn into following lanes and leave their lane when rammed; the farther a car is
// from the player, the less of it is simulated. The first instance created wins.
class TrafficLaneManager : public Component {
 public:
  static inline TrafficLaneManager* Instance = nullptr;

  bool CarsStopWhenHit = true;
  int MapCount = 0;
  std::vector<MapTrafficData> TrafficData;  // index = map id
  std::vector<CarData> CarTemplates;        // only VehicleObj is used
  // The live cars; a car's index is its VehicleID. A deque, so the records a car's handler
  // points at stay put while more cars are added.
  std::deque<CarData> CarObjects;
  float DistanceBetweenVehicles = 15.0f;  // metres
  int TotalAIVehicles = 0;
  Vector3 CachedPlayerPosition;
  Vector3 CachedActiveAIPosition;
  uint32_t RoadLayer = 0;
  uint32_t PlayerLayer = 0, AILayer = 0, DynamicAILayer = 0;
  Ref<GameObject> HitParticle;
  Ref<AudioSource> HitSource;
  AudioClipPtr HitSound, SmallHitSound;
  std::vector<SparkData> SparkPool;
  int SparkID = 0;
  int CachedGraphicsTier = 1;  // 0 = the weakest devices
  int CachedActiveMap = -1;
  Ref<Transform> CachedActiveVehicle;
  Ref<Transform> CachedActiveAIVehicle;            // an optional second tracked vehicle
  MapTrafficData* ActiveMapTrafficData = nullptr;  // TrafficData[CachedActiveMap]
  int RaycastsThisFrame = 0;
  int MaxRaycastsPerFrame = 0;
  float LaneWidth = 2.0f;  // metres, half the width of a lane

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  // Virtual so session tests can stand in a traffic manager of a chosen capacity.
  virtual void SetActiveMap(int MapID);
  virtual void DespawnAllTraffic();
  // One placement attempt; it may add no car. -1 picks at random.
  virtual void SpawnRandomTrafficVehicle(int ForceRoad, int ForceLane);

  void SetActiveVehicle(Transform* vehicle) { CachedActiveVehicle = vehicle; }
  void SetActiveAIVehicle(Transform* vehicle) { CachedActiveAIVehicle = vehicle; }
  void CreateSparkPool();
  void ActivateSparkAt(Vector3 InPos);
  void CloseRoad(int RoadID);
  void CloseIntersection(int IntersectionID);
  void ResetAllClosedRoads();
  Lane& GetLane(const JointLaneData& joint);
  static Vector2 GetVector2NoY(Vector3 v) { return {v.x, v.z}; }
  static Vector3 GetVector3CustomY(Vector2 v, float y) { return {v.x, y, v.y}; }

  // Blockage, lane joining and road alignment.
  BlockageType IsVehicleInProgress(Lane& SelectedLane, float MinProgress, int CalculationMode,
                                   float DistanceMultiplier);
  bool IsWithinLeftRight(Quaternion StartDirection, Quaternion EndDirection, float LaneWidth,
                         Vector2 FlatPlayerPosition, Vector2 StartCenter, Vector2 EndCenter) const;
  bool CanJoinLane(Lane& NewLane, const AIVehicleLaneData& CurVehicleLaneData, float CarDistance,
                   bool IsRoadChange);
  void AlignToRoad(CarData& CurCarData, Lane& CurLane, AIVehicleLaneData& CurVehicleLaneData,
                   Vector3 WantedVehiclePosition, float DeltaTime, bool ForceRaycast);

  // Seconds until the record's next distance check.
  float UpdateAICalculationMode(AIVehicleLaneData& record, Lane& lane, Vector3 position);
  void UpdateAIMovement(int road, float dt);

 private:
  bool IsActive();
  bool HasTrackedAIVehicle() const { return static_cast<bool>(CachedActiveAIVehicle); }
  float DetailScale() const { return CachedGraphicsTier == 0 ? 0.333f : 1.0f; }
  void RefreshActiveVehicle();
  void ExpectPlayerAtSpawn();
  void PlaceCar(Road& road, int ForceLane);
  // One car's frame on its lane; pos is the working position shared along the road.
  void UpdateRecord(Lane& lane, int recordIndex, float length, float dt, Vector3& pos);
  void HonkAt(CarData& car, AIVehicleLaneData& record);
  // True when the record moved to a following lane.
  bool TryJoinNextLane(Lane& lane, int recordIndex);
  void SetBodyState(CarData& car, bool kinematic, bool collisions, bool interpolate);
  // Brings a parked car back into drawing, physics and sound.
  void Unpark(CarData& car);
};

}  // namespace vandrell
