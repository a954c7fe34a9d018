#include "platform/scene/scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/engine_runtime.h"
#include "platform/core/frame_probe.h"
#include "platform/core/log.h"

namespace eng {

namespace detail {
void SetPendingCopyId(HandleId id);
}  // namespace detail

namespace {

void CollectSubtree(const GameObject& root, std::vector<const GameObject*>& out) {
  out.push_back(&root);
  for (const Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void MarkSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) MarkSubtree(child->gameObject(), out);
}

RoutineScheduler* Routines() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->routines() : nullptr;
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& object = *owned;
  objects_.push_back(std::move(owned));
  if (parent) {
    object.transform().SetParent(parent, false);
  }
  object.RefreshActiveInHierarchy();
  return object;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) { objects_.push_back(std::move(object)); }

void Scene::CopyTree(const GameObject& original, Transform* parent, GameObject*& rootCopy) {
  std::vector<const GameObject*> originals;
  CollectSubtree(original, originals);

  // Reserve every id first, so references anywhere in the copied tree can be redirected while
  // the components are copied, in whatever order they point.
  std::unordered_map<uint64_t, HandleId> remap;
  for (const GameObject* o : originals) {
    remap[o->handleId().Key()] = HandleTable::Reserve();
    for (const auto& c : o->components()) remap[c->handleId().Key()] = HandleTable::Reserve();
  }

  std::unordered_map<const GameObject*, GameObject*> copies;
  {
    HandleRemap redirect(&remap);
    for (const GameObject* o : originals) {
      detail::SetPendingCopyId(remap[o->handleId().Key()]);
      auto owned = std::unique_ptr<GameObject>(new GameObject(*this, *o));
      GameObject* copy = owned.get();
      copies[o] = copy;
      for (const auto& c : o->components()) {
        HandleId reserved = remap[c->handleId().Key()];
        if (c.get() == &o->transform()) {
          detail::SetPendingCopyId(reserved);
          auto t = std::make_unique<Transform>(o->transform());
          t->gameObject_ = copy;
          copy->transform_ = t.get();
          copy->components_.push_back(std::move(t));
          continue;
        }
        if (!c->cloner_) {
          Log::Error("Instantiate: a component of '" + o->name() + "' cannot be copied; skipped");
          HandleTable::Release(reserved);
          continue;
        }
        detail::SetPendingCopyId(reserved);
        auto clone = c->cloner_(*c);
        clone->gameObject_ = copy;
        copy->components_.push_back(std::move(clone));
        ++copy->componentsVersion_;
      }
      Transform* copyParent = o == &original ? parent : &copies[&o->transform().parent()->gameObject()]->transform();
      if (copyParent) {
        copy->transform_->parent_ = copyParent;
        copyParent->children_.push_back(copy->transform_);
        ++Transform::hierarchyChanges_;
      }
      Adopt(std::move(owned));
    }
  }
  rootCopy = copies[&original];
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
  GameObject* copy = nullptr;
  CopyTree(original, nullptr, copy);
  copy->SetName(original.name() + "(Clone)");
  if (parent) copy->transform().SetParent(parent, worldPositionStays);
  copy->RefreshActiveInHierarchy();
  return *copy;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  GameObject* copy = nullptr;
  CopyTree(original, nullptr, copy);
  copy->SetName(original.name() + "(Clone)");
  if (parent) copy->transform().SetParent(parent, false);
  copy->transform().SetPositionAndRotation(position, rotation);
  copy->RefreshActiveInHierarchy();
  return *copy;
}

void Scene::Activate(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  GameObject& object = *c.gameObject_;
  if (!c.enabled_ || c.enableCalled_ || !object.activeInHierarchy() || c.destroyPending()) return;
  c.enableCalled_ = true;
  if (Has(c.callbacks_, CallbackMask::Update)) AddTo(updates_, c.updateIndex_, &c);
  if (Has(c.callbacks_, CallbackMask::FixedUpdate)) AddTo(fixedUpdates_, c.fixedIndex_, &c);
  if (Has(c.callbacks_, CallbackMask::LateUpdate)) AddTo(lateUpdates_, c.lateIndex_, &c);
  if (Has(c.callbacks_, CallbackMask::DrawImmediate)) AddTo(drawImmediate_, c.drawIndex_, &c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
  c.OnEnable();
}

void Scene::Deactivate(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  RemoveFrom(updates_, c.updateIndex_);
  RemoveFrom(fixedUpdates_, c.fixedIndex_);
  RemoveFrom(lateUpdates_, c.lateIndex_);
  RemoveFrom(drawImmediate_, c.drawIndex_);
  if (c.startQueued_) {
    c.startQueued_ = false;
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  }
  c.OnDisable();
}

void Scene::AddTo(CallList& list, int& index, Component* component) {
  index = static_cast<int>(list.items.size());
  list.items.push_back(component);
}

void Scene::RemoveFrom(CallList& list, int& index) {
  if (index < 0) return;
  list.items[index] = nullptr;
  ++list.holes;
  index = -1;
}

void Scene::Compact(CallList& list, int Component::*index) {
  if (list.holes == 0 || iterating_ > 0) return;
  size_t out = 0;
  for (Component* c : list.items) {
    if (!c) continue;
    c->*index = static_cast<int>(out);
    list.items[out++] = c;
  }
  list.items.resize(out);
  list.holes = 0;
}

// Calls each component in the list as it was when the pass began; components enabled during
// the pass wait for the next one, and only started components are called.
template <typename Fn>
void Scene::RunList(CallList& list, int Component::*index, Fn&& call) {
  ++iterating_;
  size_t count = list.items.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list.items[i];
    if (!c || !c->started_) continue;
    try {
      Probed([&] { call(*c); }, *c);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  --iterating_;
  Compact(list, index);
}

void Scene::RunStarts() {
  // Starts may enable further components; they start in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    try {
      c->Start();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  startQueue_.clear();
}

void Scene::RunFixedUpdates() {
  RunList(fixedUpdates_, &Component::fixedIndex_, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdates() {
  RunList(updates_, &Component::updateIndex_, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdates() {
  RunList(lateUpdates_, &Component::lateIndex_, [](Component& c) { c.LateUpdate(); });
}
void Scene::RunDrawImmediate() {
  RunList(drawImmediate_, &Component::drawIndex_, [](Component& c) { c.OnDrawImmediate(); });
}

void Scene::Destroy(Object* object, float delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (delaySeconds > 0.0f) {
    float now = Engine::CurrentOrNull() ? static_cast<float>(Engine::Current().time().time) : 0.0f;
    delayedDestroy_.push_back({object->handleId(), now + delaySeconds});
    return;
  }
  if (auto* component = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(component)) {
      Log::Error("Can't destroy Transform component of '" + component->gameObject().name() +
                 "'. Destroy the game object instead.");
      return;
    }
    component->destroyPending_ = true;
    ++Transform::hierarchyChanges_;
  } else if (auto* go = dynamic_cast<GameObject*>(object)) {
    std::vector<GameObject*> subtree;
    MarkSubtree(*go, subtree);
    for (GameObject* o : subtree) {
      o->destroyPending_ = true;
      for (auto& c : o->components_) c->destroyPending_ = true;
    }
    ++Transform::hierarchyChanges_;
  }
  destroyQueue_.push_back(object->handleId());
}

void Scene::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyNow(*go);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*component);
  }
}

void Scene::DestroyComponentNow(Component& component) {
  if (dynamic_cast<Transform*>(&component)) return;
  component.destroyPending_ = true;
  ++Transform::hierarchyChanges_;
  Deactivate(component);
  if (auto* routines = Routines()) routines->StopOwner(component.handleId());
  if (component.awoken_) component.OnDestroy();
  // The erase frees the component: its owner is taken first.
  GameObject& owner = *component.gameObject_;
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
  ++owner.componentsVersion_;
}

void Scene::DestroyNow(GameObject& root) {
  std::vector<GameObject*> subtree;
  MarkSubtree(root, subtree);
  ++Transform::hierarchyChanges_;
  for (GameObject* o : subtree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) c->destroyPending_ = true;
  }
  // Disable call-outs, then destruction call-outs, parents before children.
  for (GameObject* o : subtree) {
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      for (auto& c : o->components_) Deactivate(*c);
    }
    if (auto* routines = Routines()) {
      for (auto& c : o->components_) routines->StopOwner(c->handleId());
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->awoken_) {
        try {
          c->OnDestroy();
        } catch (const std::exception& e) {
          Log::Exception(e);
        }
      }
    }
  }
  if (Transform* parent = root.transform().parent()) parent->RemoveChild(&root.transform());
  root.transform().parent_ = nullptr;
  std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
  // Children first, so nothing outlives what it hangs from.
  std::vector<std::unique_ptr<GameObject>> owned;
  std::erase_if(objects_, [&](std::unique_ptr<GameObject>& p) {
    if (!doomed.contains(p.get())) return false;
    owned.push_back(std::move(p));
    return true;
  });
  while (!owned.empty()) owned.pop_back();
}

