#pragma once
// The donuts, badges and stunt jumps of the driving maps: placing the ones not yet collected,
// showing those near the camera, spinning them, and paying and recording a collection.

#include <vector>

#include "economy/collectable_data.h"
#include "platform/engine.h"

namespace vandrell {

struct CollectableSettings {
  CollectableType type = CollectableType::Donut;
  Ref<GameObject> templateObj;
  float rotationSpeed = 25;  // degrees per second
  bool rotationEnabled = true;
  float curRotationAngle = 0;  // degrees
  Quaternion lastRotation{0, 0, 0, 0};
  Quaternion wantedRotation{0, 0, 0, 0};
};

// Put on every placed collectable; reports the rider's contact.
class CollectableHandler : public Component {
 public:
  CollectableType collectableType = CollectableType::Donut;
  int id = 0;
  int mapId = 0;
  bool IsActiveNearCamera = true;
  bool AllowedActive = true;
  Ref<Transform> cachedTransform;
  Ref<GameObject> cachedObject;
  Ref<MeshRenderer> selfRenderer;
  bool isInTrigger = false;
  bool hasBeenCollected = false;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  void UpdateRotation(const Quaternion& rotation);
  void ForceResetCollectionCooldown();
  void OnSetupComplete() {}
};

class CollectableManager : public Component {
 public:
  using CollectableType = vandrell::CollectableType;

  static inline CollectableManager* instance = nullptr;

  std::vector<CollectableSettings> collectableSettings;  // indexed by type
  std::vector<CollectableData> collectables;
  Ref<GameObject> glowTemplate;
  std::vector<int> spawnedCollectables;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Virtual so session tests can stand in the catalogue.
  virtual void SpawnCollectables(int mapId);
  virtual int GetTotalCollected(CollectableType type, int mapId);
  virtual int GetTotalAvailable(CollectableType type, int mapId);

  void OnCollectableCollected(int collectableId);
  bool HasCollectableBeenCollected(int collectableId) const;
  CollectableSettings& GetCollectableSettings(CollectableType type);
  void RemoveCollectable(int collectableId);
  void ClearSpawnedCollectables();

 private:
  void SpinTypes(float dt);
  void ShowNearCamera(const Vector3& camera);
};

}  // namespace vandrell
