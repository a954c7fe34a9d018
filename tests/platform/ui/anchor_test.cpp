#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace eng {
namespace {

struct Side {
  float relative, absolute;
};
struct AnchorCase {
  const char* what;
  Rect target;  // x, y of the target widget's centre, then its size; size 0 = a bare transform
  Pivot pivot;
  std::optional<Side> left, bottom, right, top;
  Vector2 startPosition, startSize;
  Vector2 position, size;  // expected
};

const AnchorCase kAnchorCases[] = {
    {"stretched over the target", {0, 0, 200, 100}, Pivot::Center,
     Side{0, 0}, Side{0, 0}, Side{1, 0}, Side{1, 0}, {5, 5}, {10, 10}, {0, 0}, {200, 100}},
    {"right half of the target (siren on)", {100, 50, 200, 100}, Pivot::Center,
     Side{0.5f, 0}, Side{0, 0}, Side{1, 0}, Side{1, 0}, {0, 0}, {10, 10}, {150, 50}, {100, 100}},
    {"left half, pivot left", {0, 0, 200, 100}, Pivot::Left,
     Side{0, 0}, Side{0, 0}, Side{0.5f, 0}, Side{1, 0}, {0, 0}, {10, 10}, {-100, 0}, {100, 100}},
    {"insets on every side", {0, 0, 200, 100}, Pivot::Center,
     Side{0, 10}, Side{0, 20}, Side{1, -10}, Side{1, -20}, {0, 0}, {10, 10}, {0, 0}, {180, 60}},
    {"only the right edge, 5 units in (gauge bar)", {0, 0, 200, 40}, Pivot::Left,
     std::nullopt, std::nullopt, Side{0.3f, -5}, std::nullopt, {-100, 0}, {50, 20}, {-100, 0}, {55, 20}},
    {"top-left pivot lands on the top-left edge", {0, 0, 200, 100}, Pivot::TopLeft,
     Side{0, 0}, Side{0, 0}, Side{1, 0}, Side{1, 0}, {0, 0}, {10, 10}, {-100, 50}, {200, 100}},
    {"a bare transform is a point", {300, 200, 0, 0}, Pivot::Center,
     Side{0, -50}, Side{0, -25}, Side{1, 50}, Side{1, 25}, {0, 0}, {10, 10}, {300, 200}, {100, 50}},
    {"sizes round to whole units", {0, 0, 200, 100}, Pivot::BottomLeft,
     Side{0, 0}, Side{0, 0}, Side{0.503f, 0}, Side{0.498f, 0}, {0, 0}, {10, 10}, {-100, -50}, {101, 50}},
    {"relative beyond the target", {0, 0, 200, 100}, Pivot::Center,
     Side{-0.5f, 0}, Side{0, 0}, Side{1.5f, 0}, Side{1, 0}, {0, 0}, {10, 10}, {0, 0}, {400, 100}},
    {"sides crossing collapse to the minimum", {0, 0, 200, 100}, Pivot::BottomLeft,
     Side{1, 0}, Side{0, 0}, Side{0, 0}, Side{1, 0}, {0, 0}, {10, 10}, {100, -50}, {2, 100}},
};

class AnchorTest : public UiFixture {};

TEST_F(AnchorTest, PlacesSidesOnTheirTargets) {
  for (const AnchorCase& c : kAnchorCases) {
    Transform* target;
    if (c.target.width > 0) {
      target = &Add<UiWidget>("target", {c.target.x, c.target.y}, {c.target.width, c.target.height})
                    .transform();
    } else {
      target = &CreateGameObject("point", &root->transform()).transform();
      target->SetLocalPosition({c.target.x, c.target.y, 0});
    }
    UiWidget& w = Add<UiWidget>("anchored", c.startPosition, c.startSize);
    w.SetPivot(c.pivot);
    auto set = [&](UiAnchor& a, const std::optional<Side>& s) {
      if (s) a.Set(target, s->relative, s->absolute);
    };
    set(w.leftAnchor, c.left);
    set(w.bottomAnchor, c.bottom);
    set(w.rightAnchor, c.right);
    set(w.topAnchor, c.top);
    w.ResetAndUpdateAnchors();
    Vector3 p = w.transform().localPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-3) << c.what;
    EXPECT_NEAR(p.y, c.position.y, 1e-3) << c.what;
    EXPECT_EQ(w.width(), c.size.x) << c.what;
    EXPECT_EQ(w.height(), c.size.y) << c.what;
    CurrentScene().DestroyImmediate(&w.gameObject());
    CurrentScene().DestroyImmediate(&target->gameObject());
  }
}

TEST_F(AnchorTest, TargetsInOtherSpacesAndChainsResolveInOneUpdate) {
  // B hangs off the root's right edge; A sits inside B, and A is updated first.
  GameObject& holder = CreateGameObject("holder", &root->transform());
  holder.transform().SetLocalPosition({-200, 100, 0});
  UiWidget& b = Add<UiWidget>("B", {0, 0}, {10, 10});
  b.SetAnchor(&root->transform(), 0.75f, 0.5f, 1, 1);
  UiWidget& a = Add<UiWidget>("A", {0, 0}, {10, 10}, &holder.transform());
  a.SetAnchor(&b.transform(), 0, 0, 1, 1);
  a.ResetAndUpdateAnchors();
  // B spans x 320..640 and y 0..360 in root space; A's parent is moved by (-200, 100).
  EXPECT_EQ(b.width(), 320);
  EXPECT_EQ(b.height(), 360);
  EXPECT_EQ(a.width(), 320);
  EXPECT_EQ(a.height(), 360);
  EXPECT_NEAR(a.transform().localPosition().x, 480 + 200, 1e-3);
  EXPECT_NEAR(a.transform().localPosition().y, 180 - 100, 1e-3);
}

