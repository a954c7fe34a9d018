#include "camera/adjust_at_min_distance.h"

namespace vandrell {

void AdjustAtMinDistance::Awake() {
  SelfWidget = GetComponent<UiWidget>();
  if (UiAnchor* anchor = SelectedAnchor()) {
    InitialAnchorTransform = anchor->target;
    InitialAnchorRelative = anchor->relative;
    InitialAnchorAbsolute = anchor->absolute;
  }
  if (SelfWidget) {
    InitialWidth = SelfWidget->width();
    InitialHeight = SelfWidget->height();
  }
  if (SelectedRunOn == RunOn::Awake) Check();
}

void AdjustAtMinDistance::OnEnable() {
  if (SelectedRunOn == RunOn::Enable) Check();
}

void AdjustAtMinDistance::Start() {
  if (SelectedRunOn == RunOn::FirstFrame) Check();
}

void AdjustAtMinDistance::Update() {
  if (SelectedRunOn == RunOn::EveryFrame) Check();
}

UiAnchor* AdjustAtMinDistance::SelectedAnchor() const {
  UiWidget* self = SelfWidget.get();
  if (!self) return nullptr;
  switch (SelfSideToAdjust) {
    case Sides::Left: return &self->leftAnchor;
    case Sides::Right: return &self->rightAnchor;
    case Sides::Top: return &self->topAnchor;
    case Sides::Bottom: return &self->bottomAnchor;
  }
  return nullptr;
}

void AdjustAtMinDistance::Check() {
  UiWidget* self = SelfWidget.get();
  UiWidget* target = TargetWidget.get();
  UiAnchor* anchor = SelectedAnchor();
  if (!self || !target || !anchor) return;
  if (self->width() > InitialWidth || self->height() > InitialHeight) {
    anchor->Set(InitialAnchorTransform.get(), InitialAnchorRelative, InitialAnchorAbsolute);
    self->ResetAndUpdateAnchors();
  }
  const std::optional<UiCorners> corners = self->worldCorners();
  if (!corners) return;
  // Own edges in the target's local space, where the target spans its pivot-placed rectangle.
  const Transform& space = target->transform();
  const Vector3 bottomLeft = space.InverseTransformPoint((*corners)[0]);
  const Vector3 topRight = space.InverseTransformPoint((*corners)[2]);
  const Vector2 pivot = PivotFraction(target->pivot());
  const float w = target->width(), h = target->height();
  const float margin = MarginDistance;
  bool reaches = false;
  float relative = 0, absolute = 0;
  switch (SelfSideToAdjust) {
    case Sides::Left:
      reaches = bottomLeft.x <= Mathf::Round((1 - pivot.x) * w) + margin;
      relative = 1, absolute = margin;
      break;
    case Sides::Bottom:
      reaches = bottomLeft.y <= Mathf::Round((1 - pivot.y) * h) + margin;
      relative = 1, absolute = margin;
      break;
    case Sides::Right:
      reaches = topRight.x >= Mathf::Round(-pivot.x * w) - margin;
      relative = 0, absolute = -margin;
      break;
    case Sides::Top:
      reaches = topRight.y >= Mathf::Round(-pivot.y * h) - margin;
      relative = 0, absolute = -margin;
      break;
  }
  if (!reaches) return;
  anchor->Set(&target->transform(), relative, absolute);
  self->ResetAndUpdateAnchors();
}

}  // namespace vandrell
