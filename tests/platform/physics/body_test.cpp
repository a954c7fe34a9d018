#include <cmath>

#include "support/physics_fixture.h"

namespace eng::testing_physics {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallingShapesComeToRestOnMesh) {
  Road(50, 5);
  struct Case {
    const char* name;
    float restHeight;  // metres of the object's origin above the road
  };
  // Clear of the grid's triangle edges: Bullet's edge contacts would nudge a ball rolling.
  GameObject& box = Create("Box", {-6, 5, 2});
  box.AddComponent<BoxCollider>(Vector3(1, 1, 1));
  GameObject& ball = Create("Ball", {-2, 5, 2});
  ball.AddComponent<SphereCollider>(0.5f);
  GameObject& pill = Create("Pill", {10, 5, 2});
  pill.AddComponent<CapsuleCollider>(0.3f, 2.0f, CapsuleDirection::X);
  for (GameObject* o : {&box, &ball, &pill}) o->AddComponent<Rigidbody>().SetMass(10);
  Steps(300);
  for (const Case c : {Case{"Box", 0.5f}, Case{"Ball", 0.5f}, Case{"Pill", 0.3f}}) {
    GameObject& o = *engine.scene().Find(c.name);
    EXPECT_NEAR(o.transform().position().y, c.restHeight, 0.03f) << c.name;
    EXPECT_LT(o.GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f) << c.name;
  }
  EXPECT_GT(box.transform().up().y, 0.9998f) << "lands flat";
}

TEST_F(BodyTest, ComponentsEnabledBeforeTheWorldJoinIt) {
  Engine late;
  late.time().fixedDeltaTime = kStep;
  GameObject& box = late.scene().CreateObject("Early");
  box.transform().SetPosition({0, 3, 0});
  box.AddComponent<BoxCollider>();
  box.AddComponent<Rigidbody>();
  PhysicsWorld::Install(late);
  late.RunFrames(20, kStep);
  EXPECT_LT(box.transform().position().y, 2.9f);
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirOwnRules) {
  Physics::SetGravity(Vector3::zero);
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step of pushing 10 on a 2 kg body
  };
  for (const Case c : {Case{ForceMode::Force, 10.0f / 2 * kStep}, Case{ForceMode::Acceleration, 10.0f * kStep},
                       Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
    GameObject& box = DynamicBox("Pushed", {0, 10, 0}, 2);
    Steps(1);
    auto& body = *box.GetComponent<Rigidbody>();
    body.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << int(c.mode);
    engine.scene().DestroyImmediate(&box);
  }
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
  Physics::SetGravity(Vector3::zero);
  Create("Wall", {0, 0, 10}).AddComponent<BoxCollider>(Vector3(10, 10, 0.1f));
  for (CollisionDetectionMode mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
    GameObject& shot = Create("Shot", {0, 0, 0});
    shot.AddComponent<SphereCollider>(0.2f);
    auto& body = shot.AddComponent<Rigidbody>();
    body.SetCollisionDetectionMode(mode);
    body.SetVelocity({0, 0, 300});
    Steps(10);
    const bool stopped = shot.transform().position().z < 10;
    EXPECT_EQ(stopped, mode == CollisionDetectionMode::Continuous) << int(mode);
    engine.scene().DestroyImmediate(&shot);
  }
}

TEST_F(BodyTest, RestingBodyFallsAsleepAndWakesWhenPushed) {
  Road(50, 5);
  GameObject& box = DynamicBox("Crate", {-2, 0.5f, 2}, 5);
  auto& body = *box.GetComponent<Rigidbody>();
  Steps(400);
  EXPECT_TRUE(body.IsSleeping());
  body.AddForce({0, 0, 100}, ForceMode::Impulse);
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(body.velocity().z, 10);
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(body.velocity(), Vector3::zero);
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
}

TEST_F(BodyTest, KinematicBodyPushesDynamicOne) {
  Road(100, 5);
  GameObject& pusher = DynamicBox("Car", {0, 0.6f, -3}, 1000, {2, 1, 2});
  auto& car = *pusher.GetComponent<Rigidbody>();
  car.SetIsKinematic(true);
  car.SetUseGravity(false);
  GameObject& crate = DynamicBox("Crate", {0, 0.5f, 0}, 5);
  Steps(20);
  for (int i = 0; i < 300; ++i) {
    car.MovePosition(car.position() + Vector3(0, 0, 5.0f * kStep));
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().z, 12, 0.05f) << "kinematic moves exactly";
  EXPECT_GT(crate.transform().position().z, 12.5f) << "the crate was pushed ahead of the car";
}

