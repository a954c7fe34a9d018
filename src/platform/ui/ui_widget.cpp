#include "platform/ui/ui_widget.h"

#include <algorithm>
#include <limits>

#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace eng {
namespace {

struct Extent {
  float xMin, yMin, xMax, yMax;
};

// The target's rectangle (or point) in the space of `space`.
Extent TargetExtent(Transform& target, const Matrix4x4& toSpace) {
  std::optional<UiCorners> corners;
  // A widget's rectangle before a panel's on the same object.
  UiRect* rect = target.gameObject().GetComponent<UiWidget>();
  if (!rect) rect = target.gameObject().GetComponent<UiRect>();
  if (rect) {
    if (auto* widget = dynamic_cast<UiWidget*>(rect)) widget->UpdateAnchors();
    corners = rect->worldCorners();
  }
  if (!corners) {
    Vector3 p = toSpace.MultiplyPoint3x4(target.position());
    return {p.x, p.y, p.x, p.y};
  }
  Extent e{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vector3& c : *corners) {
    Vector3 p = toSpace.MultiplyPoint3x4(c);
    e.xMin = std::min(e.xMin, p.x);
    e.yMin = std::min(e.yMin, p.y);
    e.xMax = std::max(e.xMax, p.x);
    e.yMax = std::max(e.yMax, p.y);
  }
  return e;
}

}  // namespace

void UiWidget::SetDimensions(float width, float height) {
  width_ = std::max(width, 0.0f);
  height_ = std::max(height, 0.0f);
}

Rect UiWidget::localRect() const {
  Vector2 p = PivotFraction(pivot_);
  return {-p.x * width_, -p.y * height_, width_, height_};
}

std::optional<UiCorners> UiWidget::worldCorners() const {
  Rect r = localRect();
  return CornersOf(transform(), r.xMin(), r.yMin(), r.xMax(), r.yMax());
}

Color UiWidget::drawColor() const {
  Color c = color_;
  c.a = finalAlpha();
  return c;
}

void UiWidget::SetAnchor(Transform* target, float left, float bottom, float right, float top) {
  leftAnchor.Set(target, left, 0);
  bottomAnchor.Set(target, bottom, 0);
  rightAnchor.Set(target, right, 0);
  topAnchor.Set(target, top, 0);
  ResetAnchors();
}

void UiWidget::UpdateAnchors() {
  if (!isAnchored() || anchoring_) return;
  int64_t frame = Time::frameCount();
  if (anchoredFrame_ == frame) return;
  anchoring_ = true;
  anchoredFrame_ = frame;

  Transform& self = transform();
  Matrix4x4 toParent = self.parent() ? self.parent()->worldToLocalMatrix() : Matrix4x4::identity;
  Vector3 position = self.localPosition();
  Vector3 scale = self.localScale();
  Rect r = localRect();
  UiEdges edges{position.x + r.xMin() * scale.x, position.y + r.yMin() * scale.y,
                position.x + r.xMax() * scale.x, position.y + r.yMax() * scale.y};
  auto anchorTo = [&](const UiAnchor& a, bool horizontal, float& edge) {
    Transform* target = a.target.get();
    if (!target || target == &self) return;
    Extent e = TargetExtent(*target, toParent);
    edge = horizontal ? AnchorEdge(e.xMin, e.xMax, a.relative, a.absolute)
                      : AnchorEdge(e.yMin, e.yMax, a.relative, a.absolute);
  };
  anchorTo(leftAnchor, true, edges.left);
  anchorTo(rightAnchor, true, edges.right);
  anchorTo(bottomAnchor, false, edges.bottom);
  anchorTo(topAnchor, false, edges.top);

  UiPlacement placed = PlaceBetweenEdges(edges, pivot_);
  self.SetLocalPosition({placed.position.x, placed.position.y, position.z});
  SetDimensions(placed.width / (scale.x != 0 ? scale.x : 1), placed.height / (scale.y != 0 ? scale.y : 1));
  anchoring_ = false;
}

void UiWidget::OnEnable() {
  if (anchorUpdate == AnchorUpdate::OnEnable) ResetAndUpdateAnchors();
}

void UiWidget::Start() {
  if (anchorUpdate == AnchorUpdate::OnStart) ResetAndUpdateAnchors();
}

GameObject* FindUiObject(Scene& scene, std::string_view name) {
  for (UiWidget* widget : scene.FindObjectsOfType<UiWidget>(true))
    if (widget->gameObject().name() == name) return &widget->gameObject();
  return nullptr;
}

}  // namespace eng
