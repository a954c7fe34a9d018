// The catalogue's bikes and wheel sets against their models: the workshop's paints reach every
// paint slot of a bike's model and nothing else, and each wheel set colours its model's rim and
// tyre.
#include <gtest/gtest.h>

#include <set>

#include "content/data_reader.h"
#include "content/layer_table.h"
#include "content/templates/vehicle_templates.h"
#include "economy/vehicle_manager.h"
#include "platform/engine.h"

namespace vandrell {
namespace {

class ModelCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyLayerTable();
    GameObject& managers = engine_.scene().CreateObject("Managers");
    managers.SetActive(false);
    vehicles = &managers.AddComponent<VehicleManager>();
    BuildVehicleCatalogue(engine_.scene(), *vehicles);
    BuildWorkshopCatalogue(engine_.scene(), *vehicles);
  }

  Engine engine_;
  VehicleManager* vehicles = nullptr;
};

TEST_F(ModelCatalogue, PaintReachesEveryPaintSlotOfEachBikeModel) {
  const DataValue data = DataValue::ReadFile(eng::ContentFolder() / "bikes" / "bikes.json");
  ASSERT_EQ(vehicles->bikes.size(), data["bikes"].Size(64));
  ASSERT_GE(vehicles->bikes.size(), 4u);
  std::set<std::string> models;
  for (size_t i = 0; i < vehicles->bikes.size(); ++i) {
    SCOPED_TRACE(data["bikes"][i]["name"].AsString());
    const ModelPtr model = Models::Get(data["bikes"][i]["model"].AsString());
    models.insert(model->name);
    const BikeConfig& bike = *vehicles->bikes[i];
    size_t painted = 0;
    for (const char* part : {"Body", "Steer"}) {
      const ModelNode* node = model->Find(part);
      ASSERT_TRUE(node && node->mesh) << model->name << " lacks " << part;
      const std::vector<int> slots = model->SlotsNamed(*node, "Paint");
      if (std::string(part) == "Body") {
        EXPECT_FALSE(slots.empty()) << model->name << ": a body with nothing to paint";
      }
      for (const BikeRecolorData& recolor : bike.bikeRecolorData) {
        if (recolor.renderer->meshFilter()->mesh() != node->mesh) continue;
        EXPECT_EQ(recolor.materialSlots, slots) << part;
        painted += slots.size();
      }
    }
    EXPECT_GT(painted, 0u);
    // The lamps glow on every bike.
    const ModelNode& body = *model->Find("Body");
    for (int slot : model->SlotsNamed(body, "BrakeLight")) EXPECT_GT(body.materials[size_t(slot)].emission.r, 0.5f);
    for (int slot : model->SlotsNamed(*model->Find("Steer"), "HeadLight"))
      EXPECT_GT(model->Find("Steer")->materials[size_t(slot)].emission.g, 0.5f);
  }
  EXPECT_EQ(models.size(), vehicles->bikes.size()) << "each bike looks like itself";
}

TEST_F(ModelCatalogue, EachWheelSetColoursItsModelsRimAndTyre) {
  const DataValue data = DataValue::ReadFile(eng::ContentFolder() / "workshop.json");
  ASSERT_EQ(vehicles->wheelUpgrades.size(), data["wheels"].Size(64));
  std::set<std::string> styles;
  for (size_t i = 0; i < vehicles->wheelUpgrades.size(); ++i) {
    const DataValue& entry = data["wheels"][i];
    SCOPED_TRACE(entry["name"].AsString());
    const ModelPtr model = Models::Get(entry["model"].AsString());
    styles.insert(model->name);
    const ModelNode& node = *model->Find("Wheel");
    const std::vector<int> rims = model->SlotsNamed(node, "Rim");
    const std::vector<int> tyres = model->SlotsNamed(node, "Tyre");
    ASSERT_FALSE(rims.empty());
    ASSERT_FALSE(tyres.empty());
    for (const Ref<GameObject>& wheel :
         {vehicles->wheelUpgrades[i].frontWheelTemplateObj, vehicles->wheelUpgrades[i].rearWheelTemplateObj}) {
      const MeshRenderer* renderer = wheel->GetComponentInChildren<MeshRenderer>(true);
      ASSERT_NE(renderer, nullptr);
      for (int slot : rims) EXPECT_EQ(renderer->materials()[size_t(slot)].color, templates::ColorOf(entry["rim"]));
      for (int slot : tyres) EXPECT_EQ(renderer->materials()[size_t(slot)].color, templates::ColorOf(entry["tyre"]));
    }
  }
  EXPECT_GE(styles.size(), 2u) << "spoked and cast wheels";
}

// A rider model is a rigid skin: one piece per bone of the rider template (the bodies the
// ragdoll moves) and per limb end, each hung on its own bone, and nothing the template lacks.
TEST_F(ModelCatalogue, RiderModelsSkinEveryBoneOfTheRiderTemplate) {
  const DataValue data = DataValue::ReadFile(eng::ContentFolder() / "bikes" / "bikes.json");
  ASSERT_GE(vehicles->riders.size(), 3u);
  std::set<std::string> models;
  for (size_t i = 0; i < vehicles->riders.size(); ++i) {
    SCOPED_TRACE(data["riders"][i]["name"].AsString());
    const ModelPtr model = Models::Get(data["riders"][i]["model"].AsString());
    models.insert(model->name);
    const Transform& root = vehicles->riders[i]->transform();
    std::vector<const Transform*> bones;
    for (Rigidbody* body : root.gameObject().GetComponentsInChildren<Rigidbody>(true)) bones.push_back(&body->transform());
    ASSERT_EQ(bones.size(), 11u) << "the ragdoll's bones";
    for (const char* end : {"WristL", "WristR", "AnkleL", "AnkleR"}) bones.push_back(root.FindDeep(end));
    std::set<std::string> names;
    for (const Transform* bone : bones) {
      ASSERT_NE(bone, nullptr);
      const std::string name = bone->gameObject().name();
      names.insert(name);
      const ModelNode* node = model->Find(name);
      ASSERT_TRUE(node && node->mesh) << model->name << " has no piece for " << name;
      const Transform* shape = bone->Find("Shape");
      ASSERT_NE(shape, nullptr) << name;
      const MeshRenderer* skin = shape->gameObject().GetComponentInChildren<MeshRenderer>(true);
      ASSERT_NE(skin, nullptr) << name;
      EXPECT_EQ(skin->meshFilter()->mesh(), node->mesh) << name << " wears another bone's piece";
    }
    for (const ModelNode& node : model->nodes) EXPECT_TRUE(names.count(node.name)) << model->name << ": stray " << node.name;
  }
  EXPECT_EQ(models.size(), vehicles->riders.size()) << "each rider looks like themself";
}

}  // namespace
}  // namespace vandrell
