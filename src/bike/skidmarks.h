#pragma once
// Tyre marks on the road: one dynamic mesh of quads filled as a ring, fed by the wheels' emitters.

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

// One point of a mark strip.
struct MarkSection {
  Vector3 pos;      // world, metres, lifted off the ground along the normal
  Vector3 normal;   // ground normal
  Vector4 tangent;  // the strip's sideways direction, w = 1
  Vector3 posl;     // left edge, world metres
  Vector3 posr;     // right edge, world metres
  float intensity = 0.0f;  // 0..1, mark darkness
  int lastIndex = -1;      // previous section of the same strip, -1 starts a strip
};

class Skidmarks : public Component {
 public:
  static Skidmarks* Instance;

  int MaxMarks = 1024;          // quad slots in the mesh
  float GroundOffset = 0.02f;   // metres above the ground along the normal
  float MinDistance = 0.1f;     // metres; kept for the data layout, unused
  int IndexShift = 0;           // kept for the data layout, unused

  std::vector<MarkSection> SkidmarkData;
  int LastUpdatedSkidID = 0;      // next quad slot to write
  int LastSkidmarkUpdateUID = 0;  // first section not yet turned into a quad

  std::vector<Vector3> CachedVertices;
  std::vector<Vector3> CachedNormals;
  std::vector<Vector4> CachedTangents;
  std::vector<uint32_t> CachedTriangles;
  std::vector<Color> CachedColors;
  std::vector<Vector2> CachedUVs;
  Ref<MeshFilter> meshFilter;

  int LastSkidmarkUID() const { return static_cast<int>(SkidmarkData.size()); }

  // Adds a section and returns its index, or -1 when nothing was added.
  int AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int LastIndex, float width);
  // Turns the sections added since the last call into quads; the frame's LateUpdate runs it.
  void UpdateMesh();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void WriteQuad(int slot, const MarkSection& last, const MarkSection& curr);
};

// The scene's skid-mark renderer on an object of its own, drawn alpha-blended.
GameObject& CreateSkidmarks(Scene& scene);

}  // namespace vandrell
