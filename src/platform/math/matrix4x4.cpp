/*
 * Builds affine transforms and OpenGL projection and view matrices, and multiplies, inverts and
 * applies them. Everything follows the column-vector convention, so in a product the right-hand
 * matrix acts first. Columns 0 to 2 hold the images of the axes and column 3 the translation. The
 * view builders rest on the rest of the file: LookAtGL finds a rotation, and WorldToCameraGL
 * inverts the TRS made from it and flips z.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace eng {

Matrix4x4 Matrix4x4::Translate(Vector3 position) {
  Matrix4x4 r = identity;
  r.SetColumn(3, {position, 1.0f});
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
  return TRS(Vector3::zero, rotation, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  Matrix4x4 r = identity;
  r.m(0, 0) = scale.x;
  r.m(1, 1) = scale.y;
  r.m(2, 2) = scale.z;
  return r;
}

// Each of the first three columns is where a unit axis lands: rotated first, then stretched by
// that axis's own scale. Their w of 0 and the position's w of 1 keep the bottom row at (0, 0, 0,
// 1), which MultiplyPoint3x4 relies on.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r;
  r.SetColumn(0, {rotation * Vector3::right * scale.x, 0.0f});
  r.SetColumn(1, {rotation * Vector3::up * scale.y, 0.0f});
  r.SetColumn(2, {rotation * Vector3::forward * scale.z, 0.0f});
  r.SetColumn(3, {position, 1.0f});
  return r;
}

// Fills inv with the adjugate, in the same column-major order as elements, then divides it by the
// determinant. For Scale({2, 4, 5}), inv[0] is 4 * 5 * 1 = 20 and the determinant 40, so element 0
// becomes 0.5.
Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion, in double so near-singular transforms keep their precision.
  const float* a = elements;
  double inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Column 0 of this matrix times row 0 of the adjugate, which reuses cofactors already worked
  // out. The index steps by 4 in inv because a row is spread across columns.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Only an exact zero counts as singular; a tiny determinant still divides and gives very large
  // elements.
  if (det == 0.0) return zero;
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.elements[i] = static_cast<float>(inv[i] / det);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r.m(row, col) = m(col, row);
  }
  return r;
}

// For a TRS matrix w stays 1 and the result equals MultiplyPoint3x4. Under Perspective w is -p.z,
// so p must not lie in the plane z = 0 of the camera.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 v = *this * Vector4{p, 1.0f};
  return v.xyz() / v.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return MultiplyVector(p) + Vector3{m(0, 3), m(1, 3), m(2, 3)};
}

// Surface normals don't stay perpendicular under non-uniform scale; they need the inverse
// transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
          m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

// Each column of the product is a applied to that column of b, hence (a * b) * p equals a * (b *
// p) up to rounding.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) r.SetColumn(col, a * b.GetColumn(col));
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return a.GetColumn(0) * v.x + a.GetColumn(1) * v.y + a.GetColumn(2) * v.z + a.GetColumn(3) * v.w;
}

// Exact, element by element, so the same transform computed along two routes may compare unequal.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.elements[i] != b.elements[i]) return false;
  }
  return true;
}

// Needs a non-zero aspect and 0 < zNear < zFar. With 90 degrees f is 1, and aspect 2 halves x.
// With zNear 1 and zFar 3, m(2, 2) is -2 and m(2, 3) is -3: z = -1 gives -1 / 1 = -1, and z = -3
// gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r;
  r.m(0, 0) = f / aspect;
  r.m(1, 1) = f;
  r.m(2, 2) = (zFar + zNear) / (zNear - zFar);
  r.m(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Copies -z into w, so the later divide by w shrinks distant points. m(3, 3) stays 0 from the
  // zero-filled start.
  r.m(3, 2) = -1.0f;
  return r;
}

// Scales and shifts each range onto [-1, 1], so the two bounds of a pair must differ. With left 0
// and right 800, x is scaled by 0.0025 and moved by -1: 0 lands on -1 and 800 on 1. Swapping
// bottom and top flips the picture vertically.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r = identity;
  r.m(0, 0) = 2.0f / (right - left);
  r.m(1, 1) = 2.0f / (top - bottom);
  r.m(2, 2) = -2.0f / (zFar - zNear);
  r.m(0, 3) = -(right + left) / (right - left);
  r.m(1, 3) = -(top + bottom) / (top - bottom);
  r.m(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::WorldToCameraGL(Vector3 position, Quaternion rotation) {
  // The flip has to stand on the left so that it acts after the move into camera space. For an
  // unrotated camera at the origin, a point 5 ahead at z = 5 ends at z = -5, in front of a GL
  // camera.
  return Scale({1.0f, 1.0f, -1.0f}) * TRS(position, rotation, Vector3::one).inverse();
}

Matrix4x4 Matrix4x4::LookAtGL(Vector3 eye, Vector3 target, Vector3 up) {
  // When eye equals target, LookRotation returns the identity and the camera faces +Z.
  return WorldToCameraGL(eye, Quaternion::LookRotation(target - eye, up));
}

}  // namespace eng