TEST_F(BodyTest, FrozenAxesStayFrozenUnderTorque) {
  Physics::SetGravity(Vector3::zero);
  GameObject& box = DynamicBox("Spinner", {0, 5, 0}, 3, {1, 2, 3});
  auto& body = *box.GetComponent<Rigidbody>();
  box.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // frozen axes are the body's own
  body.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ |
                      RigidbodyConstraints::FreezePositionY);
  for (int i = 0; i < 100; ++i) {
    body.AddTorque({20, 20, 20});
    body.AddForce({0, 50, 5});
    Steps(1);
  }
  const Vector3 localSpin = Quaternion::Inverse(box.transform().rotation()) * body.angularVelocity();
  EXPECT_NEAR(localSpin.x, 0, 1e-4f);
  EXPECT_NEAR(localSpin.z, 0, 1e-4f);
  EXPECT_GT(std::fabs(localSpin.y), 1.0f) << "the free axis turns";
  EXPECT_NEAR(box.transform().position().y, 5, 1e-4f);
  EXPECT_GT(box.transform().position().z, 0.5f);
  const Vector3 up = box.transform().up();
  EXPECT_NEAR(up.y, 1, 1e-3f) << "it only ever turned about its up axis";
}

TEST_F(BodyTest, MovedCentreOfMassChangesTheBalance) {
  Road(50, 5);
  // A plank standing on its end tips towards the side its centre of mass was moved to.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& plank = DynamicBox("Plank", {side * 10, 1.0f, 0}, 20, {0.2f, 2, 1});
    auto& body = *plank.GetComponent<Rigidbody>();
    body.SetCenterOfMass({side * 0.3f, 0.5f, 0});
    Steps(300);
    EXPECT_LT(plank.transform().up().y, 0.3f) << "fell over";
    EXPECT_GT(plank.transform().position().x * side, 10.5f) << "towards side " << side;
    EXPECT_NEAR(body.worldCenterOfMass().y, plank.transform().TransformPoint({side * 0.3f, 0.5f, 0}).y, 1e-3f);
  }
}

TEST_F(BodyTest, InstantiatedCopyGetsItsOwnBody) {
  Road(50, 5);
  GameObject& original = DynamicBox("Crate", {0, 3, 0}, 5);
  GameObject& copy = engine.scene().Instantiate(original, Vector3(5, 3, 0), Quaternion::identity);
  Steps(200);
  EXPECT_NEAR(original.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(copy.transform().position().x, 5, 0.01f);
  EXPECT_NE(copy.GetComponent<Rigidbody>(), original.GetComponent<Rigidbody>());
}

TEST_F(BodyTest, SwitchingCollisionsAndKinematicTakesEffectAtTheNextStep) {
  Road(50, 5);
  GameObject& box = DynamicBox("Car", {0, 0.5f, 0}, 5);
  auto& body = *box.GetComponent<Rigidbody>();
  Steps(50);
  body.SetDetectCollisions(false);
  Steps(40);
  EXPECT_LT(box.transform().position().y, 0) << "falls through the road";
  body.SetIsKinematic(true);
  const float parked = box.transform().position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(box.transform().position().y, parked) << "kinematic bodies do not fall";
  box.transform().SetPosition({0, 2, 0});
  body.SetIsKinematic(false);
  body.SetDetectCollisions(true);
  body.SetVelocity(Vector3::zero);
  Steps(200);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "lands again";
}

// Layer and collision switches only filter the body's pairs again: it falls through the road
// at once, and lands again, resting or not, when it collides again.
TEST_F(BodyTest, LayerAndCollisionSwitchesFilterPairsWithoutLosingTheBody) {
  Road(50, 5);
  GameObject& box = DynamicBox("Crate", {0, 0.5f, 0}, 5);
  auto& body = *box.GetComponent<Rigidbody>();
  Steps(100);  // at rest on the road
  Physics::IgnoreLayerCollision(0, 9);
  box.SetLayer(9);
  Steps(40);
  EXPECT_LT(box.transform().position().y, 0) << "a layer that ignores the road falls through";
  box.SetLayer(0);
  box.transform().SetPosition({0, 2, 0});
  body.SetVelocity(Vector3::zero);
  Steps(200);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "back on the road's layer it lands";
  Physics::IgnoreLayerCollision(0, 9, false);

  // Switched off and on again within a step while resting: it stays on the road.
  body.SetDetectCollisions(false);
  body.SetDetectCollisions(true);
  body.SetUseGravity(true);
  Steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  // Switched on again after a short fall: the pair is found at once, the road catches it.
  body.SetDetectCollisions(false);
  Steps(3);
  body.SetDetectCollisions(true);
  Steps(200);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "caught after a short sink";
}

// A collider moved inside its body is posed again; one carried along is left alone.
TEST_F(BodyTest, AChildColliderMovedInsideItsBodyIsPosedAgain) {
  Road(50, 5);
  GameObject& cart = DynamicBox("Cart", {0, 3, 0}, 10, {2, 0.2f, 2});
  GameObject& mast = Create("Mast", {0, 3.6f, 0});
  mast.transform().SetParent(&cart.transform(), true);
  mast.AddComponent<BoxCollider>(Vector3(0.2f, 1, 0.2f));
  Steps(200);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cart.transform().TransformPoint({0, 3, 0}), Vector3::down, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "Mast");
  mast.transform().SetLocalPosition({0.8f, 0.6f, 0});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(cart.transform().TransformPoint({0.8f, 3, 0}), Vector3::down, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "Mast");
  ASSERT_TRUE(Physics::Raycast(cart.transform().TransformPoint({0, 3, 0}), Vector3::down, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "Cart") << "nothing left where the mast was";
}

TEST_F(BodyTest, ChildCollidersCompoundIntoTheBodyAndFollowReparenting) {
  Road(50, 5);
  GameObject& cart = DynamicBox("Cart", {0, 3, 0}, 10, {2, 0.2f, 2});
  GameObject& mast = Create("Mast", {5, 0.5f, 0});
  mast.AddComponent<BoxCollider>(Vector3(0.2f, 1, 0.2f));
  Steps(5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 5, 0}, Vector3::down, hit, 10));
  EXPECT_EQ(hit.rigidbody, nullptr) << "a lone collider is static";
  mast.transform().SetParent(&cart.transform(), false);
  mast.transform().SetLocalPosition({0.8f, 0.6f, 0});
  Steps(200);
  ASSERT_TRUE(Physics::Raycast(cart.transform().TransformPoint({0.8f, 3, 0}), Vector3::down, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "Mast");
  EXPECT_EQ(hit.rigidbody, cart.GetComponent<Rigidbody>()) << "the child's collider is part of the cart";
  EXPECT_NEAR(cart.transform().position().y, 0.1f, 0.03f) << "the cart landed with its mast";
}

