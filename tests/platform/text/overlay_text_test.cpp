#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/draw2d_queue.h"
#include "platform/render/overlay_batch.h"
#include "platform/ui/soft_raster.h"

namespace eng {
namespace {

// The engine's own overlays (toasts, the text box) draw every script through the text stack.
TEST(OverlayTextTest, AToastInJapaneseOrArabicIsDrawnInItsOwnLetters) {
  for (const char* text : {"写真を保存しました", "تم حفظ الصورة", "Photo saved"}) {
    Draw2DState::queue() = Draw2DQueue{};
    const Vector2 size = OverlayBatch::TextSize(text, 2);
    EXPECT_GT(size.x, 60) << text;
    EXPECT_NEAR(size.y, 24, 1) << "one line is 12 pixels at scale 1: " << text;
    OverlayBatch batch;
    batch.Box(90, 90, 110 + size.x, 110 + size.y, {30, 30, 30, 255});
    batch.Text(100, 100, 2, text, {255, 255, 255, 255});
    batch.Submit();
    const Image shot = RasteriseDraw2D(400, 200, {0, 0, 0, 255});
    int ink = 0;
    for (int y = 100; y < 100 + static_cast<int>(size.y); ++y)
      for (int x = 100; x < 100 + static_cast<int>(size.x); ++x) ink += shot.GetPixel(x, y).r > 200;
    EXPECT_GT(ink, 150) << text;
  }
}

}  // namespace
}  // namespace eng
