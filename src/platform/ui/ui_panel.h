#pragma once

#include "platform/math/rect.h"
#include "platform/ui/ui_rect.h"

namespace eng {

// Groups the widgets below it: its alpha multiplies theirs, its depth orders it against other
// panels (widgets sort by their own depth inside their panel), and with clipping on it cuts
// everything below it to its clip rectangle.
class UiPanel : public UiRect {
 public:
  UiPanel() = default;
  UiPanel(const UiPanel&) = default;

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) {
    if (alpha != alpha_) AlphaChanged();
    alpha_ = alpha;
  }
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }

  bool clipping = false;
  // Clip rectangle in the panel's local space, UI units; offset moves the view over content.
  Rect clipRect{-100, -100, 200, 200};
  Vector2 clipOffset{0, 0};

  // The visible region in local space (clipRect moved by clipOffset).
  Rect visibleRect() const {
    return {clipRect.x + clipOffset.x, clipRect.y + clipOffset.y, clipRect.width, clipRect.height};
  }
  // A clipping panel has the clip rectangle; others have no rectangle of their own.
  std::optional<UiCorners> worldCorners() const override;
  float localAlpha() const override { return alpha_; }

 private:
  float alpha_ = 1;
  int depth_ = 0;
};

}  // namespace eng
