#include <gtest/gtest.h>

#include "camera/boost_fov.h"
#include "camera/camera_obstruction.h"
#include "camera/camera_rig.h"
#include "camera/limit_render_distance.h"
#include "camera_fixture.h"

namespace vandrell {
namespace {

using test::CameraTest;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, EachAngleSitsAndLooksWhereItShould) {
  struct Case {
    int angle;
    Vector3 offset;     // camera position relative to a target facing +z, metres
    float lookHeight;   // metres above the target the camera looks at
  };
  for (Case c : {Case{0, {0, 3, -6}, 1.5f}, Case{2, {-2.5f, 2.5f, -2.5f}, 0.75f}, Case{3, {0, 7, -15}, 5},
                 Case{4, {0, 10, -15}, 1.5f}}) {
    Restart();
    Build();
    EnterGame(c.angle);
    Run(8);
    const std::string what = "angle " + std::to_string(c.angle);
    ExpectNear(cam().position() - target->position(), c.offset, 0.02f, what);
    const Vector3 toLook = (target->position() + Vector3::up * c.lookHeight - cam().position()).normalized();
    EXPECT_GT(Vector3::Dot(cam().forward(), toLook), 0.9999f) << what;
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.1f) << what;
  }
}

TEST_F(CameraTest, FirstPersonTakesTheBikesAnchorWithTheNearPlaneCloseIn) {
  Build();
  GameObject& bike = Create("Bike");
  bike.transform().SetPositionAndRotation({3, 0, 4}, Quaternion::Euler(0, 30, 0));
  GameObject& third = Create("Camera3rd");
  third.transform().SetParent(&bike.transform(), false);
  GameObject& first = Create("Camera1st");
  first.transform().SetParent(&bike.transform(), false);
  first.transform().SetLocalPosition({0, 1.4f, 0.2f});
  vehicles->active.Camera3rdPersonTransform = third.transform();
  vehicles->hasActive = true;
  vehicles->active.Camera1stPersonTransform = first.transform();
  manager->SetFollowTarget(&third.transform());
  EnterGame(1);
  Run(3);
  ExpectNear(cam().position(), first.transform().position(), 1e-4f, "first person");
  EXPECT_GT(Quaternion::Dot(cam().rotation(), first.transform().rotation()), 0.9999f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.01f);
}

TEST_F(CameraTest, TheCameraTurnsToTheDirectionOfTravelNotTheNose) {
  Build();
  mover->velocity = {10, 0, 0};  // sideways to the nose, which faces +z
  EnterGame(0);
  Run(6);
  EXPECT_NEAR(manager->LastTargetAngle, 90, 0.01f);
  EXPECT_NEAR(CameraYaw(), 90, 0.5f);
  const Vector3 behind = cam().position() - target->position();
  EXPECT_LT(behind.x, -5.5f);
  EXPECT_NEAR(behind.z, 0, 0.5f);

  // Stopping keeps the heading: no spin when the bike stands.
  mover->velocity = {};
  Run(2);
  EXPECT_NEAR(manager->LastTargetAngle, 90, 0.01f);
}

TEST_F(CameraTest, SeamlessTeleportWaitsForTheBikeToArrive) {
  Build();
  mover->velocity = {0, 0, 10};
  EnterGame(0);
  Run(2);
  const Vector3 offset(-4496, 0, 0);
  const Vector3 lastBefore = manager->LastPosition;
  const Vector3 camBefore = cam().position();
  manager->SeamlessTeleport(offset);
  ExpectNear(manager->LastPosition, lastBefore + offset, 1e-3f, "follow state");
  ExpectNear(cam().position(), camBefore + offset, 1e-3f, "camera");
  // The bike is not moved yet: the camera holds still.
  Run(0.2f);
  ExpectNear(cam().position(), camBefore + offset, 1e-3f, "held");
  EXPECT_TRUE(manager->HasBeenTeleported);
  target->SetPosition(target->position() + offset);
  Run(0.1f);
  EXPECT_FALSE(manager->HasBeenTeleported);
  EXPECT_NEAR(manager->LastTargetAngle, 0, 0.5f) << "no swing from the jump";
  EXPECT_LT(Vector3::Distance(cam().position(), target->position()), 8);
}

TEST_F(CameraTest, SlopesPitchTheCameraAndDrivingTowardsItReversesThat) {
  struct Case {
    float noseYaw;  // degrees; travel is always along +z
    float sign;     // of the slope state
  };
  for (Case c : {Case{0, 1}, Case{180, -1}}) {
    Restart();
    Build();
    mover->velocity = {0, 0, 10};
    target->SetRotation(Quaternion::Euler(30, c.noseYaw, 0));  // nose 30 degrees down
    EnterGame(0);
    Run(3);
    const float expected = c.sign > 0 ? 0.6f * Mathf::InverseLerp(5, 180, 30) : -1.5f * Mathf::InverseLerp(5, 180, 30);
    EXPECT_NEAR(manager->LookChangePercent, expected, 1e-4f) << c.noseYaw;
    EXPECT_NEAR(cam().position().y - target->position().y, 3 + expected * 3, 1e-3f) << c.noseYaw;
  }
}

