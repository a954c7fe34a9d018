#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/layers.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace eng {

// Owns every GameObject and runs the component call-outs in the order the engine's frame asks
// for. Objects are kept in creation order, so look-ups and call-outs are deterministic.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

  // Deep-copies an object tree with its components. References inside the copied tree that
  // pointed into the original now point into the copy; references outside are kept.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject& Instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr);
  template <typename T>
  T& Instantiate(const T& originalComponent, const Vector3& position, const Quaternion& rotation,
                 Transform* parent = nullptr) {
    GameObject& copy = Instantiate(originalComponent.gameObject(), position, rotation, parent);
    return *copy.template GetComponent<T>();
  }

  // Deferred to the end of the frame (or after delaySeconds of scaled time); handles read as
  // none once it happens. Destroying a GameObject takes its children with it.
  void Destroy(Object* object, float delaySeconds = 0.0f);
  void Destroy(Object& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }
  void DestroyImmediate(Object* object);

  // First active object with this name; "a/b" paths go through children.
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> roots() const;
  size_t objectCount() const { return objects_.size(); }

  // Frame phases, called by the engine.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void RunDrawImmediate();
  void FlushDestroyed(float scaledTime);
  void BroadcastApplicationFocus(bool focused);
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();
  // Destroys everything now (engine shutdown).
  void Clear();

 private:
  friend class GameObject;
  friend class Component;

  struct CallList {
    std::vector<Component*> items;
    size_t holes = 0;
  };
  struct DelayedDestroy {
    HandleId id;
    float dueTime;
  };

  void Activate(Component& component);
  void Deactivate(Component& component);
  void AddTo(CallList& list, int& index, Component* component);
  void RemoveFrom(CallList& list, int& index);
  void Compact(CallList& list, int Component::*index);
  template <typename Fn> void RunList(CallList& list, int Component::*index, Fn&& call);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Adopt(std::unique_ptr<GameObject> object);
  void CopyTree(const GameObject& original, Transform* parent, GameObject*& rootCopy);
  template <typename Fn> void ForEachObject(bool includeInactive, Fn&& fn) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  CallList updates_, fixedUpdates_, lateUpdates_, drawImmediate_;
  std::vector<Component*> startQueue_;
  std::vector<HandleId> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroy_;
  int iterating_ = 0;
};

template <typename Fn>
void Scene::ForEachObject(bool includeInactive, Fn&& fn) const {
  // By index: call-outs made from fn may create objects.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& object = *objects_[i];
    if (object.destroyPending()) continue;
    if (!includeInactive && !object.activeInHierarchy()) continue;
    if (fn(object)) return;
  }
}

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(includeInactive, [&](GameObject& object) {
    for (const auto& c : object.components()) {
      if (c->destroyPending()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        return true;
      }
    }
    return false;
  });
  return found;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  ForEachObject(includeInactive, [&](GameObject& object) {
    for (const auto& c : object.components()) {
      if (c->destroyPending()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return false;
  });
  return found;
}

}  // namespace eng
