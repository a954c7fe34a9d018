#pragma once

#include <string>
#include <vector>

#include "content/maps/map_params.h"
#include "economy/collectable_data.h"
#include "platform/engine.h"
#include "traffic/traffic_records.h"

namespace vandrell {

// Axis-aligned rectangle on the ground plane, metres.
struct GroundRect {
  float xMin = 0.0f, zMin = 0.0f, xMax = 0.0f, zMax = 0.0f;
  bool Contains(float x, float z) const { return x >= xMin && x <= xMax && z >= zMin && z <= zMax; }
  float width() const { return xMax - xMin; }
  float depth() const { return zMax - zMin; }
  float centerX() const { return (xMin + xMax) * 0.5f; }
  float centerZ() const { return (zMin + zMax) * 0.5f; }
};

struct Junction {
  int column = 0;
  int row = 0;
  Vector3 center;        // metres; the junction surface is flat at center.y
  float halfX = 0.0f;    // half the width of the north-south road through it
  float halfZ = 0.0f;    // half the width of the east-west road through it
  int trafficRoad = -1;  // its road in the traffic data
};

// The road between two neighbouring junctions, from the edge of one junction surface to the
// edge of the other. Its lanes run both ways.
struct RoadSegment {
  int fromJunction = 0;  // south or west end
  int toJunction = 0;
  bool alongX = false;  // east-west
  int lanesPerDirection = 0;
  float halfWidth = 0.0f;
  Vector3 start;  // centre line at the from-junction's edge
  Vector3 end;
  float bridgeRise = 0.0f;  // > 0: an arched bridge, extra height at mid-span
  int trafficRoad = -1;
  float length() const { return Vector3::Distance(start, end); }
  // Road surface on the centre line at fraction s from start to end.
  Vector3 CentreAt(float s) const;
};

enum class BlockUse { Buildings, Park, Plaza, Canal, Margin, Quay };

struct Block {
  BlockUse use = BlockUse::Buildings;
  GroundRect rect;
  // Road-edge heights at the corners (south-west, south-east, north-west, north-east); the block
  // surface is their bilinear blend lifted by the kerb height.
  float cornerY[4] = {0, 0, 0, 0};
  int district = 0;
  float SurfaceY(float x, float z, float kerbHeight) const;
};

struct Building {
  GroundRect footprint;
  float baseY = 0.0f;   // lowest ground under the footprint, minus a little so no gap shows
  float height = 0.0f;  // above baseY
  Color color;
  int district = 0;
};

struct Tree {
  Vector3 position;  // base on the ground
  float height = 0.0f;
  int district = 0;
};

struct Lamp {
  Vector3 position;  // base on the pavement
  float yaw = 0.0f;  // degrees; the arm points along the lamp's forward
  int district = 0;
};

// A wedge to jump from: rises from base along its heading to height at its far end.
struct Ramp {
  Vector3 base;         // centre of the low edge, on the ground
  float yaw = 0.0f;     // degrees; the jump direction
  float length = 0.0f;  // along the heading
  float width = 0.0f;
  float height = 0.0f;  // of the lip
  Vector3 landing;      // where a bike that takes it at the design speed comes down
  int block = 0;        // the block it stands in
  int district = 0;
};

enum class PropKind { Cone, Barrier, Bin };

struct Prop {
  PropKind kind = PropKind::Cone;
  Vector3 position;  // on the ground
  float yaw = 0.0f;
};

// Loose ground in a park; its surface is tagged "Sand".
struct SandPatch {
  GroundRect rect;
  int block = 0;
};

struct WaterArea {
  GroundRect rect;
  float surfaceY = 0.0f;
  float bottomY = 0.0f;
};

struct CollectableSpot {
  CollectableType type = CollectableType::Donut;
  Vector3 position;
  Vector3 rotation;  // Euler degrees
};

struct SpawnPoint {
  Vector3 position;
  Quaternion rotation;
};

// A generated city: pure data, no scene objects. The same parameters always give the same plan.
struct CityPlan {
  MapParams params;
  GroundRect bounds;  // everything a rider can reach, walls included
  std::vector<float> columnX, rowZ;
  std::vector<Junction> junctions;
  std::vector<RoadSegment> segments;
  std::vector<Block> blocks;
  std::vector<Building> buildings;
  std::vector<Tree> trees;
  std::vector<Lamp> lamps;
  std::vector<Ramp> ramps;
  std::vector<Prop> props;
  std::vector<SandPatch> sand;
  std::vector<WaterArea> water;
  std::vector<GroundRect> walls;  // edge walls, full height
  std::vector<CollectableSpot> collectables;
  SpawnPoint spawn;
  MapTrafficData traffic;
  int districtCount = 0;
};

}  // namespace vandrell
