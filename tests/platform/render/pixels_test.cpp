#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "offscreen_fixture.h"
#include "support/png_claiming.h"

namespace eng::testing {
namespace {

using RenderPixels = OffscreenScene;

TEST_F(RenderPixels, EmptyCornerShowsTheClearColour) {
  const Image image = Frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  const Color32 corner = image.GetPixel(2, 2);
  EXPECT_NEAR(corner.r, 26, 2);   // 0.1
  EXPECT_NEAR(corner.g, 51, 2);   // 0.2
  EXPECT_NEAR(corner.b, 153, 2);  // 0.6
}

TEST_F(RenderPixels, FacesOfTheLitBoxDifferInShade) {
  const Image image = Frame();
  const Transform& box = scene_.litBox->transform();
  // Turned 45 degrees about up, the box shows the camera its -Z and +X faces and its top.
  const Color32 left = At(image, *scene_.camera, box.TransformPoint({-0.1f, 0.1f, -0.5f}));
  const Color32 right = At(image, *scene_.camera, box.TransformPoint({0.5f, 0.1f, -0.1f}));
  const Color32 top = At(image, *scene_.camera, box.TransformPoint({0.0f, 0.5f, 0.0f}));
  EXPECT_GT(std::abs(Brightness(left) - Brightness(right)), 30);
  EXPECT_GT(std::abs(Brightness(top) - Brightness(left)), 30);
  EXPECT_GT(std::abs(Brightness(top) - Brightness(right)), 30);
}

TEST_F(RenderPixels, LayerCullDistanceHidesAnObject) {
  const Vector3 centre = scene_.culledBox->transform().position();
  const Color32 hidden = At(Frame(), *scene_.camera, centre);
  auto distances = scene_.camera->layerCullDistances();
  distances[TestScene::kCulledLayer] = 0;  // back to the far plane
  scene_.camera->SetLayerCullDistances(distances);
  const Color32 shown = At(Frame(), *scene_.camera, centre);
  EXPECT_GT(shown.r - shown.g, 80) << "the red box is drawn without a cull distance";
  EXPECT_LT(hidden.r - hidden.g, 30) << "the red box is culled at 8 m";
}

TEST_F(RenderPixels, FogDarkensDistantObjects) {
  const Image image = Frame();
  const Color32 near = At(image, *scene_.camera, scene_.nearBox->transform().TransformPoint({0, 1.0f, 0}));
  const Color32 far = At(image, *scene_.camera, scene_.farBox->transform().TransformPoint({0, 0, -0.5f}));
  EXPECT_GT(Brightness(near), Brightness(far) + 150);
  // Far in the fog it takes the fog colour (0.22, 0.25, 0.30).
  EXPECT_NEAR(far.r, 56, 25);
  EXPECT_NEAR(far.b, 77, 25);
}

TEST_F(RenderPixels, EmissiveLampStaysBrightWithoutLight) {
  const Image image = Frame();
  // The lamp's colour is black: what shows is its emission, lit side or not.
  const Color32 lamp = At(image, *scene_.camera, scene_.lamp->transform().TransformPoint({0.25f, -0.25f, -0.45f}));
  EXPECT_GT(lamp.r, 230);
  EXPECT_GT(lamp.g, 190);
}

TEST(Png, WrittenFileReadsBackEqual) {
  Image image{7, 5, {}};
  for (int i = 0; i < 7 * 5; ++i) {
    image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i % 3 * 100),
                                         static_cast<uint8_t>(i % 2 ? 255 : 128)});
  }
  const std::string path = ::testing::TempDir() + "png_round_trip.png";
  ASSERT_TRUE(Png::Write(path, image));
  const Image back = Png::Read(path);
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.rgba, image.rgba);
  std::remove(path.c_str());
  EXPECT_TRUE(Png::Decode({1, 2, 3}).empty());
}

// A few bytes may claim gigabytes of pixels: the size comes from the header, before decoding.
TEST(Png, TheSideLimitIsCheckedOnTheHeaderBeforeDecoding) {
  const std::vector<uint8_t> bomb = test::PngClaiming(20000, 20000);
  EXPECT_EQ(Png::Size(bomb), (std::pair{20000, 20000}));
  EXPECT_TRUE(Png::Decode(bomb, 2048).empty());
  EXPECT_EQ(Png::Size({1, 2, 3}), std::nullopt);

  Image small{3, 2, std::vector<uint8_t>(3 * 2 * 4, 90)};
  const std::vector<uint8_t> encoded = Png::Encode(small);
  EXPECT_EQ(Png::Decode(encoded, 3).rgba, small.rgba);
  EXPECT_TRUE(Png::Decode(encoded, 2).empty());

  // The same off the calling thread.
  ImageDecode decode(encoded, 2048);
  while (!decode.done()) std::this_thread::yield();
  EXPECT_EQ(decode.Take().rgba, small.rgba);
  ImageDecode refused(bomb, 2048);
  while (!refused.done()) std::this_thread::yield();
  EXPECT_TRUE(refused.Take().empty());
}

TEST_F(RenderPixels, ScreenshotOfAFrameIsAPngOfTheFrame) {
  const std::string path = ::testing::TempDir() + "frame_shot.png";
  ScreenCapture::CaptureScreenshot(path);
  const Image drawn = Frame();
  const Image saved = Png::Read(path);
  EXPECT_EQ(saved.width, kWidth);
  EXPECT_EQ(saved.rgba, drawn.rgba);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace eng::testing
