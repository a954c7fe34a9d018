#include "platform/render/meshes.h"

#include <cmath>
#include <functional>

#include "platform/math/mathf.h"

namespace eng {

namespace {

// Appends a triangle, turning it so its front (clockwise in our left-handed world) faces
// along the given outward direction.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
  const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
  auto& tris = mesh.triangles();
  if (Vector3::Dot(n, outward) >= 0) {
    tris.insert(tris.end(), {a, b, c});
  } else {
    tris.insert(tris.end(), {a, c, b});
  }
}

uint32_t AddVertex(Mesh& mesh, const Vector3& position, const Vector3& normal, const Vector2& uv) {
  mesh.vertices.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uv.push_back(uv);
  return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// A flat quad of corners in order around its edge.
void AddFlatQuad(Mesh& mesh, const Vector3 (&corners)[4], const Vector3& normal) {
  static const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  uint32_t i[4];
  for (int k = 0; k < 4; ++k) i[k] = AddVertex(mesh, corners[k], normal, uvs[k]);
  AddTriangle(mesh, i[0], i[1], i[2], normal);
  AddTriangle(mesh, i[0], i[2], i[3], normal);
}

void AddFlatTriangle(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                     const Vector3& normal) {
  const uint32_t ia = AddVertex(mesh, a, normal, {0, 0});
  const uint32_t ib = AddVertex(mesh, b, normal, {1, 0});
  const uint32_t ic = AddVertex(mesh, c, normal, {0, 1});
  AddTriangle(mesh, ia, ib, ic, normal);
}

MeshPtr Finish(Mesh&& mesh, const char* name) {
  mesh.name = name;
  mesh.MarkChanged();
  return std::make_shared<Mesh>(std::move(mesh));
}

MeshPtr MakeBox() {
  Mesh m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n;
      n[axis] = sign;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vector3 c[4];
      const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
      for (int k = 0; k < 4; ++k) {
        c[k][axis] = sign * h;
        c[k][u] = us[k];
        c[k][v] = vs[k];
      }
      AddFlatQuad(m, c, n);
    }
  }
  return Finish(std::move(m), "Box");
}

// A surface of revolution about Y: profile(t) gives (radius, height, normal radial part,
// normal y) for t in [0, 1] from bottom to top.
struct ProfilePoint {
  float radius, y, normalRadial, normalY;
};

void AddRevolved(Mesh& m, int segments, int rings, const std::function<ProfilePoint(float)>& profile) {
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const ProfilePoint p = profile(static_cast<float>(r) / rings);
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * Mathf::PI * s / segments;
      const float ca = std::cos(a), sa = std::sin(a);
      AddVertex(m, {p.radius * ca, p.y, p.radius * sa},
                Vector3(p.normalRadial * ca, p.normalY, p.normalRadial * sa).normalized(),
                {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      const Vector3 outward = m.normals[a] + m.normals[d];
      AddTriangle(m, a, b, d, outward);
      AddTriangle(m, a, d, c, outward);
    }
  }
}

void AddDisc(Mesh& m, int segments, float y, float radius, float normalY) {
  const Vector3 n(0, normalY, 0);
  const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * Mathf::PI * s / segments;
    AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) AddTriangle(m, centre, centre + 1 + s, centre + 2 + s, n);
}

MeshPtr MakeCylinder() {
  Mesh m;
  const int segments = 24;
  AddRevolved(m, segments, 1, [](float t) { return ProfilePoint{0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f}; });
  AddDisc(m, segments, 1.0f, 0.5f, 1.0f);
  AddDisc(m, segments, -1.0f, 0.5f, -1.0f);
  return Finish(std::move(m), "Cylinder");
}

// Half-sphere cap plus a straight middle; halfHeight 0 gives a sphere.
MeshPtr MakeRounded(float radius, float halfStraight, const char* name) {
  Mesh m;
  AddRevolved(m, 24, 16, [=](float t) {
    // t in [0, 1] walks latitude from the bottom pole to the top pole; the straight part sits
    // at the equator.
    const float lat = -Mathf::PI / 2 + Mathf::PI * t;
    const float offset = lat < 0 ? -halfStraight : halfStraight;
    return ProfilePoint{radius * std::cos(lat), radius * std::sin(lat) + offset, std::cos(lat), std::sin(lat)};
  });
  return Finish(std::move(m), name);
}

MeshPtr MakeWedge() {
  Mesh m;
  const float h = 0.5f;
  const Vector3 slope = Vector3(0, 1, -1).normalized();
  const Vector3 bottom[4] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}};
  AddFlatQuad(m, bottom, Vector3::down);
  const Vector3 back[4] = {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
  AddFlatQuad(m, back, Vector3::forward);
  const Vector3 ramp[4] = {{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}};
  AddFlatQuad(m, ramp, slope);
  AddFlatTriangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, Vector3::left);
  AddFlatTriangle(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, Vector3::right);
  return Finish(std::move(m), "Wedge");
}

MeshPtr MakeQuad() {
  Mesh m;
  const Vector3 c[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  AddFlatQuad(m, c, Vector3::back);
  return Finish(std::move(m), "Quad");
}

MeshPtr MakePlane() {
  Mesh m;
  const Vector3 c[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  AddFlatQuad(m, c, Vector3::up);
  return Finish(std::move(m), "Plane");
}

}  // namespace

MeshPtr Meshes::Box() { static MeshPtr mesh = MakeBox(); return mesh; }
MeshPtr Meshes::Cylinder() { static MeshPtr mesh = MakeCylinder(); return mesh; }
MeshPtr Meshes::Sphere() { static MeshPtr mesh = MakeRounded(0.5f, 0.0f, "Sphere"); return mesh; }
MeshPtr Meshes::Capsule() { static MeshPtr mesh = MakeRounded(0.5f, 0.5f, "Capsule"); return mesh; }
MeshPtr Meshes::Wedge() { static MeshPtr mesh = MakeWedge(); return mesh; }
MeshPtr Meshes::Quad() { static MeshPtr mesh = MakeQuad(); return mesh; }
MeshPtr Meshes::Plane() { static MeshPtr mesh = MakePlane(); return mesh; }

}  // namespace eng
