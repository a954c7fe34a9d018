#pragma once

#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/scene/transform.h"

namespace eng {

// Where a widget's reference point sits on its rectangle: the nine pivots.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The pivot as fractions of the size, (0, 0) bottom-left, (1, 1) top-right.
Vector2 PivotFraction(Pivot pivot);

// One side of a widget tied to a target: the side sits at the fraction `relative` across the
// target's matching extent (0 = its left or bottom edge, 1 = its right or top edge) plus
// `absolute` UI units. A target without a rectangle counts as a point.
struct UiAnchor {
  Ref<Transform> target;
  float relative = 0;
  float absolute = 0;  // UI units

  bool isSet() const { return static_cast<bool>(target); }
  void Set(Transform* newTarget, float newRelative, float newAbsolute) {
    target = newTarget;
    relative = newRelative;
    absolute = newAbsolute;
  }
};

// Edge positions in the widget's parent space.
struct UiEdges {
  float left = 0, bottom = 0, right = 0, top = 0;
};

struct UiPlacement {
  Vector2 position;  // of the pivot, parent space
  float width = 0, height = 0;
};

// The anchored side: Lerp(targetMin, targetMax, relative) + absolute, unclamped.
float AnchorEdge(float targetMin, float targetMax, float relative, float absolute);

// Position and size from four edges: sizes round to whole units (at least 2, as a widget
// never collapses), the pivot lands at its fraction of the unrounded edges.
UiPlacement PlaceBetweenEdges(const UiEdges& edges, Pivot pivot);

}  // namespace eng
