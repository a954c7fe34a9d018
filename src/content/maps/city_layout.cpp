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
float HillHeight(const MapParams& p, PlanRandom r, float x, float z) {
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

namespace {

// The street grid while it is laid out: road widths per line, and the outer edges of the grid
// and of the margins around it (metres).
struct Grid {
  const MapParams& p;
  CityPlan& plan;
  std::vector<float> halfCol, halfRow;
  bool canal = false;
  float west = 0, east = 0, south = 0, north = 0;
  float outerWest = 0, outerEast = 0, outerSouth = 0, outerNorth = 0;

  float height(int column, int row) const {
    return plan.junctions[JunctionIndex(plan, column, row)].center.y;
  }
  int lanesOf(const std::vector<int>& avenues, int line) const {
    return Contains(avenues, line) ? p.avenueLanesPerDirection : p.streetLanesPerDirection;
  }
  void AddBlock(BlockUse use, GroundRect rect, float sw, float se, float nw, float ne) {
    Block b;
    b.use = use;
    b.rect = rect;
    b.cornerY[0] = sw;
    b.cornerY[1] = se;
    b.cornerY[2] = nw;
    b.cornerY[3] = ne;
    plan.blocks.push_back(b);
  }
};

void PlaceJunctions(Grid& g) {
  const MapParams& p = g.p;
  const PlanRandom phases = PlanRandom(p.seed).Fork(1);
  for (int i = 0; i < p.junctionsX; ++i) {
    g.plan.columnX.push_back((i - (p.junctionsX - 1) * 0.5f) * p.blockLength);
    g.halfCol.push_back(g.lanesOf(p.avenueColumns, i) * p.laneWidth + kGutter);
  }
  for (int j = 0; j < p.junctionsZ; ++j) {
    g.plan.rowZ.push_back((j - (p.junctionsZ - 1) * 0.5f) * p.blockLength);
    g.halfRow.push_back(g.lanesOf(p.avenueRows, j) * p.laneWidth + kGutter);
  }
  for (int j = 0; j < p.junctionsZ; ++j) {
    for (int i = 0; i < p.junctionsX; ++i) {
      Junction jn;
      jn.column = i;
      jn.row = j;
      const float x = g.plan.columnX[i], z = g.plan.rowZ[j];
      jn.center = {x, HillHeight(p, phases, x, z), z};
      jn.halfX = g.halfCol[i];
      jn.halfZ = g.halfRow[j];
      g.plan.junctions.push_back(jn);
    }
  }
}

void PlaceSegments(Grid& g) {
  const MapParams& p = g.p;
  CityPlan& plan = g.plan;
  for (int j = 0; j < p.junctionsZ; ++j) {
    for (int i = 0; i + 1 < p.junctionsX; ++i) {
      const Junction& a = plan.junctions[JunctionIndex(plan, i, j)];
      const Junction& b = plan.junctions[JunctionIndex(plan, i + 1, j)];
      RoadSegment s;
      s.fromJunction = JunctionIndex(plan, i, j);
      s.toJunction = JunctionIndex(plan, i + 1, j);
      s.alongX = true;
      s.lanesPerDirection = g.lanesOf(p.avenueRows, j);
      s.halfWidth = g.halfRow[j];
      s.start = {a.center.x + a.halfX, a.center.y, a.center.z};
      s.end = {b.center.x - b.halfX, b.center.y, b.center.z};
      plan.segments.push_back(s);
    }
  }
  for (int i = 0; i < p.junctionsX; ++i) {
    for (int j = 0; j + 1 < p.junctionsZ; ++j) {
      const Junction& a = plan.junctions[JunctionIndex(plan, i, j)];
      const Junction& b = plan.junctions[JunctionIndex(plan, i, j + 1)];
      RoadSegment s;
      s.fromJunction = JunctionIndex(plan, i, j);
      s.toJunction = JunctionIndex(plan, i, j + 1);
      s.alongX = false;
      s.lanesPerDirection = g.lanesOf(p.avenueColumns, i);
      s.halfWidth = g.halfCol[i];
      s.start = {a.center.x, a.center.y, a.center.z + a.halfZ};
      s.end = {b.center.x, b.center.y, b.center.z - b.halfZ};
      if (g.canal && j == p.canalBlockRow) s.bridgeRise = p.bridgeRise;
      plan.segments.push_back(s);
    }
  }
}

void MeasureEdges(Grid& g) {
  const MapParams& p = g.p;
  g.west = g.plan.columnX.front() - g.halfCol.front();
  g.east = g.plan.columnX.back() + g.halfCol.back();
  g.south = g.plan.rowZ.front() - g.halfRow.front();
  g.north = g.plan.rowZ.back() + g.halfRow.back();
  g.outerWest = g.west - p.marginDepth;
  g.outerEast = g.east + p.marginDepth;
  g.outerNorth = g.north + p.marginDepth;
  g.outerSouth = g.south - (p.waterfront ? p.quayWidth : p.marginDepth);
  g.plan.bounds = {g.outerWest - kWallThickness, g.outerSouth - (p.waterfront ? kSeaDepth : 0.0f),
                   g.outerEast + kWallThickness, g.outerNorth + kWallThickness};
  if (!p.waterfront) g.plan.bounds.zMin -= kWallThickness;
}

void AddBlocksBetweenStreets(Grid& g) {
  const CityPlan& plan = g.plan;
  for (int j = 0; j + 1 < g.p.junctionsZ; ++j) {
    for (int i = 0; i + 1 < g.p.junctionsX; ++i) {
      GroundRect r{plan.columnX[i] + g.halfCol[i], plan.rowZ[j] + g.halfRow[j],
                   plan.columnX[i + 1] - g.halfCol[i + 1], plan.rowZ[j + 1] - g.halfRow[j + 1]};
      g.AddBlock(g.canal && j == g.p.canalBlockRow ? BlockUse::Canal : BlockUse::Buildings, r,
                 g.height(i, j), g.height(i + 1, j), g.height(i, j + 1), g.height(i + 1, j + 1));
    }
  }
}

// The margins follow the outer roads piece by piece, so their road edge matches the road
// exactly; corner squares take the corner junction's height.
void AddMargins(Grid& g) {
  const MapParams& p = g.p;
  const int nx = p.junctionsX, nz = p.junctionsZ;
  for (const Interval& z : Intervals(g.plan.rowZ, g.halfRow)) {
    const bool inCanal =
        g.canal && z.lowLine == p.canalBlockRow && z.highLine == p.canalBlockRow + 1;
    const BlockUse use = inCanal ? BlockUse::Canal : BlockUse::Margin;
    const float w0 = g.height(0, z.lowLine), w1 = g.height(0, z.highLine);
    const float e0 = g.height(nx - 1, z.lowLine), e1 = g.height(nx - 1, z.highLine);
    g.AddBlock(use, {g.outerWest, z.lo, g.west, z.hi}, w0, w0, w1, w1);
    g.AddBlock(use, {g.east, z.lo, g.outerEast, z.hi}, e0, e0, e1, e1);
  }
  const BlockUse southUse = p.waterfront ? BlockUse::Quay : BlockUse::Margin;
  for (const Interval& x : Intervals(g.plan.columnX, g.halfCol)) {
    const float n0 = g.height(x.lowLine, nz - 1), n1 = g.height(x.highLine, nz - 1);
    g.AddBlock(BlockUse::Margin, {x.lo, g.north, x.hi, g.outerNorth}, n0, n1, n0, n1);
    const float s0 = g.height(x.lowLine, 0), s1 = g.height(x.highLine, 0);
    g.AddBlock(southUse, {x.lo, g.outerSouth, x.hi, g.south}, s0, s1, s0, s1);
  }
  const float nwY = g.height(0, nz - 1), neY = g.height(nx - 1, nz - 1);
  const float swY = g.height(0, 0), seY = g.height(nx - 1, 0);
  g.AddBlock(BlockUse::Margin, {g.outerWest, g.north, g.west, g.outerNorth}, nwY, nwY, nwY, nwY);
  g.AddBlock(BlockUse::Margin, {g.east, g.north, g.outerEast, g.outerNorth}, neY, neY, neY, neY);
  g.AddBlock(southUse, {g.outerWest, g.outerSouth, g.west, g.south}, swY, swY, swY, swY);
  g.AddBlock(southUse, {g.east, g.outerSouth, g.outerEast, g.south}, seY, seY, seY, seY);
}

// The canal lies a little below its lowest bank, the sea below the lowest quay.
void AddWaterAndWalls(Grid& g) {
  const MapParams& p = g.p;
  CityPlan& plan = g.plan;
  if (g.canal) {
    const int k = p.canalBlockRow;
    float lowest = g.height(0, k);
    for (int i = 0; i < p.junctionsX; ++i)
      lowest = std::min({lowest, g.height(i, k), g.height(i, k + 1)});
    const float level = lowest - kBankDrop;
    const float low = plan.rowZ[k] + g.halfRow[k] + p.pavementWidth;
    const float high = plan.rowZ[k + 1] - g.halfRow[k + 1] - p.pavementWidth;
    plan.water.push_back({{g.outerWest, low, g.outerEast, high}, level, level - kWaterDepth});
  }
  if (p.waterfront) {
    float lowest = g.height(0, 0);
    for (int i = 0; i < p.junctionsX; ++i) lowest = std::min(lowest, g.height(i, 0));
    plan.water.push_back({{plan.bounds.xMin, plan.bounds.zMin, plan.bounds.xMax, g.outerSouth},
                          lowest - kBankDrop,
                          lowest - kBankDrop - kWaterDepth});
  }
  const GroundRect& b = plan.bounds;
  plan.walls.push_back({b.xMin, b.zMax - kWallThickness, b.xMax, b.zMax});
  plan.walls.push_back({b.xMin, b.zMin, b.xMin + kWallThickness, b.zMax});
  plan.walls.push_back({b.xMax - kWallThickness, b.zMin, b.xMax, b.zMax});
  if (!p.waterfront) plan.walls.push_back({b.xMin, b.zMin, b.xMax, b.zMin + kWallThickness});
}

}  // namespace

void LayOutStreets(CityPlan& plan) {
  const MapParams& p = plan.params;
  Grid g{p, plan, {}, {}};
  g.canal = p.canalBlockRow >= 0 && p.canalBlockRow < p.junctionsZ - 1;
  PlaceJunctions(g);
  PlaceSegments(g);
  MeasureEdges(g);
  AddBlocksBetweenStreets(g);
  AddMargins(g);
  AddWaterAndWalls(g);

  const GroundRect& b = plan.bounds;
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
