#include "content/maps/city_layout.h"

#include <algorithm>
#include <cmath>

#include "content/maps/plan_random.h"

namespace vandrell {

namespace {

constexpr float kGutter = 0.5f;      // metres of asphalt beyond the outer lane
constexpr float kWaterDepth = 6.0f;  // metres below the water surface
constexpr float kBankDrop = 2.5f;    // metres from the lowest bank down to the water
constexpr float kSeaDepth = 260.0f;  // metres of open water beyond the quay
constexpr float kWallThickness = 2.0f;

bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Rolling ground between 0 and hillHeight: two long waves, phases from the seed.
float HillHeight(const MapParams& p, PlanRandom& phases, float x, float z) {
  PlanRandom r = phases;
  const float a = r.Range(0.0f, 6.2831853f);
  const float b = r.Range(0.0f, 6.2831853f);
  if (p.hillWavelength <= 0.0f) return 0.0f;
  const float k = 6.2831853f / p.hillWavelength;
  const float wave = 0.6f * Mathf::Sin(k * x + a) + 0.4f * Mathf::Sin(0.8f * k * z + b);
  return p.hillHeight * 0.5f * (wave + 1.0f);
}

// Breakpoints of a road edge: junction bands and segment stretches along one axis.
struct Interval {
  float lo, hi;
  int lowLine, highLine;  // junction lines at each end (equal inside a junction band)
};

std::vector<Interval> Intervals(const std::vector<float>& centres, const std::vector<float>& half) {
  std::vector<Interval> out;
  for (size_t i = 0; i < centres.size(); ++i) {
    const int n = static_cast<int>(i);
    out.push_back({centres[i] - half[i], centres[i] + half[i], n, n});
    if (i + 1 < centres.size()) {
      out.push_back({centres[i] + half[i], centres[i + 1] - half[i + 1], n, n + 1});
    }
  }
  return out;
}

}  // namespace

int JunctionIndex(const CityPlan& plan, int column, int row) {
  return row * plan.params.junctionsX + column;
}

Vector3 RoadSegment::CentreAt(float s) const {
  return Vector3::Lerp(start, end, s) + Vector3::up * (4.0f * bridgeRise * s * (1.0f - s));
}

float Block::SurfaceY(float x, float z, float kerbHeight) const {
  const float u = Mathf::InverseLerp(rect.xMin, rect.xMax, x);
  const float v = Mathf::InverseLerp(rect.zMin, rect.zMax, z);
  const float south = Mathf::Lerp(cornerY[0], cornerY[1], u);
  const float north = Mathf::Lerp(cornerY[2], cornerY[3], u);
  return Mathf::Lerp(south, north, v) + kerbHeight;
}

int DistrictAt(const CityPlan& plan, float x, float z) {
  const float size = plan.params.districtBlocks * plan.params.blockLength;
  const int columns = std::max(1, static_cast<int>(std::ceil(plan.bounds.width() / size)));
  const int rows = std::max(1, static_cast<int>(std::ceil(plan.bounds.depth() / size)));
  const int c = std::clamp(static_cast<int>((x - plan.bounds.xMin) / size), 0, columns - 1);
  const int r = std::clamp(static_cast<int>((z - plan.bounds.zMin) / size), 0, rows - 1);
  return r * columns + c;
}

void LayOutStreets(CityPlan& plan) {
  const MapParams& p = plan.params;
  PlanRandom phases = PlanRandom(p.seed).Fork(1);
  const int nx = p.junctionsX;
  const int nz = p.junctionsZ;
  auto halfWidth = [&](bool avenue) {
    return (avenue ? p.avenueLanesPerDirection : p.streetLanesPerDirection) * p.laneWidth + kGutter;
  };

  std::vector<float> halfCol(nx), halfRow(nz);
  for (int i = 0; i < nx; ++i) {
    plan.columnX.push_back((i - (nx - 1) * 0.5f) * p.blockLength);
    halfCol[i] = halfWidth(Contains(p.avenueColumns, i));
  }
  for (int j = 0; j < nz; ++j) {
    plan.rowZ.push_back((j - (nz - 1) * 0.5f) * p.blockLength);
    halfRow[j] = halfWidth(Contains(p.avenueRows, j));
  }

  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      Junction jn;
      jn.column = i;
      jn.row = j;
      const float x = plan.columnX[i], z = plan.rowZ[j];
      jn.center = {x, HillHeight(p, phases, x, z), z};
      jn.halfX = halfCol[i];
      jn.halfZ = halfRow[j];
      plan.junctions.push_back(jn);
    }
  }
  auto height = [&](int i, int j) { return plan.junctions[JunctionIndex(plan, i, j)].center.y; };

  const bool canal = p.canalBlockRow >= 0 && p.canalBlockRow < nz - 1;
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      const Junction& a = plan.junctions[JunctionIndex(plan, i, j)];
      const Junction& b = plan.junctions[JunctionIndex(plan, i + 1, j)];
      RoadSegment s;
      s.fromJunction = JunctionIndex(plan, i, j);
      s.toJunction = JunctionIndex(plan, i + 1, j);
      s.alongX = true;
      s.lanesPerDirection =
          Contains(p.avenueRows, j) ? p.avenueLanesPerDirection : p.streetLanesPerDirection;
      s.halfWidth = halfRow[j];
      s.start = {a.center.x + a.halfX, a.center.y, a.center.z};
      s.end = {b.center.x - b.halfX, b.center.y, b.center.z};
      plan.segments.push_back(s);
    }
  }
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j + 1 < nz; ++j) {
      const Junction& a = plan.junctions[JunctionIndex(plan, i, j)];
      const Junction& b = plan.junctions[JunctionIndex(plan, i, j + 1)];
      RoadSegment s;
      s.fromJunction = JunctionIndex(plan, i, j);
      s.toJunction = JunctionIndex(plan, i, j + 1);
      s.alongX = false;
      s.lanesPerDirection =
          Contains(p.avenueColumns, i) ? p.avenueLanesPerDirection : p.streetLanesPerDirection;
      s.halfWidth = halfCol[i];
      s.start = {a.center.x, a.center.y, a.center.z + a.halfZ};
      s.end = {b.center.x, b.center.y, b.center.z - b.halfZ};
      if (canal && j == p.canalBlockRow) s.bridgeRise = p.bridgeRise;
      plan.segments.push_back(s);
    }
  }

  // Outer edges of the street grid and of everything around it.
  const float west = plan.columnX.front() - halfCol.front();
  const float east = plan.columnX.back() + halfCol.back();
  const float south = plan.rowZ.front() - halfRow.front();
  const float north = plan.rowZ.back() + halfRow.back();
  const float outerWest = west - p.marginDepth;
  const float outerEast = east + p.marginDepth;
  const float outerNorth = north + p.marginDepth;
  const float outerSouth = south - (p.waterfront ? p.quayWidth : p.marginDepth);

  float canalLow = 0.0f, canalHigh = 0.0f, canalLevel = 0.0f;
  if (canal) {
    const int k = p.canalBlockRow;
    canalLow = plan.rowZ[k] + halfRow[k] + p.pavementWidth;
    canalHigh = plan.rowZ[k + 1] - halfRow[k + 1] - p.pavementWidth;
    float lowest = height(0, k);
    for (int i = 0; i < nx; ++i) lowest = std::min({lowest, height(i, k), height(i, k + 1)});
    canalLevel = lowest - kBankDrop;
  }

  const std::vector<Interval> xs = Intervals(plan.columnX, halfCol);
  const std::vector<Interval> zs = Intervals(plan.rowZ, halfRow);
  auto addBlock = [&](BlockUse use, GroundRect rect, float sw, float se, float nw, float ne) {
    Block b;
    b.use = use;
    b.rect = rect;
    b.cornerY[0] = sw;
    b.cornerY[1] = se;
    b.cornerY[2] = nw;
    b.cornerY[3] = ne;
    plan.blocks.push_back(b);
  };

  // Blocks between the streets.
  for (int j = 0; j + 1 < nz; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      GroundRect r{plan.columnX[i] + halfCol[i], plan.rowZ[j] + halfRow[j],
                   plan.columnX[i + 1] - halfCol[i + 1], plan.rowZ[j + 1] - halfRow[j + 1]};
      addBlock(canal && j == p.canalBlockRow ? BlockUse::Canal : BlockUse::Buildings, r,
               height(i, j), height(i + 1, j), height(i, j + 1), height(i + 1, j + 1));
    }
  }
  // West and east margins follow the outer north-south roads piece by piece, so their road
  // edge matches the road exactly; corner squares take the corner junction's height.
  for (const Interval& z : zs) {
    const bool inCanal = canal && z.lowLine == p.canalBlockRow && z.highLine == p.canalBlockRow + 1;
    const BlockUse use = inCanal ? BlockUse::Canal : BlockUse::Margin;
    const float w0 = height(0, z.lowLine), w1 = height(0, z.highLine);
    const float e0 = height(nx - 1, z.lowLine), e1 = height(nx - 1, z.highLine);
    addBlock(use, {outerWest, z.lo, west, z.hi}, w0, w0, w1, w1);
    addBlock(use, {east, z.lo, outerEast, z.hi}, e0, e0, e1, e1);
  }
  for (const Interval& x : xs) {
    const float n0 = height(x.lowLine, nz - 1), n1 = height(x.highLine, nz - 1);
    addBlock(BlockUse::Margin, {x.lo, north, x.hi, outerNorth}, n0, n1, n0, n1);
    const float s0 = height(x.lowLine, 0), s1 = height(x.highLine, 0);
    addBlock(p.waterfront ? BlockUse::Quay : BlockUse::Margin, {x.lo, outerSouth, x.hi, south}, s0,
             s1, s0, s1);
  }
  const float nwY = height(0, nz - 1), neY = height(nx - 1, nz - 1);
  const float swY = height(0, 0), seY = height(nx - 1, 0);
  addBlock(BlockUse::Margin, {outerWest, north, west, outerNorth}, nwY, nwY, nwY, nwY);
  addBlock(BlockUse::Margin, {east, north, outerEast, outerNorth}, neY, neY, neY, neY);
  const BlockUse southCorner = p.waterfront ? BlockUse::Quay : BlockUse::Margin;
  addBlock(southCorner, {outerWest, outerSouth, west, south}, swY, swY, swY, swY);
  addBlock(southCorner, {east, outerSouth, outerEast, south}, seY, seY, seY, seY);

  plan.bounds = {outerWest - kWallThickness, outerSouth - (p.waterfront ? kSeaDepth : 0.0f),
                 outerEast + kWallThickness, outerNorth + kWallThickness};
  if (!p.waterfront) plan.bounds.zMin -= kWallThickness;

  if (canal) {
    plan.water.push_back(
        {{outerWest, canalLow, outerEast, canalHigh}, canalLevel, canalLevel - kWaterDepth});
  }
  if (p.waterfront) {
    float lowest = height(0, 0);
    for (int i = 0; i < nx; ++i) lowest = std::min(lowest, height(i, 0));
    plan.water.push_back({{plan.bounds.xMin, plan.bounds.zMin, plan.bounds.xMax, outerSouth},
                          lowest - kBankDrop,
                          lowest - kBankDrop - kWaterDepth});
  }
  const GroundRect& b = plan.bounds;
  plan.walls.push_back({b.xMin, b.zMax - kWallThickness, b.xMax, b.zMax});
  plan.walls.push_back({b.xMin, b.zMin, b.xMin + kWallThickness, b.zMax});
  plan.walls.push_back({b.xMax - kWallThickness, b.zMin, b.xMax, b.zMax});
  if (!p.waterfront) plan.walls.push_back({b.xMin, b.zMin, b.xMax, b.zMin + kWallThickness});

  const float districtSize = p.districtBlocks * p.blockLength;
  plan.districtCount = static_cast<int>(std::ceil(b.width() / districtSize)) *
                       static_cast<int>(std::ceil(b.depth() / districtSize));
  for (Block& block : plan.blocks)
    block.district = DistrictAt(plan, block.rect.centerX(), block.rect.centerZ());
}

void AssignBlockUses(CityPlan& plan) {
  PlanRandom rng = PlanRandom(plan.params.seed).Fork(2);
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(plan.blocks.size()); ++i) {
    if (plan.blocks[i].use == BlockUse::Buildings) candidates.push_back(i);
  }
  // Fisher-Yates with our own numbers, so the order is the same everywhere.
  for (int i = static_cast<int>(candidates.size()) - 1; i > 0; --i) {
    std::swap(candidates[i], candidates[rng.Range(0, i + 1)]);
  }
  size_t next = 0;
  for (int n = 0; n < plan.params.parkBlocks && next < candidates.size(); ++n) {
    plan.blocks[candidates[next++]].use = BlockUse::Park;
  }
  for (int n = 0; n < plan.params.plazaBlocks && next < candidates.size(); ++n) {
    plan.blocks[candidates[next++]].use = BlockUse::Plaza;
  }
}

}  // namespace vandrell