// The drawing walk is kept from frame to frame: each kind of change to the tree must still show.
TEST_F(AnchorTest, TheKeptWalkSeesEveryChangeToTheTree) {
  GameObject& group = CreateGameObject("group", &root->transform());
  UiPanel& panel = group.AddComponent<UiPanel>();
  UiSprite& a = Add<UiSprite>("a", {0, 0}, {100, 100}, &group.transform());
  UiSprite& b = Add<UiSprite>("b", {0, 0}, {100, 100}, &group.transform());
  a.SetSpriteName("WhiteSquare");
  b.SetSpriteName("WhiteSquare");
  auto drawn = [&] {
    Draw2DState::queue() = Draw2DQueue{};
    Frame();
    return ui.lastDrawnWidgetCount();
  };
  EXPECT_EQ(drawn(), 2);
  EXPECT_EQ(drawn(), 2);
  b.gameObject().SetActive(false);
  EXPECT_EQ(drawn(), 1);
  b.gameObject().SetActive(true);
  a.SetEnabled(false);
  EXPECT_EQ(drawn(), 1);
  a.SetEnabled(true);
  Add<UiSprite>("c", {0, 0}, {100, 100}, &b.transform()).SetSpriteName("WhiteSquare");
  EXPECT_EQ(drawn(), 3);
  group.SetActive(false);
  EXPECT_EQ(drawn(), 0);
  group.SetActive(true);
  a.transform().SetParent(&root->transform());
  panel.SetEnabled(false);
  EXPECT_EQ(drawn(), 3);

  // Settings read every frame: a panel's clipping switched on, a widget moved.
  panel.SetEnabled(true);
  drawn();
  panel.clipping = true;
  drawn();
  const auto clipped = [] {
    int n = 0;
    for (const Draw2DBatch& batch : Draw2DState::queue().batches) n += batch.clip.has_value();
    return n;
  };
  EXPECT_GT(clipped(), 0);
  panel.clipping = false;
  drawn();
  EXPECT_EQ(clipped(), 0);
  const auto rightmost = [] {
    float x = -1e9f;
    for (const Vertex2D& v : Draw2DState::queue().vertices) x = std::max(x, v.position.x);
    return x;
  };
  const float before = rightmost();
  a.transform().SetLocalPosition(a.transform().localPosition() + Vector3(200, 0, 0));
  drawn();
  EXPECT_GT(rightmost(), before + 100);
}

TEST(UiRootTest, ARootMadeBeforeTheSystemIsDrawnToo) {
  Draw2DState::queue() = Draw2DQueue{};
  Engine engine;
  GameObject& early = CreateGameObject("early");
  early.AddComponent<UiRoot>();
  GameObject& w = CreateGameObject("w", &early.transform());
  w.AddComponent<UiSprite>().SetSpriteName("WhiteSquare");
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
  engine.StepFrame(1.0f / 60);
  EXPECT_EQ(ui.lastDrawnWidgetCount(), 1);
}

struct ScreenCase {
  Vector2 pixels;
  float pixelsPerUnit;
  Vector2 uiSize;
};

TEST_F(AnchorTest, RootFitsTheDesignRectangleOnEveryScreen) {
  const ScreenCase cases[] = {
      {{1280, 720}, 1, {1280, 720}},       {{1920, 1080}, 1.5f, {1280, 720}},
      {{1024, 768}, 0.8f, {1280, 960}},    {{2560, 1080}, 1.5f, {2560 / 1.5f, 720}},
      {{640, 360}, 0.5f, {1280, 720}},
  };
  UiWidget& full = Add<UiWidget>("full", {0, 0}, {10, 10});
  full.SetAnchor(&root->transform(), 0, 0, 1, 1);
  for (const ScreenCase& c : cases) {
    ui.SetScreenSizeOverride(c.pixels);
    EXPECT_FLOAT_EQ(root->pixelsPerUnit(), c.pixelsPerUnit) << c.pixels.x;
    EXPECT_NEAR(root->size().x, c.uiSize.x, 1e-3) << c.pixels.x;
    EXPECT_NEAR(root->size().y, c.uiSize.y, 1e-3) << c.pixels.x;
    full.ResetAndUpdateAnchors();
    EXPECT_EQ(full.width(), std::floor(c.uiSize.x + 0.5f)) << c.pixels.x;
    // The top-left corner of the UI is the top-left pixel.
    Vector2 corner = root->ToPixels({-root->size().x / 2, root->size().y / 2});
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
    EXPECT_NEAR(root->FromPixels(c.pixels).x, root->size().x / 2, 1e-3);
  }
}

TEST_F(AnchorTest, OnUpdateAnchorsFollowTheirTargetEveryFrame) {
  UiWidget& target = Add<UiWidget>("target", {0, 0}, {200, 100});
  UiWidget& w = Add<UiWidget>("w", {0, 0}, {10, 10});
  w.SetAnchor(&target.transform(), 0, 0, 1, 1);
  Frame();
  EXPECT_EQ(w.width(), 200);
  target.SetDimensions(300, 100);
  target.transform().SetLocalPosition({50, 0, 0});
  Frame();
  EXPECT_EQ(w.width(), 300);
  EXPECT_NEAR(w.transform().localPosition().x, 50, 1e-3);
}

}  // namespace
}  // namespace eng
