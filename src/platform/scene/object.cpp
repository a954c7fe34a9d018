#include <algorithm>
#include <utility>
#include <cassert>

#include "platform/core/engine_runtime.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace eng {
namespace {

// The id Instantiate reserved for the next object it copies.
thread_local HandleId pendingCopyId;

HandleId TakeId() {
  if (pendingCopyId.slot != 0) return std::exchange(pendingCopyId, {});
  return HandleTable::Reserve();
}

}  // namespace

namespace detail {
void SetPendingCopyId(HandleId id) { pendingCopyId = id; }
}  // namespace detail

Object::Object() : id_(TakeId()) { HandleTable::Bind(id_, this); }

Object::Object(const Object&) : Object() {}

Object::~Object() { HandleTable::Release(id_); }

Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), callbacks_(other.callbacks_), enabled_(other.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  ++Transform::hierarchyChanges_;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending()) return;
  if (enabled) {
    gameObject_->scene().Activate(*this);
  } else {
    gameObject_->scene().Deactivate(*this);
  }
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warning("Routine couldn't be started because the game object '" +
                 (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive!");
    return {};
  }
  return Engine::Current().routines().Start(handleId(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (auto* engine = Engine::CurrentOrNull()) engine->routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (auto* engine = Engine::CurrentOrNull()) engine->routines().StopOwner(handleId());
}

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::GameObject(Scene& scene, const GameObject& original)
    : Object(original),
      scene_(&scene),
      name_(original.name_),
      tag_(original.tag_),
      layer_(original.layer_),
      activeSelf_(original.activeSelf_) {}

GameObject::~GameObject() {
  // Components go first: their destructors may still look at the object.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (!Log::Assert(layer >= 0 && layer < kLayerCount, "A game object can only be in one layer. The layer needs to be in the range [0...31]")) return;
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* child : transform_->children()) child->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetTagRecursively(const std::string& tag) {
  tag_ = tag;
  for (Transform* child : transform_->children()) child->gameObject().SetTagRecursively(tag);
}

void GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner,
                        CallbackMask callbacks) {
  component->gameObject_ = this;
  component->cloner_ = cloner;
  component->callbacks_ = callbacks;
  Component& c = *component;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  ++Transform::hierarchyChanges_;
  if (activeInHierarchy_) scene_->Activate(c);
}

bool GameObject::parkedInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (t->gameObject().parkedSelf_) return true;
  }
  return false;
}

void GameObject::SetParked(bool parked) {
  if (parkedSelf_ == parked) return;
  const bool was = parkedInHierarchy();
  parkedSelf_ = parked;
  if (parkedInHierarchy() != was) TellParked(parked);
}

void GameObject::TellParked(bool parked) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.enableCalled_) c.OnParkedChanged(parked);
  }
  for (Transform* child : transform_->children()) {
    if (!child->gameObject().parkedSelf_) child->gameObject().TellParked(parked);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_->parent();
  bool now = activeSelf_ && !destroyPending() && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  ++Transform::hierarchyChanges_;
  if (now) {
    // Parents wake before children, components in the order they were added.
    for (size_t i = 0; i < components_.size(); ++i) scene_->Activate(*components_[i]);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) scene_->Deactivate(*components_[i]);
    if (auto* engine = Engine::CurrentOrNull()) {
      for (auto& c : components_) engine->routines().StopOwner(c->handleId());
    }
  }
  // Children may be added or removed by call-outs: walk a copy, on the stack when it fits.
  const std::vector<Transform*>& live = transform_->children();
  constexpr size_t kOnStack = 32;
  if (live.size() <= kOnStack) {
    Transform* children[kOnStack];
    const size_t count = live.size();
    std::copy(live.begin(), live.end(), children);
    for (size_t i = 0; i < count; ++i) children[i]->gameObject().RefreshActiveInHierarchy();
    return;
  }
  std::vector<Transform*> children = live;
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace eng
