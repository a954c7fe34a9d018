// A parked object stays active and keeps its scripts, but leaves drawing, physics and sound.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/live_set.h"

namespace eng {
namespace {

class FrameCounter : public Component {
 public:
  int frames = 0;
  void Update() override { ++frames; }
};

template <typename T>
bool Listed(const T* item) {
  const auto& items = LiveSet<T>::items();
  return std::find(items.begin(), items.end(), item) != items.end();
}

class ParkingTest : public ::testing::Test {
 protected:
  ParkingTest() {
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    counter = &car.AddComponent<FrameCounter>();
    horn = &car.AddComponent<AudioSource>();
    GameObject& body = scene.CreateObject("Body", &car.transform());
    body.AddComponent<BoxCollider>(Vector3(2, 1, 4), Vector3::zero);
    body.AddComponent<MeshFilter>(Meshes::Box());
    renderer = &body.AddComponent<MeshRenderer>();
  }

  bool RayHitsCar() {
    RaycastHit hit;
    return Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20);
  }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Install(engine);
  Scene& scene = engine.scene();
  GameObject& car = scene.CreateObject("Car");
  FrameCounter* counter = nullptr;
  AudioSource* horn = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(ParkingTest, AParkedTreeLeavesEverySystemButKeepsItsScripts) {
  engine.RunFrames(2, 0.02f);
  ASSERT_TRUE(RayHitsCar());
  ASSERT_TRUE(Listed(renderer));
  ASSERT_TRUE(Listed(horn));

  horn->Play();
  car.SetParked(true);
  engine.RunFrames(3, 0.02f);
  EXPECT_TRUE(car.activeInHierarchy());
  EXPECT_TRUE(renderer->gameObject().parkedInHierarchy());
  EXPECT_FALSE(Listed(renderer));
  EXPECT_FALSE(Listed(horn));
  EXPECT_FALSE(horn->isPlaying());
  EXPECT_FALSE(RayHitsCar());
  EXPECT_EQ(counter->frames, 5);

  car.SetParked(false);
  engine.RunFrames(1, 0.02f);
  EXPECT_TRUE(Listed(renderer));
  EXPECT_TRUE(Listed(horn));
  EXPECT_TRUE(RayHitsCar());
}

TEST_F(ParkingTest, PartsAddedMovedOrEnabledWhileParkedFollowTheirTree) {
  car.SetParked(true);
  GameObject& late = scene.CreateObject("Late", &car.transform());
  late.AddComponent<MeshFilter>(Meshes::Box());
  auto& lateRenderer = late.AddComponent<MeshRenderer>();
  EXPECT_FALSE(Listed(&lateRenderer));

  renderer->SetEnabled(false);
  renderer->SetEnabled(true);
  EXPECT_FALSE(Listed(renderer));

  // Moved out of the parked car it is drawn again; moved back it leaves.
  late.transform().SetParent(nullptr);
  EXPECT_TRUE(Listed(&lateRenderer));
  late.transform().SetParent(&car.transform());
  EXPECT_FALSE(Listed(&lateRenderer));

  // A part disabled while parked stays out when the car comes back.
  renderer->SetEnabled(false);
  car.SetParked(false);
  EXPECT_FALSE(Listed(renderer));
  EXPECT_TRUE(Listed(&lateRenderer));

  // A child parked on its own stays parked when its parent comes back.
  late.SetParked(true);
  car.SetParked(true);
  car.SetParked(false);
  EXPECT_FALSE(Listed(&lateRenderer));
}

}  // namespace
}  // namespace eng
