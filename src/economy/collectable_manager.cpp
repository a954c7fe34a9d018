#include "economy/collectable_manager.h"

#include <algorithm>
#include <string>

#include "camera/camera_manager.h"
#include "economy/cash_manager.h"
#include "economy/vehicle_manager.h"
#include "services/analytics_manager.h"
#include "services/rating_popup_manager.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "ui/ingame_message_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {

namespace {

constexpr float kShowDistanceSqr = 200.0f * 200.0f;  // square metres
constexpr float kSpinSmoothing = 5;                  // per second

struct CollectionReward {
  int cash;
  const char* text;
  const char* analyticsName;
};

CollectionReward RewardFor(CollectableType type) {
  switch (type) {
    case CollectableType::Donut:
      return {7500, " Donuts in this map!\n[sup][FFFFFFAA]Earned +7,500 cash![-][/sup]", "Donut"};
    case CollectableType::Badge:
      return {5000, " Badges in this map!\n[sup][FFFFFFAA]Earned +5,000 cash![-][/sup]", "Badge"};
    case CollectableType::StuntJump:
      break;
  }
  return {10000, " Stunt Jumps in this map!\n[sup][FFFFFFAA]Earned +10,000 cash![-][/sup]", "StuntJump"};
}

void RefreshLabels(CollectableType type) {
  MiscUIManager* labels = MiscUIManager::instance;
  if (!labels) return;
  switch (type) {
    case CollectableType::Donut: labels->UpdateTrophiesLabels(); break;
    case CollectableType::Badge: labels->UpdateStarsLabels(); break;
    case CollectableType::StuntJump: labels->UpdateJumpsLabels(); break;
  }
}

const std::vector<bool>* CollectedFlags() {
  return SaveDataManager::Instance ? &SaveDataManager::Instance->PlayerAnalytics.collectables : nullptr;
}

}  // namespace

void CollectableHandler::Awake() {
  cachedTransform = &transform();
  cachedObject = &gameObject();
  selfRenderer = gameObject().GetComponent<MeshRenderer>();
}

void CollectableHandler::OnTriggerEnter(Collider& other) {
  if (hasBeenCollected) return;
  const int layer = other.gameObject().layer();
  if (layer != Layers::NameToLayer("Player") && layer != Layers::NameToLayer("Bike")) return;
  // Stunt jumps count only once the bike has landed; every entry starts a landing check.
  if (collectableType == CollectableType::StuntJump) {
    const int jump = id;
    MainThreadDispatcher::Post([jump] {
      if (VehicleManager::Instance) VehicleManager::Instance->DoValidateJump(jump);
    });
    return;
  }
  hasBeenCollected = true;
  const int collected = id;
  MainThreadDispatcher::Post([collected] {
    if (CollectableManager::instance) CollectableManager::instance->OnCollectableCollected(collected);
  });
}

void CollectableHandler::UpdateRotation(const Quaternion& rotation) { transform().SetRotation(rotation); }

void CollectableHandler::ForceResetCollectionCooldown() {
  if (selfRenderer) selfRenderer->SetEnabled(true);
}

void CollectableManager::Awake() {
  ClaimFirstInstance(instance, this);
}

void CollectableManager::OnDestroy() {
  ReleaseInstance(instance, this);
}

void CollectableManager::SpawnCollectables(int mapId) {
  ClearSpawnedCollectables();
  for (CollectableData& entry : collectables) {
    if (entry.mapId != mapId || HasCollectableBeenCollected(entry.id)) continue;
    const size_t typeIndex = static_cast<size_t>(entry.type);
    if (typeIndex >= collectableSettings.size() || !collectableSettings[typeIndex].templateObj) {
      Log::Error("No template for collectable type " + IntText(static_cast<int>(typeIndex)));
      continue;
    }
    GameObject& placed = gameObject().scene().Instantiate(*collectableSettings[typeIndex].templateObj, entry.spawnPosition,
                                             Quaternion::Euler(entry.spawnRotation), &transform());
    placed.SetActive(true);
    auto& handler = placed.AddComponent<CollectableHandler>();
    handler.id = entry.id;
    handler.collectableType = entry.type;
    handler.mapId = entry.mapId;
    if (glowTemplate) gameObject().scene().Instantiate(*glowTemplate, &placed.transform()).SetActive(true);
    handler.OnSetupComplete();
    entry.spawnedObj = &placed;
    entry.spawnedCollectableHandler = &handler;
    spawnedCollectables.push_back(entry.id);
  }
}

void CollectableManager::ClearSpawnedCollectables() {
  for (int id : spawnedCollectables) {
    CollectableData& entry = collectables[static_cast<size_t>(id)];
    if (entry.spawnedObj) gameObject().scene().Destroy(entry.spawnedObj.get());
    entry.spawnedObj = nullptr;
    entry.spawnedCollectableHandler = nullptr;
  }
  spawnedCollectables.clear();
}

