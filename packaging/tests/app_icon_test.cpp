#include <gtest/gtest.h>

#include "platform/desktop/app_icon.h"

namespace eng {
namespace {

// Reads a pixel at a fraction of the icon's side.
Color32 At(const Image& icon, float x, float y) {
  return icon.GetPixel(int(x * float(icon.width)), int(y * float(icon.height)));
}

TEST(AppIconTest, EverySizeShowsTheSameTileLightsAndWheels) {
  for (int size : {16, 32, 64, 256}) {
    SCOPED_TRACE(size);
    const Image icon = DrawAppIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(At(icon, 0.0f, 0.0f).a, 0) << "the rounded corner is see-through";
    const Color32 tile = At(icon, 0.5f, 0.9f);
    EXPECT_EQ(tile.a, 255);
    EXPECT_GT(tile.b, tile.r) << "navy tile";
    const Color32 red = At(icon, 0.36f, 0.22f), blue = At(icon, 0.64f, 0.22f);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.b, 100);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r, 100);
    const Color32 tyre = At(icon, 0.28f, 0.83f);
    EXPECT_GT(tyre.r, 200);
    EXPECT_GT(tyre.g, 200);
  }
}

TEST(AppIconTest, EdgesAreSmoothed) {
  const Image icon = DrawAppIcon(64);
  int partial = 0;
  for (int y = 0; y < icon.height; ++y) {
    const uint8_t alpha = icon.GetPixel(y < 32 ? 2 : 3, y).a;
    partial += alpha > 0 && alpha < 255;
  }
  EXPECT_GT(partial, 0) << "the tile's rounded corners blend into the background";
}

}  // namespace
}  // namespace eng
