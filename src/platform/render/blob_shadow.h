#pragma once

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/scene.h"

namespace eng {

// A soft shadow on the ground under its object (vehicles), drawn when the quality's shadows
// are on. The ellipse turns with the object's heading and lies at the object's height plus
// offset, so put the object's origin on the ground.
class BlobShadow final : public Component {
 public:
  BlobShadow() = default;
  BlobShadow(const BlobShadow&) = default;
  ~BlobShadow() override;

  Vector2 size{1.0f, 2.0f};  // metres across (x) and along (y) the object
  Vector3 offset{0.0f, 0.06f, 0.0f};  // metres, in the object's frame
  float opacity = 0.55f;

  void OnEnable() override;
  void OnDisable() override;
  void OnParkedChanged(bool parked) override;
};

}  // namespace eng
