#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/scene/object.h"

namespace eng {

// One pointer held down this frame: a finger or the left mouse button.
struct PointerSample {
  int id = 0;         // stable while held; the mouse is kMousePointerId
  Vector2 position;   // pixels, origin top-left
  bool isMouse = false;
};

inline constexpr int kMousePointerId = -1;

// Everything the UI reads of the pointing devices in one frame.
struct PointerFrame {
  std::vector<PointerSample> held;
  std::optional<Vector2> mousePosition;  // pixels, origin top-left; none without a mouse
  float scroll = 0;                      // wheel steps this frame, positive away from the user
};

// Where pointer frames come from: the input layer in the game, a script in tests.
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  virtual PointerFrame Read() = 0;
};

// A pointer source driven by hand.
class ScriptedPointers final : public PointerSource {
 public:
  void Press(int id, Vector2 position, bool isMouse = false);
  void Move(int id, Vector2 position);
  void Release(int id);
  void MoveMouse(Vector2 position) { mouse_ = position; }
  void Scroll(float steps) { scroll_ += steps; }
  PointerFrame Read() override;

 private:
  std::vector<PointerSample> held_;
  std::optional<Vector2> mouse_;
  float scroll_ = 0;
};

// A pointer the UI is following from press to release.
struct UiTouch {
  int id = 0;
  bool isMouse = false;
  Vector2 position;       // pixels, origin top-left
  Vector2 pressPosition;  // pixels, origin top-left
  Vector2 delta;          // this frame, pixels, y up
  Vector2 totalDelta;     // since the press, pixels, y up
  Ref<GameObject> pressed;  // the widget object pressed (none when it missed every hit box)
  bool dragStarted = false;
  double pressTime = 0;   // real seconds
};

struct UiEventSettings {
  float mouseDragThreshold = 4;    // pixels of travel before a mouse press becomes a drag
  float touchDragThreshold = 40;   // the same for fingers
  float doubleClickInterval = 0.35f;  // real seconds between two clicks on one object
};

// Turns pointer frames into press, click, double click, drag, drag end and scroll events on
// the objects under the pointers. A press goes to the top-most hit box; drags and the release
// go to the pressed object wherever the pointer is; a click needs a release on that same
// object without a drag. The frame a drag starts delivers the whole travel since the press.
class UiEventRouter {
 public:
  using HitTest = std::function<GameObject*(Vector2 pixel)>;

  void Process(const PointerFrame& frame, const HitTest& hitTest, double realTime,
               const UiEventSettings& settings);
  // Drops every touch, releasing what they pressed (focus loss, scene teardown).
  void CancelAll();
  const std::vector<UiTouch>& touches() const { return touches_; }

 private:
  void Release(UiTouch& touch, const HitTest& hitTest, double realTime,
               const UiEventSettings& settings);

  std::vector<UiTouch> touches_;
  Ref<GameObject> lastClicked_;
  double lastClickTime_ = -1e9;
};

// Calls fn on every enabled component of an active object; survives handlers that destroy
// or change the object.
void SendToComponents(GameObject* object, const std::function<void(Component&)>& fn);

}  // namespace eng
