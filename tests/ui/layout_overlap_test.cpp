// Every screen and overlay at four screen shapes: no touchable control meets another one, the
// space kept for the banner or the ride's map, and a click on a control that shows reaches it;
// the ride's display items meet neither one another nor a control.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/game_scene.h"
#include "desktop/frame_counter.h"
#include "desktop/ride_hints.h"
#include "platform/engine.h"
#include "ui/game_screens.h"
#include "ui/message_popup_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_cycler.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

struct Shape {
  const char* name;
  float width, height;
};

struct Placed {
  GameObject* object;
  Rect pixels;
};

class LayoutOverlapTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
    ui.SetScreenSizeOverride(Vector2{GetParam().width, GetParam().height});
    GameObject& managers = engine.scene().CreateObject("Managers");
    managers.AddComponent<ScreenManager>();
    managers.AddComponent<MessagePopupManager>();
    managers.AddComponent<MiscUIManager>();
    root = BuildGameScreens(engine.scene(), GameScreensFolder());
    ASSERT_NE(root, nullptr);
    cycler = root->GetComponent<ScreenCycler>();
    ASSERT_NE(cycler, nullptr);
  }
  void TearDown() override { engine.Shutdown(); }

  // The widget's rectangle on the screen, pixels from the top-left.
  Rect PixelsOf(const UiWidget& widget) const {
    const UiRoot* ui = root->GetComponent<UiRoot>();
    const UiCorners corners = *widget.worldCorners();
    const Matrix4x4 toRoot = ui->transform().worldToLocalMatrix();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& corner : corners) {
      const Vector3 local = toRoot.MultiplyPoint3x4(corner);
      const Vector2 p = ui->ToPixels({local.x, local.y});
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
  }

  // The controls on show: active hit boxes smaller than most of the screen (dimmers, drag
  // areas and the wait overlay's catch-all are not controls).
  std::vector<Placed> Controls() {
    std::vector<Placed> found;
    const Shape shape = GetParam();
    for (UiHitBox* box : engine.scene().FindObjectsOfType<UiHitBox>()) {
      GameObject& object = box->gameObject();
      const UiWidget* widget = object.GetComponent<UiWidget>();
      if (!widget || !object.activeInHierarchy() || !box->enabled()) continue;
      const Rect r = PixelsOf(*widget);
      if (r.width * r.height > 0.4f * shape.width * shape.height) continue;
      found.push_back({&object, r});
    }
    return found;
  }

  // Space kept for the banner or the map; what lies behind a dialog is covered by it (dialogs
  // hide the banner or keep their controls clear of it themselves).
  std::vector<Rect> Reserved(const char* name, const UiModal* dialog) {
    std::vector<Rect> found;
    for (UiWidget* widget : engine.scene().FindObjectsOfType<UiWidget>()) {
      GameObject& object = widget->gameObject();
      if (object.name() != name || !object.activeInHierarchy() || (dialog && !dialog->Holds(object))) continue;
      found.push_back(PixelsOf(*widget));
    }
    return found;
  }

  static bool Holds(const GameObject& outer, const GameObject& inner) {
    for (const Transform* t = &inner.transform(); t; t = t->parent())
      if (&t->gameObject() == &outer) return true;
    return false;
  }
  static bool Meet(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 1 && h > 1;
  }

  Engine engine;
  GameObject* root = nullptr;
  ScreenCycler* cycler = nullptr;
};

