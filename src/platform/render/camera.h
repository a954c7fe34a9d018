#pragma once

#include <array>
#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/rect.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene. Cameras draw in ascending depth; the main camera is the first enabled
// one tagged "MainCamera".
class Camera final : public Component {
 public:
  Camera() = default;
  Camera(const Camera&) = default;
  ~Camera() override;

  static Camera* main();

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }  // metres
  void SetNearClipPlane(float metres) { nearClipPlane_ = metres; }
  float farClipPlane() const { return farClipPlane_; }  // metres
  void SetFarClipPlane(float metres) { farClipPlane_ = metres; }
  // Per layer: objects farther than this are not drawn; 0 = the far plane. Metres.
  const std::array<float, kLayerCount>& layerCullDistances() const { return layerCullDistances_; }
  void SetLayerCullDistances(const std::array<float, kLayerCount>& distances) {
    layerCullDistances_ = distances;
  }
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

  // Width over height of the screen.
  float aspect() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  // Screen pixels with the origin bottom-left; z = metres in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  std::array<float, kLayerCount> layerCullDistances_{};
  uint32_t cullingMask_ = kAllLayers;
  float depth_ = 0.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace eng
