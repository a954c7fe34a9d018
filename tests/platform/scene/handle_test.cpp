#include <gtest/gtest.h>

#include "platform/engine.h"

namespace eng {
namespace {

class Marker : public Component {};

TEST(HandleTest, HandlesReadAsNoneAfterDestruction) {
  Engine engine;
  auto& go = engine.scene().CreateObject("bike");
  auto& marker = go.AddComponent<Marker>();
  auto& child = engine.scene().CreateObject("wheel", &go.transform());
  Ref<GameObject> object(go);
  Ref<Marker> component(marker);
  Ref<Transform> childTransform(child.transform());
  Ref<Marker> copy = component;

  engine.scene().Destroy(go);
  EXPECT_TRUE(object) << "destruction waits for the end of the frame";
  EXPECT_TRUE(object->destroyPending());
  engine.StepFrame(0.01f);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(childTransform) << "children go with their parent";
  EXPECT_EQ(component.get(), nullptr);
}

TEST(HandleTest, ReusedSlotDoesNotRevive) {
  Engine engine;
  Ref<GameObject> old(engine.scene().CreateObject("a"));
  engine.scene().DestroyImmediate(old.get());
  // The next object may take the same slot; the old handle must still read as none.
  auto& fresh = engine.scene().CreateObject("b");
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST(HandleTest, DestroyingOneComponentKeepsTheObject) {
  Engine engine;
  auto& go = engine.scene().CreateObject();
  auto& m = go.AddComponent<Marker>();
  Ref<Marker> handle(m);
  engine.scene().Destroy(m);
  EXPECT_EQ(go.GetComponent<Marker>(), nullptr) << "a component pending destruction is not found";
  engine.StepFrame(0.01f);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Ref<GameObject>(go));
}

}  // namespace
}  // namespace eng