void CollectableManager::RemoveCollectable(int collectableId) {
  CollectableData& entry = collectables[static_cast<size_t>(collectableId)];
  if (entry.spawnedObj) gameObject().scene().Destroy(entry.spawnedObj.get());
  entry.spawnedObj = nullptr;
  entry.spawnedCollectableHandler = nullptr;
  std::erase(spawnedCollectables, collectableId);
}

bool CollectableManager::HasCollectableBeenCollected(int collectableId) const {
  const std::vector<bool>* flags = CollectedFlags();
  return flags && collectableId >= 0 && static_cast<size_t>(collectableId) < flags->size() &&
         (*flags)[static_cast<size_t>(collectableId)];
}

int CollectableManager::GetTotalCollected(CollectableType type, int mapId) {
  int count = 0;
  for (const CollectableData& entry : collectables)
    if (entry.type == type && (mapId < 0 || entry.mapId == mapId) && HasCollectableBeenCollected(entry.id)) ++count;
  return count;
}

int CollectableManager::GetTotalAvailable(CollectableType type, int mapId) {
  return static_cast<int>(std::count_if(collectables.begin(), collectables.end(), [&](const CollectableData& entry) {
    return entry.type == type && (mapId < 0 || entry.mapId == mapId);
  }));
}

CollectableSettings& CollectableManager::GetCollectableSettings(CollectableType type) {
  return collectableSettings.at(static_cast<size_t>(type));
}

void CollectableManager::OnCollectableCollected(int collectableId) {
  SaveDataManager* save = SaveDataManager::Instance;
  if (!save || collectableId < 0 || static_cast<size_t>(collectableId) >= collectables.size() ||
      static_cast<size_t>(collectableId) >= save->PlayerAnalytics.collectables.size()) {
    Log::Error("Collected an unknown collectable " + IntText(collectableId));
    return;
  }
  const CollectableType type = collectables[static_cast<size_t>(collectableId)].type;
  save->PlayerAnalytics.collectables[static_cast<size_t>(collectableId)] = true;
  Log::Debug(std::string("Collected ") + RewardFor(type).analyticsName + " " + IntText(collectableId));
  const int map = GameManager::Instance ? GameManager::Instance->ActiveMapID() : 0;
  const int inMap = GetTotalCollected(type, map);
  const int available = GetTotalAvailable(type, map);

  RefreshLabels(type);
  const CollectionReward reward = RewardFor(type);
  if (CashManager::Instance) CashManager::Instance->AddCash(reward.cash, true);
  if (IngameMessageManager::Instance)
    IngameMessageManager::Instance->ShowMessage(IntText(inMap) + "/" + IntText(available) + reward.text, 5, 1, false);
  AnalyticsManager::LogEvent("collectable_collected", "id", reward.analyticsName);
  if (RatingPopupManager* rating = RatingPopupManager::instance) rating->CheckRatePrompt(GetTotalCollected(type, -1));
  save->SaveSingle(SaveDataTypes::SavedData_Analytics);
  RemoveCollectable(collectableId);
}

void CollectableManager::Update() {
  if (!ScreenManager::instance || !ScreenManager::instance->IsScreenTopmostActive(ScreenManager::ScreenType::Ingame))
    return;
  SpinTypes(Time::deltaTime());
  CameraManager* cameras = CameraManager::Instance;
  if (cameras && cameras->MainCamera) ShowNearCamera(cameras->MainCamera->transform().position());
}

void CollectableManager::SpinTypes(float dt) {
  for (CollectableSettings& settings : collectableSettings) {
    if (!settings.rotationEnabled) continue;
    settings.curRotationAngle += dt * settings.rotationSpeed;
    const Quaternion target = Quaternion::Euler(0, settings.curRotationAngle, 0);
    settings.lastRotation = Quaternion::Normalize(Quaternion::Lerp(settings.lastRotation, target, dt * kSpinSmoothing));
    settings.wantedRotation = settings.lastRotation;
  }
}

void CollectableManager::ShowNearCamera(const Vector3& camera) {
  for (int id : spawnedCollectables) {
    const CollectableData& entry = collectables[static_cast<size_t>(id)];
    CollectableHandler* handler = entry.spawnedCollectableHandler.get();
    if (!handler || !handler->AllowedActive) continue;
    if ((entry.spawnPosition - camera).sqrMagnitude() <= kShowDistanceSqr) {
      if (!handler->IsActiveNearCamera) {
        handler->gameObject().SetActive(true);
        handler->IsActiveNearCamera = true;
      }
      const CollectableSettings& settings = collectableSettings[static_cast<size_t>(entry.type)];
      if (settings.rotationEnabled) handler->UpdateRotation(settings.wantedRotation);
    } else if (handler->IsActiveNearCamera) {
      handler->gameObject().SetActive(false);
      handler->IsActiveNearCamera = false;
    }
  }
}

}  // namespace vandrell
