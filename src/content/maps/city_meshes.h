#pragma once

#include "content/maps/city_plan.h"
#include "content/maps/mesh_builder.h"

namespace vandrell {

// The static geometry of a plan: streets with markings and kerbs, pavements and ground, bridges,
// canal and quay walls, water, buildings, trees, lamps, ramps and edge walls.
CityMeshes BuildCityMeshes(const CityPlan& plan);

// One shared mesh per loose prop kind, standing on its origin.
MeshPtr BuildPropMesh(PropKind kind);
// Metres: the prop's box for its collider.
Vector3 PropSize(PropKind kind);

}  // namespace vandrell
