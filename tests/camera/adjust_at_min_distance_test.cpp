#include <gtest/gtest.h>

#include "camera/adjust_at_min_distance.h"
#include "platform/engine.h"

namespace vandrell {
namespace {

using Sides = AdjustAtMinDistance::Sides;

// A 200 x 100 target at the centre and a 100 x 50 widget beside it; returns the widget's edges
// in root units after the check.
struct Layout {
  Engine engine;
  GameObject& ui = engine.scene().CreateObject("UI");
  UiWidget* target = nullptr;
  UiWidget* self = nullptr;

  Layout(Vector2 selfPosition, Sides side, float margin) {
    ui.AddComponent<UiRoot>();
    GameObject& t = engine.scene().CreateObject("Target", &ui.transform());
    target = &t.AddComponent<UiWidget>();
    target->SetDimensions(200, 100);
    GameObject& s = engine.scene().CreateObject("Self", &ui.transform());
    s.SetActive(false);
    s.transform().SetLocalPosition({selfPosition.x, selfPosition.y, 0});
    self = &s.AddComponent<UiWidget>();
    self->SetDimensions(100, 50);
    auto& adjust = s.AddComponent<AdjustAtMinDistance>();
    adjust.TargetWidget = target;
    adjust.MarginDistance = margin;
    adjust.SelfSideToAdjust = side;
    s.SetActive(true);
  }

  Rect edges() const {
    const UiCorners corners = *self->worldCorners();
    const Vector3 a = ui.transform().InverseTransformPoint(corners[0]);
    const Vector3 b = ui.transform().InverseTransformPoint(corners[2]);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
};

TEST(AdjustAtMinDistanceTest, ASideThatReachesTheTargetIsHeldClearOfIt) {
  struct Case {
    Vector2 position;
    Sides side;
    float expectedEdge;  // the adjusted side, root units
  };
  for (Case c : {Case{{150, 0}, Sides::Left, 110}, Case{{-150, 0}, Sides::Right, -110},
                 Case{{0, 60}, Sides::Bottom, 60}, Case{{0, -60}, Sides::Top, -60},
                 Case{{400, 0}, Sides::Left, 350}}) {
    Layout layout(c.position, c.side, 10);
    const Rect r = layout.edges();
    const float edge = c.side == Sides::Left ? r.xMin() : c.side == Sides::Right ? r.xMax()
                       : c.side == Sides::Bottom ? r.yMin() : r.yMax();
    EXPECT_NEAR(edge, c.expectedEdge, 0.5f) << int(c.side) << " at " << c.position.x << ", " << c.position.y;
  }
}

}  // namespace
}  // namespace vandrell
