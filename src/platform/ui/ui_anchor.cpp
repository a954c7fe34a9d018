#include "platform/ui/ui_anchor.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace eng {

Vector2 PivotFraction(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

float AnchorEdge(float targetMin, float targetMax, float relative, float absolute) {
  return Mathf::LerpUnclamped(targetMin, targetMax, relative) + absolute;
}

UiPlacement PlaceBetweenEdges(const UiEdges& e, Pivot pivot) {
  constexpr float kMinSize = 2;
  Vector2 p = PivotFraction(pivot);
  UiPlacement out;
  out.position = {Mathf::LerpUnclamped(e.left, e.right, p.x),
                  Mathf::LerpUnclamped(e.bottom, e.top, p.y)};
  out.width = std::max(kMinSize, std::floor(e.right - e.left + 0.5f));
  out.height = std::max(kMinSize, std::floor(e.top - e.bottom + 0.5f));
  return out;
}

}  // namespace eng