TEST_P(LayoutOverlapTest, ControlsNeitherMeetNorHideAndEveryShownOneTakesItsClick) {
  UiSystem& ui = *UiSystem::Current();
  std::ostringstream faults;
  for (int step = 0; step < ScreenCycler::stepCount(); ++step) {
    cycler->ShowStep(step);
    engine.RunFrames(2, 1.0f / 60);
    const std::string where = ScreenCycler::StepName(step) + ": ";
    // Behind an open dialog the controls are covered on purpose; a click there must not reach
    // them, and the dialog's own controls must each take theirs.
    const UiModal* dialog = UiModal::Front();
    std::vector<Placed> shown;
    for (const Placed& control : Controls()) {
      const Vector2 centre = control.pixels.center();
      GameObject* hit = ui.HitTest(centre);
      const bool behindDialog = dialog && !dialog->Holds(*control.object);
      if (behindDialog) {
        if (hit && Holds(*control.object, *hit)) faults << where << control.object->name() << " takes a click through the dialog\n";
        continue;
      }
      if (!hit || !Holds(*control.object, *hit))
        faults << where << control.object->name() << " is covered by " << (hit ? hit->name() : "nothing") << "\n";
      shown.push_back(control);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Placed &a = shown[i], &b = shown[j];
        if (Holds(*a.object, *b.object) || Holds(*b.object, *a.object)) continue;
        if (Meet(a.pixels, b.pixels)) faults << where << a.object->name() << " meets " << b.object->name() << "\n";
      }
      for (const char* reserved : {"BannerStrip", "MinimapArea"})
        for (const Rect& r : Reserved(reserved, dialog))
          if (Meet(shown[i].pixels, r)) faults << where << shown[i].object->name() << " meets the " << reserved << "\n";
    }
  }
  EXPECT_EQ(faults.str(), "") << GetParam().name;
}

// The counters, the speed dial, the fuel gauge, the message line and the map of the ride, and
// the two overlays drawn over it: the frame counter and the key hints. The hints stand where the
// touch controls would and show only while those are hidden.
TEST_P(LayoutOverlapTest, TheRidesDisplayItemsMeetNeitherOneAnotherNorAControl) {
  const Shape shape = GetParam();
  const Vector2 screen{shape.width, shape.height};
  struct Item {
    std::string name;
    Rect pixels;
    bool besideTouchControls;
  };
  const Rect counter = FrameCounterBox(screen, "16.67 ms");
  const Rect fps = FrameCounterBox(screen, "999 FPS");
  const std::vector<std::string> hints = {"V camera", "Q / C siren", "Escape pause", "M map", "F1 controls"};
  std::ostringstream faults;
  int rideSteps = 0;
  for (int step = 0; step < ScreenCycler::stepCount(); ++step) {
    cycler->ShowStep(step);
    engine.RunFrames(2, 1.0f / 60);
    if (!ScreenManager::instance->IsScreenTopmostActive(ScreenManager::ScreenType::Ingame) || UiModal::Front()) continue;
    ++rideSteps;
    const std::string where = ScreenCycler::StepName(step) + ": ";
    std::vector<Item> items = {{"the frame counter", Rect::MinMaxRect(std::min(counter.xMin(), fps.xMin()), counter.yMin(),
                                                                      std::max(counter.xMax(), fps.xMax()), counter.yMax()),
                                true},
                               {"the key hints", RideHintsBox(screen, hints), false}};
    for (UiWidget* widget : engine.scene().FindObjectsOfType<UiWidget>()) {
      GameObject& object = widget->gameObject();
      static const std::vector<std::string> names = {"IngameCashBox", "IngameBadgesBox", "IngameDonutsBox",
                                                     "IngameJumpsBox", "Speedometer",     "FuelGauge",
                                                     "IngameMessagePanel", "MinimapArea"};
      if (object.activeInHierarchy() && std::find(names.begin(), names.end(), object.name()) != names.end())
        items.push_back({object.name(), PixelsOf(*widget), true});
    }
    EXPECT_GE(items.size(), 10u) << where << "every display item is found";

    for (const Item& item : items) {
      const Rect& r = item.pixels;
      if (r.xMin() < -1 || r.yMin() < -1 || r.xMax() > shape.width + 1 || r.yMax() > shape.height + 1)
        faults << where << item.name << " leaves the screen\n";
    }
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j)
        if (Meet(items[i].pixels, items[j].pixels)) faults << where << items[i].name << " meets " << items[j].name << "\n";
    for (const Placed& control : Controls())
      for (const Item& item : items)
        if (item.besideTouchControls && Meet(item.pixels, control.pixels))
          faults << where << item.name << " meets " << control.object->name() << "\n";
  }
  EXPECT_GT(rideSteps, 0);
  EXPECT_EQ(faults.str(), "") << shape.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutOverlapTest,
                         ::testing::Values(Shape{"16:9", 1280, 720}, Shape{"4:3", 1024, 768}, Shape{"21:9", 1680, 720},
                                           Shape{"portrait", 640, 720}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ':', 'x');
                           return name;
                         });

}  // namespace
}  // namespace vandrell
