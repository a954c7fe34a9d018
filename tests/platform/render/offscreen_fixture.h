#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/desktop/front_end.h"
#include "platform/desktop/test_scene.h"
#include "platform/render/render.h"

namespace eng::testing {

// A fresh engine drawing through SDL's offscreen GL driver at a small size.
class OffscreenEngine : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    FrontEndOptions options;
    options.mode = FrontEndMode::Offscreen;
    options.width = kWidth;
    options.height = kHeight;
    options.dataDir = std::string(VANDRELL_SOURCE_DIR) + "/data";
    ASSERT_TRUE(InstallDesktopBackends(*engine_, options)) << "the offscreen GL driver must start";
  }

  void TearDown() override {
    engine_->Shutdown();
    engine_.reset();
  }

  // Steps a frame and returns what it drew.
  Image Frame() {
    Image image;
    ScreenCapture::RequestFrame([&](const Image& frame) { image = frame; });
    engine_->StepFrame(1.0f / 60.0f);
    return image;
  }

  // The picture's pixel where a world point lands.
  static Color32 At(const Image& image, const Camera& camera, const Vector3& world) {
    const Vector3 s = camera.WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = image.height - 1 - static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height) << "point off screen";
    return image.GetPixel(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
  }

  static int Brightness(Color32 c) { return c.r + c.g + c.b; }

  std::unique_ptr<Engine> engine_;
};

// The same with the engine's test scene in it.
class OffscreenScene : public OffscreenEngine {
 protected:
  void SetUp() override {
    OffscreenEngine::SetUp();
    if (HasFatalFailure()) return;
    scene_ = BuildTestScene(engine_->scene(), {.sky = false});
  }

  TestScene scene_;
};

}  // namespace eng::testing
