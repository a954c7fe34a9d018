#include "content/templates/collectable_templates.h"

#include "content/templates/vehicle_templates.h"

namespace vandrell {

namespace {

GameObject& TemplateRoot(Scene& scene, const std::string& name, float triggerRadius) {
  GameObject& root = scene.CreateObject(name);
  root.SetActive(false);
  root.SetLayer(Layers::NameToLayer("Collectable"));
  auto& trigger = root.AddComponent<SphereCollider>();
  trigger.SetRadius(triggerRadius);
  trigger.SetCenter({0, 1, 0});
  trigger.SetIsTrigger(true);
  return root;
}

GameObject& Donut(Scene& scene) {
  GameObject& root = TemplateRoot(scene, "Collectable_Donut", 1.5f);
  const Quaternion upright = Quaternion::Euler(90, 0, 0);
  templates::Part(scene, root.transform(), "Dough", Meshes::Cylinder(), {0, 1, 0}, {1.2f, 0.12f, 1.2f},
                  {0.85f, 0.6f, 0.3f, 1}, upright);
  templates::Part(scene, root.transform(), "Icing", Meshes::Cylinder(), {0, 1, -0.1f}, {1.0f, 0.05f, 1.0f},
                  {0.95f, 0.45f, 0.7f, 1}, upright);
  templates::Part(scene, root.transform(), "Hole", Meshes::Cylinder(), {0, 1, -0.15f}, {0.35f, 0.06f, 0.35f},
                  {0.15f, 0.1f, 0.05f, 1}, upright);
  return root;
}

GameObject& Badge(Scene& scene) {
  GameObject& root = TemplateRoot(scene, "Collectable_Badge", 1.5f);
  const Quaternion upright = Quaternion::Euler(90, 0, 0);
  templates::Part(scene, root.transform(), "Shield", Meshes::Cylinder(), {0, 1, 0}, {1.1f, 0.08f, 1.1f},
                  {0.95f, 0.78f, 0.2f, 1}, upright);
  templates::Part(scene, root.transform(), "Star", Meshes::Box(), {0, 1, -0.1f}, {0.5f, 0.5f, 0.06f},
                  {0.15f, 0.25f, 0.7f, 1}, Quaternion::Euler(0, 0, 45));
  return root;
}

GameObject& StuntJumpMarker(Scene& scene) {
  GameObject& root = TemplateRoot(scene, "Collectable_StuntJump", 3.0f);
  templates::Part(scene, root.transform(), "Ring", Meshes::Cylinder(), {0, 2, 0}, {3.0f, 0.05f, 3.0f},
                  {1.0f, 0.55f, 0.1f, 0.6f}, Quaternion::Euler(90, 0, 0));
  templates::Part(scene, root.transform(), "Arrow", Meshes::Wedge(), {0, 0.6f, 0}, {1.2f, 0.6f, 1.6f},
                  {1.0f, 0.8f, 0.1f, 1});
  return root;
}

GameObject& Glow(Scene& scene) {
  GameObject& root = scene.CreateObject("Collectable_Glow");
  root.SetActive(false);
  root.SetLayer(Layers::NameToLayer("Collectable"));
  templates::Part(scene, root.transform(), "Halo", Meshes::Sphere(), {0, 1, 0}, {2.2f, 2.2f, 2.2f},
                  {1.0f, 1.0f, 0.7f, 0.25f});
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
