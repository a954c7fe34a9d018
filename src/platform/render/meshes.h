#pragma once

#include "platform/geometry/mesh.h"

namespace eng {

// Built-in shapes, centred on the origin, metres. Each call returns the same shared mesh, so
// do not edit them: copy one (std::make_shared<Mesh>(*Meshes::Box())) to make it your own.
class Meshes {
 public:
  static MeshPtr Box();       // 1 x 1 x 1
  static MeshPtr Cylinder();  // radius 0.5, height 2, along Y
  static MeshPtr Sphere();    // radius 0.5
  static MeshPtr Capsule();   // radius 0.5, height 2, along Y
  static MeshPtr Wedge();     // 1 x 1 x 1 ramp rising towards +Z
  static MeshPtr Quad();      // 1 x 1 in XY, facing -Z (towards a camera looking along +Z)
  static MeshPtr Plane();     // 10 x 10 in XZ, facing up
};

}  // namespace eng
