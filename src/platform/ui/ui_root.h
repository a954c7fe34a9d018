#pragma once

#include "platform/math/vector2.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"

namespace eng {

// The top of a UI tree. Layout happens in a 1280 x 720 design space, UI units with y up and
// the origin at the screen centre. The whole design rectangle always fits the screen: the
// scale is the smaller of width / 1280 and height / 720, and the other side gets more units
// (4:3 sees 1280 x 960; 21:9 sees about 1680 x 720). Widgets anchored to the root's edges
// follow the real screen edges.
class UiRoot : public UiRect {
 public:
  static constexpr float kDesignWidth = 1280;
  static constexpr float kDesignHeight = 720;

  UiRoot() = default;
  UiRoot(const UiRoot&) = default;

  // Screen pixels per UI unit for a screen of this many pixels.
  static float PixelsPerUnit(Vector2 screenPixels);
  float pixelsPerUnit() const;
  // UI units per screen pixel: the factor a pixel measure is multiplied by to lay it out.
  float pixelSizeAdjustment() const { return 1.0f / pixelsPerUnit(); }
  // The screen in UI units.
  Vector2 size() const;

  // UI units (root space) to screen pixels (origin top-left) and back.
  Vector2 ToPixels(Vector2 ui) const;
  Vector2 FromPixels(Vector2 pixels) const;

  std::optional<UiCorners> worldCorners() const override;
  float localAlpha() const override { return 1; }

  void OnEnable() override;
  void OnDisable() override;
};

// Receives the pointer events for the UI tree it sits on (put it next to the UiRoot); a tree
// without one is drawn but not touchable. Its settings are the event thresholds.
class UiCamera : public Component {
 public:
  UiCamera() = default;
  UiCamera(const UiCamera&) = default;

  UiEventSettings settings;
  // The orthographic size of the UI view: one UI root is two units high in camera space.
  float orthographicSize() const { return 1; }

  // The pointers currently held, with what each pressed and whether it has started dragging.
  static const std::vector<UiTouch>& activeTouches();
};

}  // namespace eng
