#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace eng {

// 4x4 float matrix stored column-major, so data() feeds glUniformMatrix4fv with transpose off.
// Points are column vectors: M * p.
struct Matrix4x4 {
  float elements[16] = {};

  static const Matrix4x4 zero, identity;

  constexpr float m(int row, int col) const { return elements[col * 4 + row]; }
  constexpr float& m(int row, int col) { return elements[col * 4 + row]; }
  const float* data() const { return elements; }
  float* data() { return elements; }

  constexpr Vector4 GetColumn(int col) const {
    return {m(0, col), m(1, col), m(2, col), m(3, col)};
  }
  constexpr Vector4 GetRow(int row) const { return {m(row, 0), m(row, 1), m(row, 2), m(row, 3)}; }
  constexpr void SetColumn(int col, Vector4 v) {
    m(0, col) = v.x;
    m(1, col) = v.y;
    m(2, col) = v.z;
    m(3, col) = v.w;
  }

  static Matrix4x4 Translate(Vector3 position);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  // Scale first, then rotate, then translate: TRS * p = position + rotation * (scale * p).
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

  // General inverse; a singular matrix gives the zero matrix.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  // Full projective transform (divides by w).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine transform: ignores the bottom row; the fast path for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Direction: rotation and scale, no translation.
  Vector3 MultiplyVector(Vector3 v) const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

  // OpenGL projections: the camera looks down -Z of its GL view space and clip-space z runs
  // -1 (near) to 1 (far). Pair them with WorldToCameraGL or LookAtGL.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The view matrix of a camera at position with rotation in our left-handed world (+Z
  // forward): the inverse of its TRS with z flipped, because GL cameras look down -Z.
  static Matrix4x4 WorldToCameraGL(Vector3 position, Quaternion rotation);
  // WorldToCameraGL for a camera at eye looking at target.
  static Matrix4x4 LookAtGL(Vector3 eye, Vector3 target, Vector3 up = Vector3::up);
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

}  // namespace eng
