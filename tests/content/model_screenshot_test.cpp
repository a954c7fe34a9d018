// Every bike and every rider model through the real renderer, lined up on a floor in the sun,
// with the pixels checked where each one stands. The pictures stay in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "content/layer_table.h"
#include "content/templates/vehicle_templates.h"
#include "economy/vehicle_manager.h"
#include "platform/engine.h"
#include "support/front_end.h"

namespace vandrell {
namespace {

class ModelScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::InstallOffscreenGame(engine_));
    PhysicsWorld::Install(engine_);
    ApplyLayerTable();
    Scene& scene = engine_.scene();
    GameObject& managers = scene.CreateObject("Managers");
    managers.SetActive(false);
    vehicles = &managers.AddComponent<VehicleManager>();
    BuildVehicleCatalogue(scene, *vehicles);
    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<MeshFilter>(Meshes::Plane());
    floor.AddComponent<MeshRenderer>().SetColor({0.45f, 0.47f, 0.5f, 1});
    floor.transform().SetLocalScale({4, 1, 4});
    floor.AddComponent<BoxCollider>(Vector3(10, 1, 10), Vector3(0, -0.5f, 0));
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetRotation(Quaternion::Euler(45, -40, 0));
    sun.AddComponent<Light>();
    view = &scene.CreateObject("View").AddComponent<Camera>();
  }

  // The frame's pixel over a world point differs from the empty floor's.
  static bool Drawn(const Image& frame, const Camera& camera, const Vector3& point, const Color32& floor) {
    const Vector3 screen = camera.WorldToScreenPoint(point);
    const Color32 pixel = frame.GetPixel(int(screen.x), frame.height - 1 - int(screen.y));
    return std::abs(int(pixel.r) - floor.r) + std::abs(int(pixel.g) - floor.g) + std::abs(int(pixel.b) - floor.b) > 30;
  }

  Engine engine_;
  VehicleManager* vehicles = nullptr;
  Camera* view = nullptr;
};

TEST_F(ModelScreenshot, BikesAndRidersStandInTheirModels) {
  Scene& scene = engine_.scene();
  std::vector<Vector3> spots;
  for (size_t i = 0; i < vehicles->bikes.size(); ++i) {
    spots.emplace_back(-4.5f + 3.0f * float(i), 0, 4);
    scene.Instantiate(vehicles->bikes[i]->gameObject(), spots.back(), Quaternion::Euler(0, -60, 0));
  }
  std::vector<GameObject*> riders;
  for (size_t i = 0; i < vehicles->riders.size(); ++i) {
    riders.push_back(&scene.Instantiate(vehicles->riders[i]->gameObject(), Vector3(-1.6f + 1.6f * float(i), 0, 0.5f),
                                        Quaternion::Euler(0, 200, 0)));
    riders.back()->GetComponent<Animator>()->Play("Idle_NoBike");
  }
  engine_.RunFrames(30, 1.0f / 60);
  // Stand each on the floor: its boots' soles 8 cm under the ankles.
  for (GameObject* rider : riders)
    rider->transform().SetPosition(rider->transform().position() +
                                   Vector3::up * (0.08f - rider->transform().FindDeep("AnkleL")->position().y));
  engine_.RunFrames(2, 1.0f / 60);

  view->transform().SetPosition({0, 2.2f, 9.5f});
  view->transform().LookAt({0, 0.8f, 3.5f});
  const Image bikes = test::ShootFrame(engine_, VANDRELL_SCREENSHOT_DIR, "models_bikes.png");
  const Color32 floor = bikes.GetPixel(4, bikes.height - 4);
  for (const Vector3& spot : spots) EXPECT_TRUE(Drawn(bikes, *view, spot + Vector3(0, 0.9f, 0), floor)) << spot.x;

  view->transform().SetPosition({0.3f, 1.5f, -3.2f});
  view->transform().LookAt({0, 1.0f, 0.5f});
  const Image standing = test::ShootFrame(engine_, VANDRELL_SCREENSHOT_DIR, "models_riders.png");
  for (GameObject* rider : riders)
    EXPECT_TRUE(Drawn(standing, *view, rider->transform().FindDeep("Spine")->position() + Vector3::up * 0.2f, floor));
  engine_.Shutdown();
}

// Thrown off: the skin goes where the ragdoll's bodies fall, and lies on the floor with them.
TEST_F(ModelScreenshot, ARiderLyingAfterACrashWearsTheSkin) {
  GameObject& rider = engine_.scene().Instantiate(vehicles->riders[0]->gameObject(), Vector3(0, 1.3f, 0),
                                                  Quaternion::Euler(0, 70, 0));
  rider.GetComponent<Animator>()->SetEnabled(false);
  for (Rigidbody* body : rider.GetComponentsInChildren<Rigidbody>()) {
    body->SetIsKinematic(false);
    body->SetVelocity({5, 1, 0});  // thrown sideways off a bike
  }
  for (Collider* collider : rider.GetComponentsInChildren<Collider>()) collider->SetEnabled(true);
  engine_.RunFrames(150, 1.0f / 60);
  const Transform& pelvis = *rider.transform().FindDeep("Pelvis");
  const Transform& head = *rider.transform().FindDeep("Head");
  EXPECT_LT(pelvis.position().y, 0.45f) << "down on the floor";
  EXPECT_LT(head.position().y, 0.7f);
  // The head's piece is where the head bone is.
  const MeshRenderer* helmet = head.Find("Shape")->gameObject().GetComponentInChildren<MeshRenderer>();
  EXPECT_LT(Vector3::Distance(helmet->bounds().center, head.TransformPoint({0, 0.13f, 0})), 0.15f);

  view->transform().SetPosition(pelvis.position() + Vector3(1.2f, 1.4f, -1.8f));
  view->transform().LookAt(pelvis.position());
  const Image frame = test::ShootFrame(engine_, VANDRELL_SCREENSHOT_DIR, "models_rider_crashed.png");
  const Color32 floor = frame.GetPixel(4, frame.height - 4);
  EXPECT_TRUE(Drawn(frame, *view, pelvis.position(), floor));
  EXPECT_TRUE(Drawn(frame, *view, head.position() + head.up() * 0.13f, floor));
  engine_.Shutdown();
}

}  // namespace
}  // namespace vandrell
