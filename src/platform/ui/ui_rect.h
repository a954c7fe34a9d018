#pragma once

#include <array>
#include <optional>

#include "platform/math/vector3.h"
#include "platform/scene/object.h"

namespace eng {

// Corners in world space: bottom-left, top-left, top-right, bottom-right.
using UiCorners = std::array<Vector3, 4>;

// Something in the UI tree with an alpha its children inherit and, usually, a rectangle that
// anchors can follow: widgets, panels and the root.
class UiRect : public Component {
 public:
  UiRect() { AlphaChanged(); }
  UiRect(const UiRect& other) : Component(other) { AlphaChanged(); }
  ~UiRect() override { AlphaChanged(); }
  virtual std::optional<UiCorners> worldCorners() const = 0;
  virtual float localAlpha() const = 0;
  // The alpha things on this object are drawn with: the product of the alphas of every UiRect
  // on this object and on each object above it (a panel and a widget may share an object).
  // Kept until any UiRect's alpha changes, one is added or removed, or the tree changes shape.
  float finalAlpha() const;

 protected:
  // Every kept final alpha goes stale: called by whatever changes a local alpha.
  static void AlphaChanged() { ++alphaChanges_; }

 private:
  float ComputeFinalAlpha() const;
  static inline uint64_t alphaChanges_ = 0;
  mutable float keptAlpha_ = 1;
  mutable uint64_t keptAlphaChanges_ = ~uint64_t(0), keptHierarchyChanges_ = ~uint64_t(0);
};

// The corners of a rectangle in a transform's local space, in UiCorners order.
UiCorners CornersOf(const Transform& transform, float xMin, float yMin, float xMax, float yMax);

}  // namespace eng
