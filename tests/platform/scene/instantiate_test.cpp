#include <gtest/gtest.h>

#include "platform/engine.h"

namespace eng {
namespace {

// A bike-like template: its component points at its own wheel (inside the tree) and at a
// shared road object (outside).
class BikeParts : public Component {
 public:
  Ref<Transform> wheel;
  Ref<GameObject> road;
  std::vector<Ref<Transform>> all;
  int tuning = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST(InstantiateTest, RemapsInnerReferencesAndKeepsOuterOnes) {
  Engine engine;
  auto& road = engine.scene().CreateObject("road");
  auto& bike = engine.scene().CreateObject("bike");
  auto& wheel = engine.scene().CreateObject("wheel", &bike.transform());
  wheel.transform().SetLocalPosition({0, 0.35f, 1});
  auto& parts = bike.AddComponent<BikeParts>();
  parts.wheel = &wheel.transform();
  parts.road = &road;
  parts.all = {&bike.transform(), &wheel.transform()};
  parts.tuning = 7;

  auto& copy = engine.scene().Instantiate(bike, Vector3{10, 0, 0}, Quaternion::identity);
  auto* copyParts = copy.GetComponent<BikeParts>();
  ASSERT_NE(copyParts, nullptr);
  EXPECT_EQ(copy.name(), "bike(Clone)");
  EXPECT_EQ(copyParts->tuning, 7);
  EXPECT_EQ(copyParts->awakes, parts.awakes + 1) << "fields are copied, then the copy wakes";
  ASSERT_EQ(copy.transform().childCount(), 1);
  Transform* copyWheel = copy.transform().GetChild(0);
  EXPECT_EQ(copyParts->wheel.get(), copyWheel);
  EXPECT_NE(copyParts->wheel.get(), &wheel.transform());
  EXPECT_EQ(copyParts->road.get(), &road);
  ASSERT_EQ(copyParts->all.size(), 2u);
  EXPECT_EQ(copyParts->all[0].get(), &copy.transform());
  EXPECT_EQ(copyParts->all[1].get(), copyWheel);
  EXPECT_NEAR(copyWheel->position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(copyWheel->position().z, 1.0f, 1e-5f);
  // The original is untouched.
  EXPECT_EQ(parts.wheel.get(), &wheel.transform());
}

TEST(InstantiateTest, InactiveTemplateGivesInactiveCopyWithoutAwake) {
  Engine engine;
  auto& bike = engine.scene().CreateObject("bike");
  int originalAwakes = bike.AddComponent<BikeParts>().awakes;
  bike.SetActive(false);
  auto& copy = engine.scene().Instantiate(bike);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.GetComponent<BikeParts>()->awakes, originalAwakes);
  copy.SetActive(true);
  EXPECT_EQ(copy.GetComponent<BikeParts>()->awakes, originalAwakes + 1);
}

TEST(InstantiateTest, CopyUnderParentKeepsLocalPose) {
  Engine engine;
  auto& holder = engine.scene().CreateObject("holder");
  holder.transform().SetPosition({0, 5, 0});
  auto& item = engine.scene().CreateObject("item");
  item.transform().SetLocalPosition({1, 0, 0});
  auto& copy = engine.scene().Instantiate(item, &holder.transform());
  EXPECT_EQ(copy.transform().parent(), &holder.transform());
  EXPECT_NEAR(copy.transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(copy.transform().position().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace eng
