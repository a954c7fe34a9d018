#include <gtest/gtest.h>

#include "math_expect.h"

namespace eng {
namespace {

using eng::testing::Near;

TEST(Matrix4x4, TrsMatchesScaleRotateTranslateAndInvertsBack) {
  const Vector3 position{3, -2, 7};
  const Quaternion rotation = Quaternion::Euler(20, 130, -15);
  const Vector3 scale{2, 0.5f, 3};
  const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
  const Matrix4x4 inverse = trs.inverse();
  for (const Vector3& p : {Vector3{1, 2, 3}, Vector3::zero, Vector3{-4, 0.5f, 9}}) {
    const Vector3 world = position + rotation * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), world, 1e-4f));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), world, 1e-4f));
    EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(world), p, 1e-4f));
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p), 1e-4f));
  }
  const Matrix4x4 product = trs * inverse;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      EXPECT_NEAR(product.m(row, col), row == col ? 1 : 0, 1e-5f) << row << "," << col;
    }
  }
  EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, StorageIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
  EXPECT_EQ(t.data()[12], 5);
  EXPECT_EQ(t.data()[13], 6);
  EXPECT_EQ(t.data()[14], 7);
  EXPECT_EQ(t.m(0, 3), 5);
  EXPECT_EQ(t.GetColumn(3), Vector4(5, 6, 7, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 5));
  EXPECT_EQ(t.transpose().m(3, 0), 5);
}

TEST(Matrix4x4, GlCameraSeesForwardInsideClipSpace) {
  // Camera at the origin turned to face +X; a point ahead of it lands mid-screen.
  const Matrix4x4 view = Matrix4x4::WorldToCameraGL(Vector3::zero, Quaternion::Euler(0, 90, 0));
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 1, 100);
  struct Case {
    Vector3 world;
    Vector3 ndc;
  };
  for (const Case& k : {Case{{1, 0, 0}, {0, 0, -1}}, {{100, 0, 0}, {0, 0, 1}}}) {
    EXPECT_TRUE(Near((projection * view).MultiplyPoint(k.world), k.ndc, 1e-4f));
  }
  // World up is screen up and the camera's right is screen right.
  EXPECT_GT((projection * view).MultiplyPoint({10, 1, 0}).y, 0);
  EXPECT_GT((projection * view).MultiplyPoint({10, 0, -1}).x, 0);
  // Behind the camera w turns negative, so GL clips it.
  EXPECT_LT((projection * view * Vector4{-10, 0, 0, 1}).w, 0);

  const Matrix4x4 lookAt = Matrix4x4::LookAtGL({0, 0, -5}, Vector3::zero);
  EXPECT_TRUE(Near(lookAt.MultiplyPoint(Vector3::zero), {0, 0, -5}, 1e-5f));

  const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  EXPECT_TRUE(Near(ortho.MultiplyPoint({800, 600, 0}), {1, 1, 0}));
  EXPECT_TRUE(Near(ortho.MultiplyPoint({0, 0, 0}), {-1, -1, 0}));
}

}  // namespace
}  // namespace eng
