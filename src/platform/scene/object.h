#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/scene/handle.h"

namespace eng {

class Component;
class GameObject;
class Scene;
class Transform;
class Collider;
struct Collision;

// Base of everything the scene owns. Each object holds one handle id for its whole life.
class Object {
 public:
  virtual ~Object();
  Object(Object&&) = delete;
  Object& operator=(const Object&) = delete;

  HandleId handleId() const { return id_; }
  // True once Destroy was called; the object still exists until the end of the frame.
  bool destroyPending() const { return destroyPending_; }

 protected:
  Object();
  // Copies never share identity: a copy takes the id Instantiate reserved for it, or a new one.
  Object(const Object&);

 private:
  friend class Scene;
  HandleId id_;
  bool destroyPending_ = false;
};

// A weak handle to a scene object: reads as none once the object is destroyed. Keep these, not
// raw pointers, across frames. Copying a Ref while a tree is being instantiated redirects it
// into the copy when it pointed into the original.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->handleId() : HandleId{}) {}
  Ref(T& object) : id_(static_cast<const Object&>(object).handleId()) {}
  Ref(const Ref& other) : id_(HandleRemap::Apply(other.id_)) {}
  template <typename U>
    requires std::derived_from<U, T>
  Ref(const Ref<U>& other) : id_(HandleRemap::Apply(other.handleId())) {}
  Ref& operator=(const Ref& other) = default;

  T* get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  HandleId handleId() const { return id_; }

 private:
  HandleId id_;
};

// Bits of the per-frame call-outs a component type overrides, so the scene only calls those.
enum class CallbackMask : uint32_t {
  None = 0,
  Update = 1 << 0,
  FixedUpdate = 1 << 1,
  LateUpdate = 1 << 2,
  DrawImmediate = 1 << 3,
};
constexpr CallbackMask operator|(CallbackMask a, CallbackMask b) {
  return CallbackMask(uint32_t(a) | uint32_t(b));
}
constexpr bool Has(CallbackMask set, CallbackMask bit) { return (uint32_t(set) & uint32_t(bit)) != 0; }

struct RoutineHandle;
class Routine;

// A behaviour attached to a GameObject. The engine calls the virtual call-outs below in the
// frame order of the engine; a type only pays for the per-frame ones it overrides.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  bool CompareTag(std::string_view tag) const;

  // Routines run on the engine's scheduler and stop when this object is destroyed or
  // deactivated. Starting one on an inactive object logs a warning and does nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Application.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics, after each step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // Rendering: a renderer of this object entered or left every camera's view.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  virtual void OnDrawImmediate() {}
  // The object (or one above it) was parked or brought back while this component is enabled;
  // the engine's renderers, bodies, colliders and sources leave or rejoin their systems here.
  virtual void OnParkedChanged(bool /*parked*/) {}
  // Pointer events from the UI kit, to the components of the widget's object.
  virtual void OnClick() {}
  virtual void OnPress(bool /*pressed*/) {}
  virtual void OnDoubleClick() {}
  virtual void OnDrag(Vector2 /*delta*/) {}
  virtual void OnDragEnd() {}
  virtual void OnScroll(float /*delta*/) {}

 protected:
  Component() = default;
  Component(const Component& other);

 private:
  friend class GameObject;
  friend class Scene;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
  CallbackMask callbacks_ = CallbackMask::None;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  // Positions in the scene's per-frame lists, -1 when absent.
  int updateIndex_ = -1;
  int fixedIndex_ = -1;
  int lateIndex_ = -1;
  int drawIndex_ = -1;
};

namespace detail {
template <typename T>
constexpr CallbackMask CallbacksOf() {
  CallbackMask mask = CallbackMask::None;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    mask = mask | CallbackMask::Update;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask = mask | CallbackMask::FixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask = mask | CallbackMask::LateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnDrawImmediate), void (Component::*)()>)
    mask = mask | CallbackMask::DrawImmediate;
  return mask;
}
}  // namespace detail

inline constexpr int kDefaultLayer = 0;
inline constexpr std::string_view kUntagged = "Untagged";

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Sets the layer of this object and all of its descendants.
  void SetLayerRecursively(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Tags this object and all of its descendants.
  void SetTagRecursively(const std::string& tag);
  // A parked object and its descendants stay active: their components keep every call-out and
  // routine, but nothing of them is drawn, simulated or heard. Far traffic waits this way, so
  // hundreds of idle cars cost only their own scripts.
  bool parkedSelf() const { return parkedSelf_; }
  bool parkedInHierarchy() const;
  void SetParked(bool parked);
  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  // Adds a component built from the arguments. On an object active in the hierarchy it gets
  // Awake and OnEnable at once; otherwise at the object's first activation.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);

  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into a list the caller keeps, so a per-frame look-up allocates nothing.
  template <typename T> void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  // All components in the order they were added; the Transform is first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added or removed, so a cached look-up knows to redo itself.
  uint32_t componentsVersion() const { return componentsVersion_; }

 private:
  friend class Scene;
  friend class Transform;
  GameObject(Scene& scene, std::string name);
  GameObject(Scene& scene, const GameObject& original);

  void Attach(std::unique_ptr<Component> component, Component::Cloner cloner, CallbackMask callbacks);
  // Walks this object and its descendants whose activeInHierarchy changes.
  void RefreshActiveInHierarchy();
  // Tells the enabled components here and below (down to objects parked themselves).
  void TellParked(bool parked);
  template <typename T, typename Fn> bool VisitChildren(bool includeInactive, Fn&& fn) const;

  Scene* scene_;
  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = kDefaultLayer;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool parkedSelf_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentsVersion_ = 0;
};

}  // namespace eng

// Template bodies need Transform: include platform/scene/transform.h (or scene.h) to use them.