TEST_F(CameraTest, WaterShowsTheOverlayOnlyWhileInside) {
  Build();
  GameObject& overlay = Create("Underwater");
  overlay.SetActive(false);
  manager->UnderwaterUIOverlay = overlay;
  GameObject& water = Create("WaterVolume");
  water.SetTag("Water");
  auto& volume = water.AddComponent<BoxCollider>();
  Run(0.1f);
  auto* probe = camera->GetComponent<WaterDetectionHandler>();
  probe->OnTriggerEnter(volume);
  Run(0.04f);
  EXPECT_TRUE(overlay.activeSelf());
  probe->OnTriggerExit(volume);
  Run(0.04f);
  EXPECT_FALSE(overlay.activeSelf());
}

TEST_F(CameraTest, TheWaterProbeMeetsWaterAndNothingElse) {
  PhysicsWorld::Install(engine());
  Layers::SetName(14, "Collectable");
  struct Volume {
    const char* tag;
    int layer;
    bool wet;
  };
  for (Volume v : {Volume{"Water", 4, true}, Volume{"Water", 14, false}, Volume{"Untagged", 4, false}}) {
    GameObject& volume = Create("Volume");
    volume.SetTag(v.tag);
    volume.SetLayer(v.layer);
    volume.transform().SetPosition({0, -5, 0});
    volume.AddComponent<BoxCollider>(Vector3(10, 10, 10)).SetIsTrigger(true);
    GameObject& eye = Create("Eye");
    AddWaterProbe(eye, 0.1f);
    eye.transform().SetPosition({0, 3, 0});
    Run(0.1f);
    auto* probe = eye.GetComponent<WaterDetectionHandler>();
    EXPECT_FALSE(probe->IsInWater());
    eye.transform().SetPosition({0, -2, 0});
    Run(0.1f);
    EXPECT_EQ(probe->IsInWater(), v.wet) << v.tag << " on layer " << v.layer;
    eye.transform().SetPosition({0, 3, 0});
    Run(0.1f);
    EXPECT_FALSE(probe->IsInWater());
    engine().scene().Destroy(volume);
    engine().scene().Destroy(eye);
    Run(0.02f);
  }
  Physics::ResetSettings();
  Layers::ResetToDefaults();
}

// A thrown rider can land against or under a car, the pivot above him inside it: the lens must
// end up outside the car, also when the place it wants lies inside the car too (a bus).
TEST_F(CameraTest, ALensWhosePivotIsInsideACarStaysOutOfIt) {
  PhysicsWorld::Install(engine());
  Layers::SetName(10, "Traffic");
  GameObject& car = Create("Car");
  car.SetLayer(Layers::NameToLayer("Traffic"));
  car.transform().SetPosition({0, 1, 0});
  car.AddComponent<BoxCollider>(Vector3(2, 2, 5));
  Run(0.04f);
  struct Case {
    Vector3 pivot, wanted;
  };
  GameObject& bus = Create("Bus");
  bus.SetLayer(Layers::NameToLayer("Traffic"));
  bus.transform().SetPosition({20, 1.5f, 0});
  bus.AddComponent<BoxCollider>(Vector3(2.5f, 3, 12));
  Run(0.04f);
  for (const Case& c : {Case{{0, 1.5f, 0}, {0, 3, -6}}, Case{{0.5f, 1.2f, 2}, {3, 2.5f, 6}},
                        Case{{0, 1.9f, -2}, {0, 2.5f, -8}}, Case{{20, 1.5f, 2}, {20, 2.5f, -4}},
                        Case{{20.5f, 0.5f, -3}, {20, 2.8f, 3}}}) {
    CameraObstruction obstruction;
    const Vector3 lens = obstruction.Clear(c.pivot, c.wanted, 0.02f);
    EXPECT_TRUE(Physics::OverlapSphere(lens, 0.1f, CameraObstruction::BlockingLayers(),
                                       QueryTriggerInteraction::Ignore)
                    .empty())
        << "lens at " << lens.x << ", " << lens.y << ", " << lens.z;
  }
  Physics::ResetSettings();
  Layers::ResetToDefaults();
}

TEST_F(CameraTest, BoostWidensTheViewByUpToThirtyDegrees) {
  Build();
  camera->SetFieldOfView(55);
  auto& boost = camera->gameObject().AddComponent<BoostFOV>();
  boost.SetBoostedFOV(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 85);
  boost.SetBoostedFOV(0);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 55);
}

TEST_F(CameraTest, EachLayerGetsItsOwnRenderDistance) {
  Layers::SetName(15, "Props");
  GameObject& eye = Create("Eye");
  eye.SetActive(false);
  Camera& view = eye.AddComponent<Camera>();
  eye.AddComponent<LimitRenderDistance>().RenderLimitData = {{"Props", 180}, {"Water", 90}};
  eye.SetActive(true);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const float expected = layer == 15 ? 180.0f : layer == 4 ? 90.0f : 0.0f;
    EXPECT_FLOAT_EQ(view.layerCullDistances()[size_t(layer)], expected) << layer;
  }
  Layers::ResetToDefaults();
}

}  // namespace
}  // namespace vandrell
