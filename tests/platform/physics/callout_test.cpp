#include <utility>
#include <vector>

#include "support/physics_fixture.h"

namespace eng::testing_physics {
namespace {

// Records every trigger and contact call-out its object receives.
class Listener : public Component {
 public:
  int enters = 0;
  int exits = 0;
  std::vector<Collision> collisions;
  std::vector<std::string> others;
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    others.push_back(other.gameObject().name());
  }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

using CalloutTest = PhysicsTest;

TEST_F(CalloutTest, TriggerEnterAndExitOnceAsABodyPassesThrough) {
  Physics::SetGravity(Vector3::zero);
  GameObject& gate = Create("Donut", {0, 1, 0});
  gate.AddComponent<BoxCollider>(Vector3(2, 2, 0.5f)).SetIsTrigger(true);
  auto& gateEar = gate.AddComponent<Listener>();
  // The rider's body carries its collider on a child: the body's object hears it too.
  GameObject& rider = Create("Rider", {0, 1, -5});
  GameObject& shell = Create("Shell");
  shell.transform().SetParent(&rider.transform(), false);
  shell.AddComponent<SphereCollider>(0.4f);
  auto& body = rider.AddComponent<Rigidbody>();
  auto& riderEar = rider.AddComponent<Listener>();
  body.SetVelocity({0, 0, 4});
  Steps(300);
  ASSERT_GT(rider.transform().position().z, 5) << "passed through without touching";
  EXPECT_EQ(gateEar.enters, 1);
  EXPECT_EQ(gateEar.exits, 1);
  EXPECT_EQ(riderEar.enters, 1);
  EXPECT_EQ(riderEar.exits, 1);
  ASSERT_EQ(gateEar.others.size(), 1u);
  EXPECT_EQ(gateEar.others[0], "Shell");
  EXPECT_TRUE(gateEar.collisions.empty());
}

// A body of several colliders: the trigger hears the one that touched it, not the first.
TEST_F(CalloutTest, ATriggerNamesTheColliderOfTheBodyThatTouchedIt) {
  Physics::SetGravity(Vector3::zero);
  GameObject& gate = Create("Donut", {3, 1, 0});
  gate.AddComponent<BoxCollider>(Vector3(1, 2, 1)).SetIsTrigger(true);
  auto& gateEar = gate.AddComponent<Listener>();
  GameObject& cart = Create("Cart", {0, 1, -4});
  for (const auto& [name, x] : {std::pair{"Left", -3.0f}, std::pair{"Middle", 0.0f}, std::pair{"Right", 3.0f}}) {
    GameObject& part = Create(name);
    part.transform().SetParent(&cart.transform(), false);
    part.transform().SetLocalPosition({x, 0, 0});
    part.AddComponent<SphereCollider>(0.4f);
  }
  cart.AddComponent<Rigidbody>().SetVelocity({0, 0, 4});
  Steps(200);
  ASSERT_EQ(gateEar.others.size(), 1u);
  EXPECT_EQ(gateEar.others[0], "Right");
}

TEST_F(CalloutTest, TriggersIgnoreStaticGeometryAndIgnoredLayers) {
  Road(50, 5);
  GameObject& zone = Create("Water", {0, 0, 0});
  zone.AddComponent<BoxCollider>(Vector3(4, 2, 4)).SetIsTrigger(true);
  auto& ear = zone.AddComponent<Listener>();
  GameObject& ghost = DynamicBox("Ghost", {0, 0.5f, 0});
  ghost.SetLayer(9);
  Physics::IgnoreLayerCollision(0, 9);
  Steps(20);
  EXPECT_EQ(ear.enters, 0) << "the road is static and the box's layer is ignored";
  Physics::IgnoreLayerCollision(0, 9, false);
  Steps(2);
  EXPECT_EQ(ear.enters, 1);
}

TEST_F(CalloutTest, ContactReportsClosingSpeedAndPoints) {
  Road(50, 5);
  GameObject& ball = Create("Ball", {0, 5, 0});
  ball.AddComponent<SphereCollider>(0.5f);
  ball.AddComponent<Rigidbody>().SetMass(3);
  auto& ballEar = ball.AddComponent<Listener>();
  GameObject& road = *engine.scene().Find("Road");
  auto& roadEar = road.AddComponent<Listener>();
  float closing = 0;
  while (ballEar.collisions.empty() && engine.time().physicsStepCount < 500) {
    closing = -ball.GetComponent<Rigidbody>()->velocity().y;
    Steps(1);
  }
  ASSERT_EQ(ballEar.collisions.size(), 1u);
  ASSERT_EQ(roadEar.collisions.size(), 1u);
  const Collision& hit = ballEar.collisions[0];
  EXPECT_EQ(hit.gameObject, &road);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.relativeVelocity.magnitude(), closing, closing * 0.05f);
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
  EXPECT_GT(hit.GetContact(0).normal.y, 0.99f) << "normal points from the road to the ball";
  EXPECT_EQ(roadEar.collisions[0].gameObject, &ball);
  EXPECT_LT(roadEar.collisions[0].GetContact(0).normal.y, -0.99f);
  Steps(100);
  EXPECT_EQ(ballEar.collisions.size(), 1u) << "contact begin is reported once while resting";
}

TEST_F(CalloutTest, RammedKinematicCarHearsTheBikeAndItsSpeed) {
  Physics::SetGravity(Vector3::zero);
  GameObject& car = DynamicBox("Car", {0, 0, 5}, 1000, {2, 1.5f, 4});
  car.GetComponent<Rigidbody>()->SetIsKinematic(true);
  auto& carEar = car.AddComponent<Listener>();
  GameObject& bike = DynamicBox("Bike", {0, 0, -2}, 250);
  auto& bikeEar = bike.AddComponent<Listener>();
  bike.GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
  Steps(30);
  ASSERT_EQ(carEar.collisions.size(), 1u);
  ASSERT_EQ(bikeEar.collisions.size(), 1u);
  EXPECT_EQ(carEar.collisions[0].rigidbody, bike.GetComponent<Rigidbody>());
  EXPECT_NEAR(carEar.collisions[0].relativeVelocity.z, 20, 1.0f) << "the bike's velocity seen from the car";
  EXPECT_NEAR(bikeEar.collisions[0].relativeVelocity.z, -20, 1.0f);
  EXPECT_NEAR(car.transform().position().z, 5, 1e-5f) << "a kinematic car is not pushed";
}

TEST_F(CalloutTest, KinematicAgainstStaticReportsNothing) {
  Road(50, 5);
  GameObject& car = DynamicBox("Car", {0, 0.4f, 0}, 1000, {2, 1, 4});
  car.GetComponent<Rigidbody>()->SetIsKinematic(true);
  auto& ear = car.AddComponent<Listener>();
  GameObject& zone = Create("Zone", {0, 0.4f, 0});
  zone.AddComponent<BoxCollider>(Vector3(1, 1, 1)).SetIsTrigger(true);
  Steps(10);
  EXPECT_TRUE(ear.collisions.empty()) << "the car overlaps the road mesh";
  EXPECT_EQ(ear.enters, 1) << "a kinematic body still enters triggers";
}

}  // namespace
}  // namespace eng::testing_physics
