#include "platform/ui/ui_scroll_view.h"

#include <algorithm>
#include <limits>

#include "platform/scene/transform.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_widget.h"

namespace eng {

Rect UiScrollView::contentBounds() const {
  Transform* c = content.get();
  if (!c) return {};
  Matrix4x4 toPanel = transform().worldToLocalMatrix();
  float x0 = std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
  for (UiWidget* w : c->gameObject().GetComponentsInChildren<UiWidget>()) {
    std::optional<UiCorners> corners = w->worldCorners();
    for (const Vector3& corner : *corners) {
      Vector3 p = toPanel.MultiplyPoint3x4(corner);
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  if (x0 > x1) return {};
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

void UiScrollView::DragBy(Vector2 pixelDelta) {
  UiRoot* root = GetComponentInParent<UiRoot>();
  float k = root ? root->pixelSizeAdjustment() : 1.0f;
  MoveBy(pixelDelta * k);
}

void UiScrollView::MoveBy(Vector2 units) {
  Transform* c = content.get();
  if (!c) return;
  if (movement == ScrollMovement::Vertical) units.x = 0;
  if (movement == ScrollMovement::Horizontal) units.y = 0;
  c->SetLocalPosition(c->localPosition() + Vector3(units.x, units.y, 0));
  Restrict();
}

void UiScrollView::ScrollBy(float steps) {
  // Wheel away from the user shows what is above (or to the left).
  Vector2 move = movement == ScrollMovement::Horizontal ? Vector2{steps * scrollWheelFactor, 0}
                                                        : Vector2{0, -steps * scrollWheelFactor};
  MoveBy(move);
}

void UiScrollView::ResetPosition() { Place(true); }

void UiScrollView::Restrict() { Place(false); }

void UiScrollView::Place(bool toStart) {
  Transform* c = content.get();
  UiPanel* panel = GetComponent<UiPanel>();
  if (!c || !panel) return;
  Rect view = panel->visibleRect();
  Rect bounds = contentBounds();
  // The shift along one axis that brings the content inside the view; content shorter than
  // the view, or a reset, lines it up with the view's start (top, or left).
  auto shift = [toStart](float viewMin, float viewMax, float min, float max, bool startAtMax) {
    if (toStart || max - min <= viewMax - viewMin) return startAtMax ? viewMax - max : viewMin - min;
    if (min > viewMin) return viewMin - min;
    if (max < viewMax) return viewMax - max;
    return 0.0f;
  };
  Vector3 p = c->localPosition();
  if (movement != ScrollMovement::Horizontal)
    p.y += shift(view.yMin(), view.yMax(), bounds.yMin(), bounds.yMax(), true);
  if (movement != ScrollMovement::Vertical)
    p.x += shift(view.xMin(), view.xMax(), bounds.xMin(), bounds.xMax(), false);
  c->SetLocalPosition(p);
}

UiScrollView* UiDragScrollView::Find() const { return GetComponentInParent<UiScrollView>(); }

void UiDragScrollView::OnDrag(Vector2 delta) {
  if (UiScrollView* s = Find()) s->DragBy(delta);
}

void UiDragScrollView::OnScroll(float steps) {
  if (UiScrollView* s = Find()) s->ScrollBy(steps);
}

}  // namespace eng
