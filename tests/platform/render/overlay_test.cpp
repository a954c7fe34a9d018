#include <gtest/gtest.h>

#include "offscreen_fixture.h"

namespace eng::testing {
namespace {

// Submits its quad every frame, as the UI kit does from its own pass.
class OverlayQuad final : public Component {
 public:
  OverlayQuad(TextureId texture, Rect area, Rect clip) : texture_(texture), area_(area), clip_(clip) {}
  void Update() override {
    const Color32 white{255, 255, 255, 255};
    const Vertex2D v[4] = {{{area_.xMin(), area_.yMin()}, {0, 0}, white},
                           {{area_.xMax(), area_.yMin()}, {1, 0}, white},
                           {{area_.xMax(), area_.yMax()}, {1, 1}, white},
                           {{area_.xMin(), area_.yMax()}, {0, 1}, white}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Draw2D::SetClipRect(&clip_);
    Draw2D::Triangles(texture_, v, 4, indices, 6);
    Draw2D::SetClipRect(nullptr);
  }

 private:
  TextureId texture_;
  Rect area_, clip_;
};

using OverlayPixels = OffscreenScene;

TEST_F(OverlayPixels, QueuedTrianglesAreTexturedClippedAndInTheReadBack) {
  // Left half red, right half green, sampled without smoothing.
  const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  const TextureId texture = Draw2D::CreateTexture(2, 1, texels, false);
  // A 100 x 40 quad at the top-left, clipped to its left 80 pixels.
  engine_->scene().CreateObject("Overlay").AddComponent<OverlayQuad>(texture, Rect(10, 10, 100, 40), Rect(0, 0, 90, 180));
  const Image image = Frame();
  EXPECT_EQ(Draw2D::submittedTriangleCount(), 2);
  const Color32 left = image.GetPixel(30, 30), right = image.GetPixel(80, 30), clipped = image.GetPixel(100, 30);
  const Color32 below = image.GetPixel(30, 60);
  EXPECT_GT(left.r, 240);
  EXPECT_LT(left.g, 15);
  EXPECT_GT(right.g, 240);
  EXPECT_LT(right.r, 15);
  EXPECT_LT(clipped.g, 200) << "past the clip rectangle the scene shows";
  EXPECT_NEAR(below.b, 153, 2) << "under the quad the clear colour shows";
  Draw2D::DestroyTexture(texture);
}

TEST_F(OverlayPixels, DynamicMeshAlphaFadesAlongTheStrip) {
  // The strip runs along x from -3 (alpha 0) to 3 (alpha 1), 4 m in front of the camera.
  engine_->StepFrame(1.0f / 60.0f);
  const Image image = Frame();
  const Transform& strip = engine_->scene().Find("Strip")->transform();
  const Mesh& mesh = *scene_.strip;
  // Mid-width points at the faint start and the dark end of the ribbon.
  const Vector3 start = strip.TransformPoint((mesh.vertices[2] + mesh.vertices[3]) * 0.5f);
  const Vector3 end = strip.TransformPoint((mesh.vertices[mesh.vertices.size() - 4] + mesh.vertices[mesh.vertices.size() - 3]) * 0.5f);
  const int faint = Brightness(At(image, *scene_.camera, start));
  const int dark = Brightness(At(image, *scene_.camera, end));
  EXPECT_GT(faint, dark + 60);
  EXPECT_LT(dark, 60);
}

}  // namespace
}  // namespace eng::testing
