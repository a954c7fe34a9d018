#pragma once

#include <vector>

#include "platform/engine.h"

namespace vandrell {

// Where a face goes besides the picture: nowhere, the road surface the traffic casts rays
// against, the solid world, or loose sand.
enum class Solid { None, Road, World, Sand };

// Lit faces take their colour from the vertices; glowing ones also shine without light.
enum class Shade { Lit, Glow };

// The static geometry of a city, merged: one drawn mesh per district (sub-mesh 0 lit, 1
// glowing, both vertex-coloured), the water surfaces, and one collision mesh per solid kind.
struct CityMeshes {
  std::vector<MeshPtr> districts;
  MeshPtr water;
  MeshPtr road;
  MeshPtr world;
  MeshPtr sand;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(int districtCount);

  // Corners in order around the face; the front faces along outward.
  void Quad(int district, const Vector3 (&c)[4], Vector3 outward, Color color, Solid solid,
            Shade shade = Shade::Lit);
  void Triangle(int district, Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color,
                Solid solid);
  // A box turned by yaw degrees about its vertical axis; base is the centre of its bottom.
  // The bottom face is left out (it stands on something).
  void Box(int district, Vector3 base, Vector3 size, float yaw, Color color, Solid solid,
           Shade shade = Shade::Lit);
  void WaterQuad(const Vector3 (&c)[4]);

  CityMeshes Finish();

 private:
  void AddDrawn(Mesh& mesh, int submesh, const Vector3* corners, int count, Vector3 outward,
                Color color);
  void AddSolid(Solid solid, const Vector3* corners, int count);

  CityMeshes out_;
};

}  // namespace vandrell