TEST_F(BodyTest, DeactivatedObjectLeavesTheWorld) {
  Road(50, 5);
  GameObject& box = DynamicBox("Crate", {0, 3, 0}, 5);
  box.SetActive(false);
  Steps(50);
  EXPECT_FLOAT_EQ(box.transform().position().y, 3);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down, 7.0f));
  box.SetActive(true);
  Steps(200);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

// Records the pose game code sees inside physics steps and at the end of each frame.
class PoseProbe : public Component {
 public:
  std::vector<float> stepHeights;
  float frameHeight = 0;
  void FixedUpdate() override { stepHeights.push_back(transform().position().y); }
  void LateUpdate() override { frameHeight = transform().position().y; }
};

TEST_F(BodyTest, InterpolationSmoothsDrawingWithoutChangingTheSimulation) {
  GameObject& plain = DynamicBox("Plain", {-3, 20, 0});
  GameObject& smooth = DynamicBox("Smooth", {3, 20, 0});
  smooth.GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
  auto& plainProbe = plain.AddComponent<PoseProbe>();
  auto& smoothProbe = smooth.AddComponent<PoseProbe>();
  // 60 frames a second over 100 steps a second: most frames fall between two steps.
  int framesBetween = 0;
  for (int frame = 0; frame < 30; ++frame) {
    engine.StepFrame(1.0f / 60.0f);
    if (plainProbe.stepHeights.size() < 2) continue;
    const float last = plainProbe.stepHeights.back();
    // Falling: drawn between the pose before the last step and the body's pose now.
    EXPECT_GE(smoothProbe.frameHeight, plainProbe.frameHeight - 1e-4f) << "frame " << frame;
    EXPECT_LE(smoothProbe.frameHeight, last + 1e-4f) << "frame " << frame;
    framesBetween += smoothProbe.frameHeight > plainProbe.frameHeight + 1e-4f;
  }
  EXPECT_GT(framesBetween, 10);
  ASSERT_EQ(plainProbe.stepHeights.size(), smoothProbe.stepHeights.size());
  for (size_t i = 0; i < plainProbe.stepHeights.size(); ++i) {
    ASSERT_FLOAT_EQ(plainProbe.stepHeights[i], smoothProbe.stepHeights[i]) << "step " << i;
  }
  EXPECT_LT(smoothProbe.frameHeight, 20.0f);
}

TEST_F(BodyTest, MovingAnInterpolatedBodyStillTeleportsIt) {
  GameObject& box = DynamicBox("Box", {0, 20, 0});
  box.GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
  engine.RunFrames(10, 1.0f / 60.0f);
  box.transform().SetPosition({5, 50, 0});
  engine.RunFrames(2, 1.0f / 60.0f);
  EXPECT_NEAR(box.transform().position().x, 5.0f, 1e-3f);
  EXPECT_GT(box.transform().position().y, 49.0f);
}

}  // namespace
}  // namespace eng::testing_physics
