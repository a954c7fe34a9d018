#pragma once

#include "platform/math/rect.h"
#include "platform/scene/transform.h"

namespace eng {

enum class ScrollMovement { Vertical, Horizontal, Both };

// A scroll list: a clipping panel on the same object shows part of `content`, which drags
// and wheel-scrolls and is kept inside the view (content smaller than the view rests at its
// top-left). Items forward their drags through UiDragScrollView.
class UiScrollView : public Component {
 public:
  UiScrollView() = default;
  UiScrollView(const UiScrollView&) = default;

  Ref<Transform> content;
  ScrollMovement movement = ScrollMovement::Vertical;
  float scrollWheelFactor = 40;  // UI units per wheel step

  // Moves the content by a pointer delta (pixels, y up) or by UI units.
  void DragBy(Vector2 pixelDelta);
  void MoveBy(Vector2 units);
  void ScrollBy(float wheelSteps);
  // Back to the top-left of the content.
  void ResetPosition();
  // Content bounds in the panel's space, UI units (empty rect at the origin when no widgets).
  Rect contentBounds() const;

  void OnDrag(Vector2 delta) override { DragBy(delta); }
  void OnScroll(float steps) override { ScrollBy(steps); }

 private:
  void Restrict();
  void Place(bool toStart);
};

// On a list item: its drags and wheel steps scroll the nearest scroll view above it.
class UiDragScrollView : public Component {
 public:
  UiDragScrollView() = default;
  UiDragScrollView(const UiDragScrollView&) = default;

  void OnDrag(Vector2 delta) override;
  void OnScroll(float steps) override;

 private:
  UiScrollView* Find() const;
};

}  // namespace eng