void Scene::FlushDestroyed(float scaledTime) {
  if (!delayedDestroy_.empty()) {
    std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) {
      if (d.dueTime > scaledTime) return false;
      if (Object* o = HandleTable::Resolve(d.id)) Destroy(o);
      return true;
    });
  }
  // Destruction call-outs may destroy more; those go in this same flush.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* object = HandleTable::Resolve(destroyQueue_[i]);
    if (!object) continue;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
      DestroyNow(*go);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
      DestroyComponentNow(*component);
    }
  }
  destroyQueue_.clear();
}

GameObject* Scene::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    std::string_view path = name.front() == '/' ? name.substr(1) : name;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& o : objects_) {
      if (o->transform().parent() || o->name() != rootName || o->destroyPending()) continue;
      Transform* t = o->transform().Find(path.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject& o) {
    if (o.name() != name) return false;
    found = &o;
    return true;
  });
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  ForEachObject(false, [&](GameObject& o) {
    if (o.CompareTag(tag)) found.push_back(&o);
    return false;
  });
  return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject& o) {
    if (!o.CompareTag(tag)) return false;
    found = &o;
    return true;
  });
  return found;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_) {
    if (!o->transform().parent() && !o->destroyPending()) found.push_back(o.get());
  }
  return found;
}

void Scene::BroadcastApplicationFocus(bool focused) {
  ForEachObject(false, [&](GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      if (o.components_[i]->enabled()) o.components_[i]->OnApplicationFocus(focused);
    }
    return false;
  });
}

void Scene::BroadcastApplicationPause(bool paused) {
  ForEachObject(false, [&](GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      if (o.components_[i]->enabled()) o.components_[i]->OnApplicationPause(paused);
    }
    return false;
  });
}

void Scene::BroadcastApplicationQuit() {
  ForEachObject(false, [&](GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      if (o.components_[i]->enabled()) o.components_[i]->OnApplicationQuit();
    }
    return false;
  });
}

void Scene::Clear() {
  destroyQueue_.clear();
  delayedDestroy_.clear();
  for (GameObject* root : roots()) DestroyNow(*root);
  // Anything left (objects pending destruction whose parent link was cut) goes too.
  while (!objects_.empty()) {
    GameObject& last = *objects_.back();
    DestroyNow(last.transform().root().gameObject());
  }
  startQueue_.clear();
}

}  // namespace eng
