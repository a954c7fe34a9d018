// The workshop's paints, wheel sets and underglows from data/workshop.json, with the wheel and
// underglow parts built from the built-in shapes.
#include <algorithm>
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

// A wheel of radius 1 (fitted copies are scaled to the bike's wheel), lying across the bike.
GameObject& BuildWheel(Scene& scene, Transform& root, const std::string& name, const Color& rim, const Color& tyre) {
  GameObject& wheel = Node(scene, root, name, Vector3::zero);
  GameObject& shape = Node(scene, wheel.transform(), "Fitted", Vector3::zero, Quaternion::Euler(0, 0, 90));
  Transform& t = shape.transform();
  Part(scene, t, "Tyre", Meshes::Cylinder(), Vector3::zero, {2, 0.17f, 2}, tyre);
  Part(scene, t, "Rim", Meshes::Cylinder(), Vector3::zero, {1.3f, 0.19f, 1.3f}, rim);
  Part(scene, t, "Hub", Meshes::Cylinder(), Vector3::zero, {0.35f, 0.24f, 0.35f}, {0.75f, 0.76f, 0.78f, 1});
  return wheel;
}

// A glowing strip under the frame and its pool of light on the road.
GameObject& BuildUnderglow(Scene& scene, Transform& root, const std::string& name, const Color& colour) {
  GameObject& glow = Node(scene, root, name, Vector3::zero);
  GameObject& strip =
      Part(scene, glow.transform(), "Strip", Meshes::Box(), {0, 0.32f, 0}, {0.2f, 0.03f, 1.3f}, colour);
  strip.GetComponent<MeshRenderer>()->material().emission = colour;
  GameObject& pool =
      Part(scene, glow.transform(), "Pool", Meshes::Box(), {0, 0.02f, 0}, {1.1f, 0.01f, 2.3f}, {colour.r, colour.g, colour.b, 0.45f});
  Material& light = pool.GetComponent<MeshRenderer>()->material();
  light.emission = colour * 0.8f;
  light.transparent = true;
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
    ExpectKeys(d, keysWith({"name", "rim", "tyre", "previewSprite"}), "wheel set " + std::to_string(i));
    WheelUpgradeData& set = vehicles.wheelUpgrades.emplace_back();
    const std::string name = "Wheels_" + d["name"].AsString();
    set.frontWheelTemplateObj = BuildWheel(scene, root.transform(), name + "_Front", ColorOf(d["rim"]), ColorOf(d["tyre"]));
    set.rearWheelTemplateObj = BuildWheel(scene, root.transform(), name + "_Rear", ColorOf(d["rim"]), ColorOf(d["tyre"]));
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
