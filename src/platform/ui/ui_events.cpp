#include "platform/ui/ui_events.h"

#include <algorithm>

#include "platform/scene/transform.h"

namespace eng {

void ScriptedPointers::Press(int id, Vector2 position, bool isMouse) {
  Release(id);
  held_.push_back({id, position, isMouse});
  if (isMouse) mouse_ = position;
}

void ScriptedPointers::Move(int id, Vector2 position) {
  for (PointerSample& p : held_) {
    if (p.id == id) {
      p.position = position;
      if (p.isMouse) mouse_ = position;
    }
  }
}

void ScriptedPointers::Release(int id) {
  std::erase_if(held_, [id](const PointerSample& p) { return p.id == id; });
}

PointerFrame ScriptedPointers::Read() {
  PointerFrame frame{held_, mouse_, scroll_};
  scroll_ = 0;
  return frame;
}

void SendToComponents(GameObject* object, const std::function<void(Component&)>& fn) {
  if (!object || !object->activeInHierarchy()) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components()) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (c && c->enabled() && !c->destroyPending() && c->gameObject().activeInHierarchy()) fn(*c);
  }
}

void UiEventRouter::Process(const PointerFrame& frame, const HitTest& hitTest, double realTime,
                            const UiEventSettings& settings) {
  // Releases first, so a finger lifted and another put down in one frame stay apart.
  for (size_t i = 0; i < touches_.size();) {
    bool held = std::any_of(frame.held.begin(), frame.held.end(),
                            [&](const PointerSample& p) { return p.id == touches_[i].id; });
    if (held) {
      ++i;
      continue;
    }
    UiTouch touch = touches_[i];
    touches_.erase(touches_.begin() + static_cast<long>(i));
    Release(touch, hitTest, realTime, settings);
  }

  for (const PointerSample& sample : frame.held) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const UiTouch& t) { return t.id == sample.id; });
    if (it == touches_.end()) {
      UiTouch touch;
      touch.id = sample.id;
      touch.isMouse = sample.isMouse;
      touch.position = touch.pressPosition = sample.position;
      touch.pressTime = realTime;
      touch.pressed = hitTest(sample.position);
      touches_.push_back(touch);
      SendToComponents(touch.pressed.get(), [](Component& c) { c.OnPress(true); });
      continue;
    }
    UiTouch& touch = *it;
    // Screen pixels grow downwards; UI deltas point up.
    touch.delta = {sample.position.x - touch.position.x, touch.position.y - sample.position.y};
    touch.position = sample.position;
    touch.totalDelta += touch.delta;
    if (touch.delta == Vector2::zero) continue;
    Vector2 dragDelta = touch.delta;
    if (!touch.dragStarted) {
      float threshold = touch.isMouse ? settings.mouseDragThreshold : settings.touchDragThreshold;
      if (touch.totalDelta.sqrMagnitude() < threshold * threshold) continue;
      touch.dragStarted = true;
      dragDelta = touch.totalDelta;
    }
    SendToComponents(touch.pressed.get(), [&](Component& c) { c.OnDrag(dragDelta); });
  }

  if (frame.scroll != 0 && frame.mousePosition) {
    float steps = frame.scroll;
    SendToComponents(hitTest(*frame.mousePosition), [steps](Component& c) { c.OnScroll(steps); });
  }
}

void UiEventRouter::Release(UiTouch& touch, const HitTest& hitTest, double realTime,
                            const UiEventSettings& settings) {
  GameObject* pressed = touch.pressed.get();
  if (!pressed) return;
  SendToComponents(pressed, [](Component& c) { c.OnPress(false); });
  if (touch.dragStarted) {
    SendToComponents(touch.pressed.get(), [](Component& c) { c.OnDragEnd(); });
    return;
  }
  if (!touch.pressed || hitTest(touch.position) != touch.pressed.get()) return;
  bool isDouble = lastClicked_ == touch.pressed.get() &&
                  realTime - lastClickTime_ <= settings.doubleClickInterval;
  SendToComponents(touch.pressed.get(), [](Component& c) { c.OnClick(); });
  if (isDouble) {
    SendToComponents(touch.pressed.get(), [](Component& c) { c.OnDoubleClick(); });
    lastClicked_ = nullptr;  // a third tap starts a new pair
  } else {
    lastClicked_ = touch.pressed.get();
    lastClickTime_ = realTime;
  }
}

void UiEventRouter::CancelAll() {
  std::vector<UiTouch> touches = std::move(touches_);
  touches_.clear();
  for (UiTouch& t : touches) {
    SendToComponents(t.pressed.get(), [](Component& c) { c.OnPress(false); });
    if (t.dragStarted) SendToComponents(t.pressed.get(), [](Component& c) { c.OnDragEnd(); });
  }
}

}  // namespace eng
