// The sun's shadow map and multisampling through the real GL device: a post on a floor throws
// its shadow where the sun says only when the map is on, and edges gain in-between shades only
// with samples.
#include <gtest/gtest.h>

#include "offscreen_fixture.h"

namespace eng::testing {
namespace {

// Builds on the bare engine instead of the test scene, so a floor, a post and one light make up
// the whole picture. The tests change quality settings through static calls, and those settings
// outlive the engine.
class SunLight : public OffscreenEngine {
 protected:
  void SetUp() override {
    OffscreenEngine::SetUp();
    // A fatal failure inside the base set-up only returns from that function, so it must be
    // checked here before the engine is used.
    if (HasFatalFailure()) return;
    Scene& scene = engine_->scene();
    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<MeshFilter>(Meshes::Plane());
    floor.AddComponent<MeshRenderer>().SetColor({0.7f, 0.7f, 0.7f, 1});
    floor.transform().SetLocalScale({4, 1, 4});
    post_ = &scene.CreateObject("Post");
    post_->AddComponent<MeshFilter>(Meshes::Box());
    post_->AddComponent<MeshRenderer>().SetColor({0.8f, 0.2f, 0.2f, 1});
    post_->transform().SetPosition({0, 1.5f, 0});
    // Three units high and centred at 1.5, the post stands with its foot on the floor at y = 0.
    post_->transform().SetLocalScale({1, 3, 1});
    post_->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetRotation(Quaternion::Euler(45, 40, 0));
    sun.AddComponent<Light>();
    GameObject& view = scene.CreateObject("View");
    camera_ = &view.AddComponent<Camera>();
    camera_->SetClearFlags(CameraClearFlags::SolidColor);
    camera_->SetBackgroundColor({0.1f, 0.2f, 0.6f, 1});
    view.transform().SetPosition({0, 9, -11});
    view.transform().LookAt({0, 0, 1});
    sunDirection_ = sun.transform().forward();
  }

  // Puts the settings back before the engine shuts down, as they would otherwise carry over into
  // whichever test runs next.
  void TearDown() override {
    QualitySettings::SetShadows(ShadowQuality::Blob);
    QualitySettings::SetShadowMap(2048, 90);
    QualitySettings::SetMsaaSamples(0);
    QualitySettings::SetMsaaOnSoftwareRaster(false);
    OffscreenEngine::TearDown();
  }

  int BrightnessAt(const Image& image, const Vector3& world) const { return Brightness(At(image, *camera_, world)); }

  GameObject* post_ = nullptr;
  Camera* camera_ = nullptr;
  Vector3 sunDirection_;
};

TEST_F(SunLight, ThePostsShadowFallsAwayFromTheSunOnlyWithTheMap) {
  // Where the sun's ray past the post's middle meets the floor, and the same spot mirrored to
  // the sunny side.
  const Vector3 middle(0, 1.5f, 0);
  // Dividing the height by the downward part of the sun's direction gives the distance along the
  // ray to the floor. With the sun pitched down 45 degrees, a middle 1.5 high lands 1.5 away from
  // the post's foot, clear of the post itself.
  const Vector3 shade = middle + sunDirection_ * (middle.y / -sunDirection_.y);
  const Vector3 sunny(-shade.x, 0, -shade.z);
  QualitySettings::SetShadows(ShadowQuality::Blob);
  const Image blob = Frame();
  EXPECT_NEAR(BrightnessAt(blob, shade), BrightnessAt(blob, sunny), 20) << "no shadow without the map";

  QualitySettings::SetShadows(ShadowQuality::Map);
  QualitySettings::SetShadowMap(1024, 30);
  const Image mapped = Frame();
  EXPECT_LT(BrightnessAt(mapped, shade), BrightnessAt(mapped, sunny) * 0.8f) << "the shadow is there";
  // Comparing with the frame without a map makes sure that the shadow is local and that the map
  // didn't darken the whole floor.
  EXPECT_NEAR(BrightnessAt(mapped, sunny), BrightnessAt(blob, sunny), 12) << "the sunny side stays lit";
  Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/sun_shadow_map.png", mapped);
}

TEST_F(SunLight, SamplesSoftenTheEdges) {
  auto mixedPixels = [](const Image& image) {
    // Pixels that are neither the background, the floor nor the post: blends at edges.
    int mixed = 0;
    for (int y = 1; y < image.height - 1; ++y) {
      // The outermost columns are skipped because each pixel is compared with its left and right
      // neighbours.
      for (int x = 1; x < image.width - 1; ++x) {
        const Color32 c = image.GetPixel(x, y);
        const Color32 left = image.GetPixel(x - 1, y), right = image.GetPixel(x + 1, y);
        const int step = std::abs(left.r - right.r) + std::abs(left.g - right.g) + std::abs(left.b - right.b);
        const int fromLeft = std::abs(c.r - left.r) + std::abs(c.g - left.g) + std::abs(c.b - left.b);
        // A pixel counts if its neighbours differ clearly and it lies between them. With 100 on
        // the left and 200 on the right in every channel, step is 300: a centre of 150 gives 150
        // and counts, while a hard edge gives 0 or 300 and doesn't.
        if (step > 60 && fromLeft > 15 && fromLeft < step - 15) ++mixed;
      }
    }
    return mixed;
  };
  QualitySettings::SetMsaaOnSoftwareRaster(true);  // the tests' GL is software
  QualitySettings::SetMsaaSamples(0);
  // Shading and small details can pass the test above even without samples, so this count serves
  // as the baseline and only the increase is judged.
  const int hard = mixedPixels(Frame());
  QualitySettings::SetMsaaSamples(4);
  const int soft = mixedPixels(Frame());
  EXPECT_GT(soft, hard + 20) << hard << " blended edge pixels without samples, " << soft << " with";
}

TEST(GraphicsPreset, ChoosesShadowsAndSamples) {
  struct Case {
    int preset;
    ShadowQuality shadows;
    int mapSize;
    int samples;
  };
  for (const Case& c : {Case{0, ShadowQuality::Blob, 0, 0}, Case{1, ShadowQuality::Map, 1024, 2},
                        Case{2, ShadowQuality::Map, 2048, 4}}) {
    QualitySettings::SetPreset(c.preset, c.preset, 1);
    EXPECT_EQ(QualitySettings::shadows(), c.shadows) << c.preset;
    // A size of 0 marks a preset without a shadow map, so there is no size to compare.
    if (c.mapSize) {
      EXPECT_EQ(QualitySettings::shadowMapSize(), c.mapSize) << c.preset;
    }
    EXPECT_EQ(QualitySettings::msaaSamples(), c.samples) << c.preset;
  }
  // This reads the state left by the last pass of the loop, preset 2.
  EXPECT_GT(QualitySettings::shadowReach(), 60.0f) << "high reaches farther";
  // No fixture cleans up here, so the test does it itself. The preset has to come first, because
  // it sets shadows and samples too and would undo the two calls after it.
  QualitySettings::SetPreset(2, 2, 1);
  QualitySettings::SetShadows(ShadowQuality::Blob);
  QualitySettings::SetMsaaSamples(0);
}

}  // namespace
}  // namespace eng::testing
