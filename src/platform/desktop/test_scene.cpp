#include "platform/desktop/test_scene.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/meshes.h"
#include "platform/render/particle_system.h"

namespace eng {

namespace {

// Rewrites its mesh every frame: a ribbon lying on the ground whose alpha fades along its
// length, the way skid marks are built.
class WavingStrip final : public Component {
 public:
  explicit WavingStrip(MeshPtr mesh) : mesh_(std::move(mesh)) {}
  void Update() override {
    constexpr int kSections = 24;
    Mesh& m = *mesh_;
    m.vertices.resize(kSections * 2);
    m.normals.assign(kSections * 2, Vector3::up);
    m.colors.resize(kSections * 2);
    m.uv.resize(kSections * 2);
    const float t = Time::time();
    for (int i = 0; i < kSections; ++i) {
      const float along = static_cast<float>(i) / (kSections - 1);
      const float x = -3.0f + 6.0f * along;
      const float z = 0.6f * std::sin(along * 6.0f + t * 2.0f);
      m.vertices[i * 2] = {x, 0.0f, z - 0.15f};
      m.vertices[i * 2 + 1] = {x, 0.0f, z + 0.15f};
      const Color c(0.05f, 0.05f, 0.05f, along);
      m.colors[i * 2] = m.colors[i * 2 + 1] = c;
      m.uv[i * 2] = {along, 0};
      m.uv[i * 2 + 1] = {along, 1};
    }
    auto& tris = m.triangles();
    tris.clear();
    for (uint32_t i = 0; i + 1 < kSections; ++i) {
      const uint32_t a = i * 2;
      // Front faces turned up, clockwise seen from above.
      tris.insert(tris.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    m.MarkChanged();
  }

 private:
  MeshPtr mesh_;
};

GameObject& AddShape(Scene& scene, const char* name, MeshPtr mesh, Vector3 position, Vector3 scale, Material material) {
  GameObject& object = scene.CreateObject(name);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale(scale);
  object.AddComponent<MeshFilter>(std::move(mesh));
  object.AddComponent<MeshRenderer>(material);
  return object;
}

Material Colour(float r, float g, float b) { return Material{Color(r, g, b, 1.0f)}; }

}  // namespace

TestScene BuildTestScene(Scene& scene, const TestSceneOptions& options) {
  TestScene ts;
  RenderSettingsData& look = RenderSettings::current();
  look = {};
  look.ambientLight = {0.25f, 0.27f, 0.32f, 1.0f};
  look.fog = true;
  look.fogMode = FogMode::Linear;
  look.fogStartDistance = 15.0f;
  look.fogEndDistance = 90.0f;
  look.fogColor = {0.22f, 0.25f, 0.30f, 1.0f};
  look.skyHorizonColor = look.fogColor;

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 4, -10});
  cameraObject.transform().SetRotation(Quaternion::Euler(12, 0, 0));
  ts.camera = &cameraObject.AddComponent<Camera>();
  ts.camera->SetClearFlags(options.sky ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor);
  ts.camera->SetBackgroundColor({0.1f, 0.2f, 0.6f, 1.0f});
  std::array<float, kLayerCount> distances{};
  distances[TestScene::kCulledLayer] = 8.0f;
  ts.camera->SetLayerCullDistances(distances);

  GameObject& sunObject = scene.CreateObject("Sun");
  sunObject.transform().SetRotation(Quaternion::Euler(50, -40, 0));
  Light& sun = sunObject.AddComponent<Light>();
  sun.color = {1.0f, 0.96f, 0.88f, 1.0f};

  AddShape(scene, "Ground", Meshes::Plane(), {0, 0, 20}, {6, 1, 8}, Colour(0.35f, 0.38f, 0.33f));

  ts.litBox = &AddShape(scene, "Lit box", Meshes::Box(), {0, 1, 0}, {2, 2, 2}, Colour(0.9f, 0.9f, 0.9f));
  ts.litBox->transform().SetRotation(Quaternion::Euler(0, 45, 0));

  Material lampMaterial = Colour(0.0f, 0.0f, 0.0f);
  lampMaterial.emission = {1.0f, 0.85f, 0.3f, 1.0f};
  ts.lamp = &AddShape(scene, "Lamp", Meshes::Sphere(), {-3.5f, 1.5f, 0}, {1, 1, 1}, lampMaterial);
  GameObject& flareObject = scene.CreateObject("Lamp flare");
  flareObject.transform().SetParent(&ts.lamp->transform(), false);
  flareObject.transform().SetLocalPosition({0, 0, -0.6f});
  ts.flare = &flareObject.AddComponent<LightFlare>();
  ts.flare->color = {1.0f, 0.8f, 0.4f, 1.0f};
  ts.flare->size = 1.5f;

  ts.culledBox = &AddShape(scene, "Culled box", Meshes::Box(), {4.5f, 1, -2}, {1.5f, 1.5f, 1.5f}, Colour(0.8f, 0.2f, 0.2f));
  ts.culledBox->SetLayer(TestScene::kCulledLayer);

  ts.nearBox = &AddShape(scene, "Near box", Meshes::Cylinder(), {-1.6f, 3.6f, 2}, {0.6f, 0.3f, 0.6f}, Colour(1, 1, 1));
  ts.farBox = &AddShape(scene, "Far box", Meshes::Box(), {0, 6, 70}, {8, 8, 8}, Colour(1, 1, 1));

  AddShape(scene, "Ramp", Meshes::Wedge(), {2.5f, 0.5f, 6}, {2, 1, 3}, Colour(0.8f, 0.6f, 0.2f));
  AddShape(scene, "Capsule", Meshes::Capsule(), {-2.5f, 1, 6}, {1, 1, 1}, Colour(0.3f, 0.5f, 0.9f));

  GameObject& fountain = scene.CreateObject("Fountain");
  fountain.transform().SetPosition({2.5f, 0.2f, -3});
  fountain.transform().SetRotation(Quaternion::Euler(-90, 0, 0));
  ts.particles = &fountain.AddComponent<ParticleSystem>();
  ts.particles->emissionRate = 40;
  ts.particles->startColor = {0.6f, 0.8f, 1.0f, 0.8f};
  ts.particles->startSize = 0.25f;
  ts.particles->startSpeed = 4;
  ts.particles->gravityModifier = 0.5f;

  ts.strip = std::make_shared<Mesh>();
  Material stripMaterial = Colour(1, 1, 1);
  stripMaterial.transparent = true;
  GameObject& strip = AddShape(scene, "Strip", ts.strip, {0, 0.02f, -4}, {1, 1, 1}, stripMaterial);
  strip.AddComponent<WavingStrip>(ts.strip);

  for (int i = 0; i < options.boxGrid; ++i) {
    const int columns = 50;
    const float x = (static_cast<float>(i % columns) - columns / 2) * 2.5f;
    const float z = 12.0f + static_cast<float>(i / columns) * 2.5f;
    const float shade = 0.3f + 0.6f * static_cast<float>((i * 37) % 100) / 100.0f;
    GameObject& box = AddShape(scene, "Grid box", Meshes::Box(), {x, 0.5f, z}, {1, 1, 1}, Colour(shade, 0.5f, 1 - shade));
    box.transform().SetRotation(Quaternion::Euler(0, static_cast<float>(i % 90), 0));
  }
  return ts;
}

}  // namespace eng
