#include "platform/ui/ui_rect.h"

#include "platform/scene/transform.h"

namespace eng {

UiRect* UiRect::parentRect() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* r = t->gameObject().GetComponent<UiRect>()) return r;
  }
  return nullptr;
}

float UiRect::finalAlpha() const {
  UiRect* parent = parentRect();
  return localAlpha() * (parent ? parent->finalAlpha() : 1.0f);
}

UiCorners CornersOf(const Transform& t, float xMin, float yMin, float xMax, float yMax) {
  Matrix4x4 m = t.localToWorldMatrix();
  return {m.MultiplyPoint3x4({xMin, yMin, 0}), m.MultiplyPoint3x4({xMin, yMax, 0}),
          m.MultiplyPoint3x4({xMax, yMax, 0}), m.MultiplyPoint3x4({xMax, yMin, 0})};
}

}  // namespace eng
