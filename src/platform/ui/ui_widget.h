#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/ui/ui_anchor.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_rect.h"

namespace eng {

class UiPanel;
class UiResources;

// When anchored sides are recomputed.
enum class AnchorUpdate { OnUpdate, OnEnable, OnStart };

// A rectangle of the UI with pivot, size, depth and colour, placed by its transform's local
// position (UI units, y up) and optionally by anchors on each side. The base draws nothing;
// sprites, labels and textures fill geometry.
class UiWidget : public UiRect {
 public:
  UiWidget() = default;
  UiWidget(const UiWidget&) = default;

  Pivot pivot() const { return pivot_; }
  void SetPivot(Pivot pivot) { pivot_ = pivot; }
  float width() const { return width_; }
  float height() const { return height_; }
  void SetDimensions(float width, float height);
  void SetWidth(float width) { SetDimensions(width, height_); }
  void SetHeight(float height) { SetDimensions(width_, height); }
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) {
    if (color.a != color_.a) AlphaChanged();
    color_ = color;
  }
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha) {
    if (alpha != color_.a) AlphaChanged();
    color_.a = alpha;
  }

  // The rectangle in the widget's own space, the pivot at the origin.
  Rect localRect() const;
  std::optional<UiCorners> worldCorners() const override;
  float localAlpha() const override { return color_.a; }
  // Colour with the inherited alpha, as drawn.
  Color drawColor() const;

  UiAnchor leftAnchor, bottomAnchor, rightAnchor, topAnchor;
  AnchorUpdate anchorUpdate = AnchorUpdate::OnUpdate;
  bool isAnchored() const {
    return leftAnchor.isSet() || bottomAnchor.isSet() || rightAnchor.isSet() || topAnchor.isSet();
  }
  // All four sides to one target at the given fractions, no offsets.
  void SetAnchor(Transform* target, float left, float bottom, float right, float top);
  // Forgets this frame's anchoring so the next update recomputes from the targets.
  void ResetAnchors() { anchoredFrame_ = -1; }
  // Recomputes the anchored sides now (targets first, once per frame each).
  void UpdateAnchors();
  void ResetAndUpdateAnchors() {
    ResetAnchors();
    UpdateAnchors();
  }

  // Geometry in local space; drawn in depth order by the UI system.
  virtual void Fill(UiMesh& /*mesh*/, UiResources& /*resources*/, float /*pixelsPerUnit*/) {}

  void OnEnable() override;
  void Start() override;

 private:
  Pivot pivot_ = Pivot::Center;
  float width_ = 100;   // UI units
  float height_ = 100;  // UI units
  int depth_ = 0;
  Color color_ = Color::white;
  int64_t anchoredFrame_ = -1;
  bool anchoring_ = false;  // guards cycles of widgets anchored to each other
};

// The first object carrying a widget with this name, active or not: screens are built
// inactive, so the scene's active-only look-up would miss them.
GameObject* FindUiObject(Scene& scene, std::string_view name);

}  // namespace eng
