#include "platform/ui/ui_rect.h"

#include "platform/scene/transform.h"

namespace eng {

float UiRect::finalAlpha() const {
  if (keptAlphaChanges_ != alphaChanges_ || keptHierarchyChanges_ != Transform::hierarchyChanges()) {
    keptAlpha_ = ComputeFinalAlpha();
    keptAlphaChanges_ = alphaChanges_;
    keptHierarchyChanges_ = Transform::hierarchyChanges();
  }
  return keptAlpha_;
}

float UiRect::ComputeFinalAlpha() const {
  float alpha = 1;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (c->destroyPending()) continue;
      if (const auto* r = dynamic_cast<const UiRect*>(c.get())) alpha *= r->localAlpha();
    }
  }
  return alpha;
}

UiCorners CornersOf(const Transform& t, float xMin, float yMin, float xMax, float yMax) {
  Matrix4x4 m = t.localToWorldMatrix();
  return {m.MultiplyPoint3x4({xMin, yMin, 0}), m.MultiplyPoint3x4({xMin, yMax, 0}),
          m.MultiplyPoint3x4({xMax, yMax, 0}), m.MultiplyPoint3x4({xMax, yMin, 0})};
}

}  // namespace eng
