#include <cmath>
#include <cstdint>

#include "content/maps/city_mesh_parts.h"
#include "content/maps/city_meshes.h"
#include "content/maps/city_palette.h"

namespace vandrell {

namespace {

constexpr float kLampHeight = 6.0f;
constexpr float kLampArm = 1.4f;

Color Darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

constexpr float kShopHeight = 4.2f;   // metres of shop front above the street
constexpr float kFooting = 1.0f;      // metres a building reaches below its lowest ground
constexpr float kCornice = 0.45f;     // metres high, overhanging the walls by half that
constexpr float kGlassTower = 30.0f;  // metres; taller buildings are mostly curtain walls

// The whole part of a coordinate as hash bits, wrapping below zero as two's complement; a float
// past the integer range (or not a number) has no whole part to take and counts as zero.
uint32_t HashBits(float coordinate) {
  if (!(std::fabs(coordinate) < 1e9f)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(coordinate));
}

// A look per building, steady for its footprint, flavoured by its district.
Surface FacadeStyle(const Building& building) {
  static constexpr Surface kByDistrict[][3] = {
      {Surface::Plaster, Surface::Brick, Surface::Stone},
      {Surface::Brick, Surface::Brick, Surface::Plaster},
      {Surface::Stone, Surface::Plaster, Surface::Plaster},
      {Surface::Plaster, Surface::Brick, Surface::Glass},
  };
  const uint32_t h = HashBits(building.footprint.xMin * 7.0f) * 73856093u ^
                     HashBits(building.footprint.zMin * 7.0f) * 19349663u;
  if (building.height > kGlassTower && h % 3 != 0) return Surface::Glass;
  return kByDistrict[building.district % 4][h % 3];
}

// One wall band from y0 to y1 between two ground corners, mapped in whole bays across and
// `storeyHeight` metres per repeat upwards, a repeat starting at height `from`.
void WallBand(MeshBuilder& b, int district, Vector3 left, Vector3 right, float y0, float y1,
              float bayWidth, float from, float storeyHeight, Vector3 outward, Color color, Surface surface) {
  const float bays = Mathf::Max(1.0f, Mathf::Round(Vector3::Distance(left, right) / bayWidth));
  const Vector3 q[4] = {{left.x, y0, left.z}, {right.x, y0, right.z}, {right.x, y1, right.z},
                        {left.x, y1, left.z}};
  const float v0 = -(y0 - from) / storeyHeight, v1 = -(y1 - from) / storeyHeight;
  const Vector2 uv[4] = {{0.0f, v0}, {bays, v0}, {bays, v1}, {0.0f, v1}};
  b.Quad(district, q, outward, color, Solid::None, Shade::Lit, {surface, uv});
}

void BuildingMesh(MeshBuilder& b, const Building& building) {
  const GroundRect& f = building.footprint;
  const Vector3 base{f.centerX(), building.baseY, f.centerZ()};
  const int d = building.district;
  const float top = building.baseY + building.height;
  // The collider first, as it always was; the picture is drawn over it face by face.
  b.Box(d, base, {f.width(), building.height, f.depth()}, 0.0f, building.color, Solid::World,
        Shade::Hidden);
  const Vector3 lid[4] = {
      {f.xMin, top, f.zMin}, {f.xMax, top, f.zMin}, {f.xMax, top, f.zMax}, {f.xMin, top, f.zMax}};
  b.Quad(d, lid, Vector3::up, Darker(building.color, 0.8f), Solid::None, Shade::Lit, {Surface::Roof});

  const Surface style = FacadeStyle(building);
  const float ground = building.baseY + kFooting;
  const bool shops = style != Surface::Glass && building.height > kFooting + kShopHeight + 3.0f;
  const float upperFrom = shops ? ground + kShopHeight : ground;
  // Whole storeys up to the cornice.
  const float storey = (top - upperFrom) / Mathf::Max(1.0f, Mathf::Round((top - upperFrom) / kFacadeFloor));
  const Vector3 corners[4] = {{f.xMin, 0, f.zMin}, {f.xMax, 0, f.zMin}, {f.xMax, 0, f.zMax}, {f.xMin, 0, f.zMax}};
  const Vector3 outwards[4] = {Vector3::back, Vector3::right, Vector3::forward, Vector3::left};
  for (int side = 0; side < 4; ++side) {
    const Vector3 l = corners[side], r = corners[(side + 1) % 4];
    if (shops) {
      // The band below the street's level repeats the shop's top; the ground hides it.
      // Below the street's level the shop's top repeats; the ground hides it.
      WallBand(b, d, l, r, building.baseY, upperFrom, kFacadeBay * 2.0f, ground, kShopHeight, outwards[side],
               building.color, Surface::ShopFront);
      WallBand(b, d, l, r, upperFrom, top, kFacadeBay, upperFrom, storey, outwards[side], building.color, style);
    } else {
      WallBand(b, d, l, r, building.baseY, top, kFacadeBay, upperFrom, storey, outwards[side], building.color, style);
    }
  }
  // A cornice round the roof edge, and a plant room on the roof so the blocks read from above.
  b.Box(d, base + Vector3::up * (building.height - kCornice * 0.5f),
        {f.width() + kCornice * 0.5f, kCornice, f.depth() + kCornice * 0.5f}, 0.0f,
        Darker(building.color, 0.85f), Solid::None, Shade::Lit, Surface::Concrete, Surface::Roof);
  b.Box(d, base + Vector3::up * building.height,
        {Mathf::Min(f.width() * 0.4f, 6.0f), 2.2f, Mathf::Min(f.depth() * 0.4f, 5.0f)}, 0.0f,
        Darker(building.color, 0.7f), Solid::None, Shade::Lit, Surface::Concrete, Surface::Roof);
}

void TreeMesh(MeshBuilder& b, const Tree& t) {
  b.Box(t.district, t.position, {0.35f, t.height * 0.5f, 0.35f}, 0.0f, palette::kTrunk,
        Solid::World);
  const Vector3 crown = t.position + Vector3::up * (t.height * 0.4f);
  const float w = t.height * 0.5f;
  b.Box(t.district, crown, {w, t.height * 0.55f, w}, 0.0f, palette::kFoliage, Solid::None,
        Shade::Lit, Surface::Foliage, Surface::Foliage);
  b.Box(t.district, crown + Vector3::up * (t.height * 0.1f), {w * 0.8f, t.height * 0.5f, w * 0.8f},
        45.0f, Darker(palette::kFoliage, 1.2f), Solid::None, Shade::Lit, Surface::Foliage,
        Surface::Foliage);
}

void LampMesh(MeshBuilder& b, const Lamp& lamp) {
  const Quaternion turn = Quaternion::Euler(0.0f, lamp.yaw, 0.0f);
  const Vector3 forward = turn * Vector3::forward;
  b.Box(lamp.district, lamp.position, {0.16f, kLampHeight, 0.16f}, lamp.yaw, palette::kLampPost,
        Solid::World);
  const Vector3 armBase =
      lamp.position + Vector3::up * (kLampHeight - 0.1f) + forward * (kLampArm * 0.5f);
  b.Box(lamp.district, armBase, {0.1f, 0.1f, kLampArm}, lamp.yaw, palette::kLampPost, Solid::None);
  b.Box(lamp.district, armBase + forward * (kLampArm * 0.5f) + Vector3::down * 0.15f,
        {0.35f, 0.15f, 0.5f}, lamp.yaw, palette::kLampLight, Solid::None, Shade::Glow);
}

void RampMesh(MeshBuilder& b, const Ramp& r) {
  const Quaternion turn = Quaternion::Euler(0.0f, r.yaw, 0.0f);
  const Vector3 dir = turn * Vector3::forward, side = turn * Vector3::right * (r.width * 0.5f);
  const Vector3 up = Vector3::up * r.height, sink = Vector3::down * 0.3f;
  const Vector3 bl = r.base - side, br = r.base + side;
  const Vector3 fl = bl + dir * r.length, fr = br + dir * r.length;
  const Vector3 slope[4] = {bl, br, fr + up, fl + up};
  b.Quad(r.district, slope, Vector3::up * r.length - dir * r.height, palette::kRamp, Solid::World,
         Shade::Lit, {Surface::Concrete});
  const Vector3 back[4] = {fl + sink, fr + sink, fr + up, fl + up};
  b.Quad(r.district, back, dir, Darker(palette::kRamp, 0.8f), Solid::World);
  b.Triangle(r.district, bl + sink, fl + sink, fl + up, -side, Darker(palette::kRamp, 0.7f),
             Solid::World);
  b.Triangle(r.district, br + sink, fr + sink, fr + up, side, Darker(palette::kRamp, 0.7f),
             Solid::World);
}

}  // namespace

void AddStructureMeshes(const CityPlan& plan, MeshBuilder& b) {
  for (const Building& building : plan.buildings) BuildingMesh(b, building);
  for (const Tree& t : plan.trees) TreeMesh(b, t);
  for (const Lamp& lamp : plan.lamps) LampMesh(b, lamp);
  for (const Ramp& r : plan.ramps) RampMesh(b, r);
}

CityMeshes BuildCityMeshes(const CityPlan& plan) {
  MeshBuilder builder(plan.districtCount);
  AddStreetMeshes(plan, builder);
  AddGroundMeshes(plan, builder);
  AddStructureMeshes(plan, builder);
  AddEdgeScenery(plan, builder);
  return builder.Finish();
}

Vector3 PropSize(PropKind kind) {
  switch (kind) {
    case PropKind::Cone:
      return {0.4f, 0.7f, 0.4f};
    case PropKind::Barrier:
      return {2.0f, 1.0f, 0.4f};
    case PropKind::Bin:
      return {0.6f, 1.0f, 0.6f};
  }
  return Vector3::one;
}

MeshPtr BuildPropMesh(PropKind kind) {
  MeshBuilder b(1);
  const Vector3 size = PropSize(kind);
  switch (kind) {
    case PropKind::Cone:
      b.Box(0, Vector3::zero, {size.x, 0.06f, size.z}, 0.0f, Darker(palette::kCone, 0.6f),
            Solid::None);
      b.Box(0, Vector3::up * 0.06f, {size.x * 0.6f, size.y - 0.06f, size.z * 0.6f}, 0.0f,
            palette::kCone, Solid::None);
      b.Box(0, Vector3::up * (size.y * 0.45f), {size.x * 0.62f, 0.12f, size.z * 0.62f}, 0.0f,
            palette::kBarrier, Solid::None);
      break;
    case PropKind::Barrier:
      for (float x : {-0.8f, 0.8f}) {
        b.Box(0, {x, 0.0f, 0.0f}, {0.12f, size.y, size.z}, 0.0f, palette::kRailing, Solid::None);
      }
      b.Box(0, Vector3::up * (size.y * 0.55f), {size.x, size.y * 0.4f, 0.1f}, 0.0f,
            palette::kBarrier, Solid::None);
      b.Box(0, Vector3::up * (size.y * 0.62f), {size.x * 0.3f, size.y * 0.26f, 0.12f}, 0.0f,
            palette::kCone, Solid::None);
      break;
    case PropKind::Bin:
      b.Box(0, Vector3::zero, size, 0.0f, palette::kBin, Solid::None);
      b.Box(0, Vector3::up * size.y, {size.x + 0.06f, 0.08f, size.z + 0.06f}, 0.0f,
            Darker(palette::kBin, 0.7f), Solid::None);
      break;
  }
  return b.Finish().districts.front();
}

}  // namespace vandrell
