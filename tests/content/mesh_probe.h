#pragma once

#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/geometry/mesh.h"

namespace vandrell::test {

// Straight-down ray casts against triangle meshes without a physics world: triangles are
// bucketed on a ground grid, and a probe returns the highest surface under a point.
class MeshProbe {
 public:
  explicit MeshProbe(float cell = 8.0f) : cell_(cell) {}

  void Add(const Mesh& mesh) {
    const auto& v = mesh.vertices;
    for (const auto& tris : mesh.submeshes) {
      for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Tri t{v[tris[i]], v[tris[i + 1]], v[tris[i + 2]]};
        const float x0 = std::fmin(t.a.x, std::fmin(t.b.x, t.c.x)),
                    x1 = std::fmax(t.a.x, std::fmax(t.b.x, t.c.x));
        const float z0 = std::fmin(t.a.z, std::fmin(t.b.z, t.c.z)),
                    z1 = std::fmax(t.a.z, std::fmax(t.b.z, t.c.z));
        const size_t index = tris_.size();
        tris_.push_back(t);
        for (int cx = Cell(x0); cx <= Cell(x1); ++cx) {
          for (int cz = Cell(z0); cz <= Cell(z1); ++cz) grid_[Key(cx, cz)].push_back(index);
        }
      }
    }
  }

  // Height of the highest surface at (x, z) not above fromY, or nothing within maxDistance.
  std::optional<float> HitBelow(float x, float z, float fromY, float maxDistance) const {
    auto it = grid_.find(Key(Cell(x), Cell(z)));
    if (it == grid_.end()) return std::nullopt;
    std::optional<float> best;
    for (size_t index : it->second) {
      const Tri& t = tris_[index];
      const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
      if (std::fabs(d) < 1e-9f) continue;  // a vertical face
      const float l1 = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
      const float l2 = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
      const float l3 = 1.0f - l1 - l2;
      constexpr float kEdge = -1e-4f;
      if (l1 < kEdge || l2 < kEdge || l3 < kEdge) continue;
      const float y = l1 * t.a.y + l2 * t.b.y + l3 * t.c.y;
      if (y > fromY || fromY - y > maxDistance) continue;
      if (!best || y > *best) best = y;
    }
    return best;
  }

 private:
  struct Tri {
    Vector3 a, b, c;
  };
  int Cell(float v) const { return static_cast<int>(std::floor(v / cell_)); }
  static long long Key(int cx, int cz) {
    return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz);
  }

  float cell_;
  std::vector<Tri> tris_;
  std::unordered_map<long long, std::vector<size_t>> grid_;
};

}  // namespace vandrell::test
