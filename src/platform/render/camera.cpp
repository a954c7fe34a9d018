#include "platform/render/camera.h"

#include "platform/render/live_set.h"
#include "platform/render/screen.h"

namespace eng {

Camera::~Camera() { LiveSet<Camera>::Remove(this); }

Camera* Camera::main() {
  for (Camera* camera : LiveSet<Camera>::items()) {
    if (camera->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() { LiveSet<Camera>::Add(this); }

void Camera::OnDisable() { LiveSet<Camera>::Remove(this); }

float Camera::aspect() const {
  const int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::WorldToCameraGL(transform().position(), transform().rotation());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector3 ndc = projectionMatrix().MultiplyPoint(view);
  // GL view space looks down -z, so the distance in front is -view.z.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

}  // namespace eng
