#pragma once

#include <vector>

#include "platform/engine.h"

namespace vandrell {

// A loose prop: frozen in place (and free while out of view) until the player knocks it, then
// it falls and tumbles; back to its spawn pose, frozen, whenever it is enabled again.
class UnfreezeOnCollision : public Component {
 public:
  Ref<Rigidbody> SelfRigidbody;
  Ref<MeshRenderer> SelfRenderer;
  Ref<Collider> SelfCollider;
  Vector3 SpawnPosition;
  Quaternion SpawnRotation;
  bool HasTriggered = false;  // the player has knocked it loose

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  void Hide();
  void Show();
  void ResetObj(bool InitCall);

 private:
  void SetInView(bool seen);
  bool awake_ = false;
};

// Gathers the props below it to hide or show them together. A later instance replaces an
// earlier one.
class UnfreezeManager : public Component {
 public:
  static inline UnfreezeManager* Instance = nullptr;

  std::vector<Ref<UnfreezeOnCollision>> UnfreezeRigidbodies;

  void Awake() override;
  void OnDestroy() override;
  // Props start hidden; a map's props come into view whenever the map is switched on.
  void OnEnable() override;

  void PopulateList();
  void HideAllPhysicalObjects();
  void ShowAllPhysicalObjects();
};

}  // namespace vandrell
