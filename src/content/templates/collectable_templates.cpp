#include "content/templates/collectable_templates.h"

#include "content/templates/vehicle_templates.h"

namespace vandrell {

namespace {

// A flat hoop in the XY plane facing -Z and +Z: the jump marker's ring, open in the middle so
// the rider stays in sight through it.
MeshPtr Hoop(float outer, float inner, float depth, int segments) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Hoop";
  auto add = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
    for (Vector3 p : {a, b, c, d}) {
      mesh->vertices.push_back(p);
      mesh->normals.push_back(n);
    }
    // Front faces wind clockwise as seen along -n.
    const Vector3 cross = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(cross, n) >= 0) mesh->triangles().insert(mesh->triangles().end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    else mesh->triangles().insert(mesh->triangles().end(), {first, first + 2, first + 1, first, first + 3, first + 2});
  };
  const float h = depth * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
    const Vector3 d0(Mathf::Sin(a0), Mathf::Cos(a0), 0), d1(Mathf::Sin(a1), Mathf::Cos(a1), 0);
    const Vector3 o0 = d0 * outer, o1 = d1 * outer, i0 = d0 * inner, i1 = d1 * inner;
    const Vector3 back(0, 0, -h), front(0, 0, h);
    add(o0 + back, o1 + back, i1 + back, i0 + back, Vector3::back);
    add(o0 + front, i0 + front, i1 + front, o1 + front, Vector3::forward);
    add(o0 + back, o0 + front, o1 + front, o1 + back, (d0 + d1).normalized());
    add(i0 + back, i1 + back, i1 + front, i0 + front, -(d0 + d1).normalized());
  }
  mesh->MarkChanged();
  return mesh;
}

GameObject& TemplateRoot(Scene& scene, const std::string& name, float triggerRadius, Vector3 triggerCentre) {
  GameObject& root = scene.CreateObject(name);
  root.SetActive(false);
  root.SetLayer(Layers::NameToLayer("Collectable"));
  auto& trigger = root.AddComponent<SphereCollider>();
  trigger.SetRadius(triggerRadius);
  trigger.SetCenter(triggerCentre);
  trigger.SetIsTrigger(true);
  return root;
}

// A pickup floats a metre over its root; its catch is centred on the root, at the height of the
// bike's body, and reaches from the pavement's edge over the kerb lane.
constexpr float kPickupCatchRadius = 3.0f;

GameObject& PickupRoot(Scene& scene, const std::string& name) {
  return TemplateRoot(scene, name, kPickupCatchRadius, Vector3::zero);
}

// A glowing column of light over a pickup, so it reads from a street away (about 5 pixels wide
// and 100 high at 100 metres on a 720-line screen).
void Beacon(Scene& scene, Transform& root, const Color& colour) {
  GameObject& beam = templates::Part(scene, root, "Beacon", Meshes::Cylinder(), {0, 10, 0}, {0.8f, 9, 0.8f},
                                     {colour.r, colour.g, colour.b, 0.75f});
  Material& light = beam.GetComponent<MeshRenderer>()->material();
  light.transparent = true;
  light.additive = true;
  light.emission = {colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, 1};
}

GameObject& Donut(Scene& scene) {
  GameObject& root = PickupRoot(scene, "Collectable_Donut");
  const Quaternion upright = Quaternion::Euler(90, 0, 0);
  templates::Part(scene, root.transform(), "Dough", Meshes::Cylinder(), {0, 1, 0}, {1.2f, 0.12f, 1.2f},
                  {0.85f, 0.6f, 0.3f, 1}, upright);
  templates::Part(scene, root.transform(), "Icing", Meshes::Cylinder(), {0, 1, -0.1f}, {1.0f, 0.05f, 1.0f},
                  {0.95f, 0.45f, 0.7f, 1}, upright);
  templates::Part(scene, root.transform(), "Hole", Meshes::Cylinder(), {0, 1, -0.15f}, {0.35f, 0.06f, 0.35f},
                  {0.15f, 0.1f, 0.05f, 1}, upright);
  Beacon(scene, root.transform(), {0.95f, 0.35f, 0.7f, 1});
  return root;
}

GameObject& Badge(Scene& scene) {
  GameObject& root = PickupRoot(scene, "Collectable_Badge");
  const Quaternion upright = Quaternion::Euler(90, 0, 0);
  templates::Part(scene, root.transform(), "Shield", Meshes::Cylinder(), {0, 1, 0}, {1.1f, 0.08f, 1.1f},
                  {0.95f, 0.78f, 0.2f, 1}, upright);
  templates::Part(scene, root.transform(), "Star", Meshes::Box(), {0, 1, -0.1f}, {0.5f, 0.5f, 0.06f},
                  {0.15f, 0.25f, 0.7f, 1}, Quaternion::Euler(0, 0, 45));
  Beacon(scene, root.transform(), {0.35f, 0.6f, 1.0f, 1});
  return root;
}

GameObject& StuntJumpMarker(Scene& scene) {
  GameObject& root = TemplateRoot(scene, "Collectable_StuntJump", 3.0f, {0, 1, 0});
  static const MeshPtr hoop = Hoop(1.5f, 1.3f, 0.12f, 32);
  GameObject& ring = templates::Part(scene, root.transform(), "Ring", hoop, {0, 2, 0}, Vector3::one,
                                     {1.0f, 0.55f, 0.1f, 1.0f});
  ring.GetComponent<MeshRenderer>()->material().emission = {0.6f, 0.3f, 0.05f};
  templates::Part(scene, root.transform(), "Arrow", Meshes::Wedge(), {0, 0.6f, 0}, {1.2f, 0.6f, 1.6f},
                  {1.0f, 0.8f, 0.1f, 1});
  return root;
}

GameObject& Glow(Scene& scene) {
  GameObject& root = scene.CreateObject("Collectable_Glow");
  root.SetActive(false);
  root.SetLayer(Layers::NameToLayer("Collectable"));
  GameObject& halo = templates::Part(scene, root.transform(), "Halo", Meshes::Sphere(), {0, 1, 0},
                                     {2.2f, 2.2f, 2.2f}, {1.0f, 0.9f, 0.5f, 0.9f});
  // A glowing rim only: light added at the sphere's edge, clear in the middle, so a bike
  // riding through stays in sight.
  Material& glow = halo.GetComponent<MeshRenderer>()->material();
  glow.transparent = true;
  glow.additive = true;
  glow.rim = 2.5f;
  return root;
}

}  // namespace

void BuildCollectableTemplates(Scene& scene, CollectableManager& collectables) {
  collectables.collectableSettings.clear();
  for (auto [type, build] : {std::pair{CollectableType::Donut, &Donut}, std::pair{CollectableType::Badge, &Badge},
                             std::pair{CollectableType::StuntJump, &StuntJumpMarker}}) {
    CollectableSettings settings;
    settings.type = type;
    settings.templateObj = &build(scene);
    collectables.collectableSettings.push_back(settings);
  }
  collectables.glowTemplate = &Glow(scene);
}

}  // namespace vandrell
