// The workshop's paints, wheel sets and underglows from data/workshop.json: wheels from the wheel
// models, underglow parts from the built-in shapes.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "content/templates/vehicle_templates.h"

namespace vandrell {
namespace {

using templates::ColorOf;
using templates::Node;
using templates::Part;

// Catalogue entries take exactly these keys, so a misspelt price cannot fall back silently.
void ExpectKeys(const DataValue& entry, const std::vector<std::string_view>& allowed, const std::string& where) {
  for (const std::string& key : entry.keys())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      throw DataError("workshop.json: " + where + " has an unknown key \"" + key + "\"");
}

// Each item is a built template and a row in the garage's list.
constexpr size_t kMaxItems = 256;

template <typename T>
void ReadRequirements(const DataValue& d, T& item) {
  // Counts of collectables and cash: never negative, never near int's edge where sums overflow.
  item.price = d["price"].AsInt(0, 100'000'000);
  item.requiredTrophies = d["requiredTrophies"].AsInt(0, 10'000);
  item.requiredStars = d["requiredStars"].AsInt(0, 10'000);
  item.requiredJumps = d["requiredJumps"].AsInt(0, 10'000);
}

// A wheel of radius 1 (fitted copies are scaled to the bike's wheel) from a wheel model, its
// rim and tyre slots in the set's colours.
GameObject& BuildWheel(Scene& scene, Transform& root, const std::string& name, const Model& model, const Color& rim,
                       const Color& tyre) {
  GameObject& wheel = Node(scene, root, name, Vector3::zero);
  GameObject& shape = Node(scene, wheel.transform(), "Fitted", Vector3::zero);
  std::vector<Material>& materials = AddModelPart(scene, shape.transform(), model, "Wheel").GetComponent<MeshRenderer>()->materials();
  const ModelNode& node = *model.Find("Wheel");
  for (int slot : model.SlotsNamed(node, "Rim")) materials[size_t(slot)].color = rim;
  for (int slot : model.SlotsNamed(node, "Tyre")) materials[size_t(slot)].color = tyre;
  return wheel;
}

// The pool of light an underglow throws on the road: a flat oval, brightest in the middle and
// fading to nothing at its rim, added to what is under it. Shared by every underglow.
MeshPtr GlowPool() {
  static const MeshPtr pool = [] {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "GlowPool";
    constexpr int kRim = 32;
    constexpr int kRings = 3;
    mesh->vertices.push_back(Vector3::zero);
    mesh->colors.push_back({1, 1, 1, 1});
    for (int ring = 1; ring <= kRings; ++ring) {
      const float r = float(ring) / kRings;
      const float alpha = std::pow(1.0f - r, 1.4f);
      for (int i = 0; i < kRim; ++i) {
        const float a = 2.0f * 3.14159265f * float(i) / kRim;
        mesh->vertices.emplace_back(std::sin(a) * 0.5f * r, 0.0f, std::cos(a) * 0.5f * r);
        mesh->colors.push_back({1, 1, 1, alpha});
      }
    }
    std::vector<uint32_t>& triangles = mesh->triangles();
    for (int i = 0; i < kRim; ++i) {  // the centre fan, then quads between rings; clockwise from above
      const uint32_t a = 1 + uint32_t(i), b = 1 + uint32_t((i + 1) % kRim);
      triangles.insert(triangles.end(), {0, a, b});
    }
    for (int ring = 1; ring < kRings; ++ring) {
      const uint32_t inner = 1 + uint32_t((ring - 1) * kRim), outer = inner + kRim;
      for (int i = 0; i < kRim; ++i) {
        const uint32_t j = uint32_t((i + 1) % kRim);
        triangles.insert(triangles.end(), {inner + uint32_t(i), outer + uint32_t(i), outer + j});
        triangles.insert(triangles.end(), {inner + uint32_t(i), outer + j, inner + j});
      }
    }
    mesh->normals.assign(mesh->vertices.size(), Vector3::up);
    mesh->uv.assign(mesh->vertices.size(), Vector2::zero);
    return mesh;
  }();
  return pool;
}

// A glowing strip under the frame and its soft pool of coloured light on the road.
GameObject& BuildUnderglow(Scene& scene, Transform& root, const std::string& name, const Color& colour) {
  GameObject& glow = Node(scene, root, name, Vector3::zero);
  GameObject& strip =
      Part(scene, glow.transform(), "Strip", Meshes::Box(), {0, 0.32f, 0}, {0.2f, 0.03f, 1.3f}, colour);
  strip.GetComponent<MeshRenderer>()->material().emission = colour;
  GameObject& pool = Part(scene, glow.transform(), "Pool", GlowPool(), {0, 0.03f, 0}, {2.2f, 1, 3.6f},
                          {colour.r * 1.3f, colour.g * 1.3f, colour.b * 1.3f, 1.0f});
  Material& light = pool.GetComponent<MeshRenderer>()->material();
  light.transparent = true;
  light.additive = true;
  return glow;
}

}  // namespace

void BuildWorkshopCatalogue(Scene& scene, VehicleManager& vehicles) {
  BuildWorkshopCatalogue(scene, vehicles, DataValue::ReadFile(eng::ContentFolder() / "workshop.json"));
}

void BuildWorkshopCatalogue(Scene& scene, VehicleManager& vehicles, const DataValue& data) {
  ExpectKeys(data, {"paints", "wheels", "underglows"}, "the file");
  GameObject& root = scene.CreateObject("WorkshopTemplates");
  root.SetActive(false);
  const std::initializer_list<std::string_view> requirements = {"price", "requiredTrophies", "requiredStars",
                                                                "requiredJumps"};
  auto keysWith = [&](std::initializer_list<std::string_view> own) {
    std::vector<std::string_view> keys(own);
    keys.insert(keys.end(), requirements.begin(), requirements.end());
    return keys;
  };

  const DataValue& paints = data["paints"];
  vehicles.paintUpgrades.clear();
  for (size_t i = 0; i < paints.Size(kMaxItems); ++i) {
    ExpectKeys(paints[i], keysWith({"name", "color", "chrome"}), "paint " + std::to_string(i));
    PaintUpgradeData& paint = vehicles.paintUpgrades.emplace_back();
    paint.paintColor = ColorOf(paints[i]["color"]);
    paint.chromeAmount = paints[i]["chrome"].AsFloat(0, 1);
    ReadRequirements(paints[i], paint);
  }

  const DataValue& wheels = data["wheels"];
  vehicles.wheelUpgrades.clear();
  for (size_t i = 0; i < wheels.Size(kMaxItems); ++i) {
    const DataValue& d = wheels[i];
    ExpectKeys(d, keysWith({"name", "model", "rim", "tyre", "previewSprite"}), "wheel set " + std::to_string(i));
    WheelUpgradeData& set = vehicles.wheelUpgrades.emplace_back();
    const std::string name = "Wheels_" + d["name"].AsString();
    const ModelPtr model = Models::Get(d["model"].AsString());
    const Color rim = ColorOf(d["rim"]);
    const Color tyre = ColorOf(d["tyre"]);
    set.frontWheelTemplateObj = BuildWheel(scene, root.transform(), name + "_Front", *model, rim, tyre);
    set.rearWheelTemplateObj = BuildWheel(scene, root.transform(), name + "_Rear", *model, rim, tyre);
    set.previewSpriteName = d["previewSprite"].AsString();
    set.previewColor = ColorOf(d["rim"]);
    ReadRequirements(d, set);
  }

  const DataValue& glows = data["underglows"];
  vehicles.underglowUpgradeData.clear();
  for (size_t i = 0; i < glows.Size(kMaxItems); ++i) {
    const DataValue& d = glows[i];
    ExpectKeys(d, keysWith({"name", "color", "previewSprite"}), "underglow " + std::to_string(i));
    UnderglowUpgradeData& glow = vehicles.underglowUpgradeData.emplace_back();
    // Id 0 is no underglow: it fits nothing.
    if (i > 0) glow.underglowTemplateObj = BuildUnderglow(scene, root.transform(), "Underglow_" + d["name"].AsString(), ColorOf(d["color"]));
    glow.previewSpriteName = d["previewSprite"].AsString();
    glow.previewColor = ColorOf(d["color"]);
    ReadRequirements(d, glow);
  }
}

}  // namespace vandrell
