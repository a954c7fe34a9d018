// The whole game with the real renderer: the garage opens at its camera pose and orbits the
// bike, and a level entry puts the camera behind the ridden bike. The pictures stay in the
// build folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "camera/camera_manager.h"
#include "camera/camera_obstruction.h"
#include "content/game_scene.h"
#include "economy/vehicle_manager.h"
#include "platform/desktop/front_end.h"
#include "support/front_end.h"
#include "support/offscreen_ride.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "session/game_manager.h"

namespace vandrell {
namespace {

using CameraScreenshotTest = eng::test::TempDataFolder;

Image Shoot(Engine& engine, const std::string& name) {
  return test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, name);
}

TEST_F(CameraScreenshotTest, TheGarageAndTheRideHaveACamera) {
  PlayerPrefs::Open(folder_ / "prefs.sqlite");
  Engine engine;
  ASSERT_TRUE(test::InstallOffscreenGame(engine));
  BuildGameScene(engine);
  CameraManager* camera = CameraManager::Instance;
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->MainCamera);
  ASSERT_TRUE(camera->garageTargetTransform);
  EXPECT_EQ(Camera::main(), camera->MainCamera.get());
  AdManager::instance->isGrantedPersonalisation = true;
  engine.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(camera->CurrentCameraMode(), CameraManager::CameraMode::Garage);
  const Vector3 pose = camera->garageTargetTransform->position();
  EXPECT_LT(Vector3::Distance(camera->MainCamera->transform().position(), pose), 1.0f);
  Shoot(engine, "garage_entry.png");
  // The orbit takes over from the pose and circles the bike.
  engine.RunFrames(240, 1.0f / 60);
  Shoot(engine, "garage_orbit.png");

  test::EnterMap(engine);
  EXPECT_EQ(camera->CurrentCameraMode(), CameraManager::CameraMode::Ingame);
  VehicleData* bike = VehicleManager::Instance ? VehicleManager::Instance->GetActiveVehicle() : nullptr;
  if (bike && bike->Camera3rdPersonTransform) {
    EXPECT_EQ(camera->ActiveFollowTarget(), bike->Camera3rdPersonTransform.get());
    EXPECT_LT(Vector3::Distance(camera->MainCamera->transform().position(), bike->Camera3rdPersonTransform->position()), 12);
  }
  Shoot(engine, "ride.png");
  engine.Shutdown();
}

// A solid grey slab the camera can bump into and the picture shows.
GameObject& Slab(Scene& scene, const char* name, const std::string& layer, const Vector3& centre,
                 const Quaternion& turn, const Vector3& size) {
  GameObject& slab = scene.CreateObject(name);
  slab.SetLayer(Layers::NameToLayer(layer));
  slab.transform().SetPositionAndRotation(centre, turn);
  slab.AddComponent<BoxCollider>(size);
  GameObject& look = scene.CreateObject("Look", &slab.transform());
  look.transform().SetLocalScale(size);
  look.AddComponent<MeshFilter>(Meshes::Box());
  look.AddComponent<MeshRenderer>().SetColor({0.55f, 0.5f, 0.45f, 1});
  return slab;
}

// Solid colliders around the lens, the rider's bike among them.
std::vector<Collider*> InsideOf(const Vector3& lens) {
  std::vector<Collider*> found;
  const uint32_t solid = CameraObstruction::BlockingLayers() | Layers::GetMask({"Bike"});
  for (Collider* c : Physics::OverlapSphere(lens, 0.1f, solid, QueryTriggerInteraction::Ignore)) found.push_back(c);
  return found;
}

TEST_F(CameraScreenshotTest, EveryFollowAngleKeepsItsLensOutOfWallsCarsAndTheBike) {
  Engine engine;
  ASSERT_TRUE(test::StartOffscreenGame(engine, folder_ / "prefs.sqlite"));
  CameraManager& camera = *CameraManager::Instance;
  GameManager& game = *GameManager::Instance;
  ScriptedInput& keys = *ScriptedInput::Current();
  const int wallLayer = Layers::NameToLayer("World");
  game.SetMap(0);
  game.EnterGame();
  engine.RunFrames(200, 1.0f / 60);
  VehicleData* vehicle = VehicleManager::Instance->GetActiveVehicle();
  ASSERT_NE(vehicle, nullptr);
  Rigidbody& body = *vehicle->BikeControl->SelfRigidbody;
  const Transform& bike = vehicle->BikeControl->transform();
  const Vector3 start = bike.position();
  const Quaternion heading = bike.rotation();
  const Vector3 ahead = Vector3(bike.forward().x, 0, bike.forward().z).normalized();
  const Vector3 left = Vector3::Cross(ahead, Vector3::up).normalized();
  const Quaternion along = Quaternion::LookRotation(ahead);
  // A tall wall just behind the start and one along the left of the street, and a parked van
  // beside the bike's path.
  Scene& scene = engine.scene();
  Slab(scene, "WallBehind", "World", start - ahead * 4 + Vector3::up * 6, along, {30, 12, 1});
  Slab(scene, "WallLeft", "World", start + left * 2.2f + ahead * 60 + Vector3::up * 6, along, {1, 12, 140});
  Slab(scene, "Van", "Traffic", start - left * 2.2f + ahead * 25 + Vector3::up * 1.2f, along, {2, 2.4f, 5});
  for (int angle : {0, 2, 3, 4}) {
    SCOPED_TRACE("angle " + std::to_string(angle));
    body.SetPosition(start);
    body.SetRotation(heading);
    body.SetVelocity(Vector3::zero);
    camera.CameraAngle = angle;
    camera.SetCameraAngle(angle, false);
    int inside = 0, blocked = 0;
    keys.SetKey(KeyCode::W, true);
    for (int i = 0; i < 300; ++i) {
      engine.StepFrame(1.0f / 60);
      const Vector3 lens = camera.MainCamera->transform().position();
      const std::vector<Collider*> around = InsideOf(lens);
      if (!around.empty()) {
        ++inside;
        ADD_FAILURE() << "frame " << i << ": lens inside " << around[0]->gameObject().name();
      }
      const Transform* target = camera.ActiveFollowTarget();
      const Vector3 pivot = target->position() + Vector3::up * 1.5f;
      RaycastHit hit;
      if (Physics::Raycast(pivot, lens - pivot, hit, Vector3::Distance(lens, pivot), 1u << wallLayer)) ++blocked;
      if (i == 30) Shoot(engine, "angle_" + std::to_string(angle) + "_at_the_wall.png");
    }
    keys.SetKey(KeyCode::W, false);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(blocked, 0) << "frames with a wall between the bike and the lens";
    Shoot(engine, "angle_" + std::to_string(angle) + "_down_the_street.png");
  }
  engine.Shutdown();
}

TEST_F(CameraScreenshotTest, TheFirstPersonLensSeesPastTheBike) {
  Engine engine;
  ASSERT_TRUE(test::StartOffscreenGame(engine, folder_ / "prefs.sqlite"));
  CameraManager& camera = *CameraManager::Instance;
  GameManager& game = *GameManager::Instance;
  for (int bikeId : {0, 1, 2, 3}) {
    SCOPED_TRACE("bike " + std::to_string(bikeId));
    camera.CameraAngle = 1;
    PlayerPrefs::SetInt(CameraManager::kAnglePrefKey, 1);
    VehicleManager::Instance->activeBikeId = bikeId;
    game.SetMap(0);
    game.EnterGame();
    engine.RunFrames(200, 1.0f / 60);
    VehicleData* vehicle = VehicleManager::Instance->GetActiveVehicle();
    ASSERT_NE(vehicle, nullptr);
    // Nothing the lens draws surrounds it: the seated rider, whose head it is in, is not drawn.
    const Vector3 lens = camera.MainCamera->transform().position();
    const uint32_t drawn = camera.MainCamera->cullingMask();
    for (MeshRenderer* part : vehicle->BikeControl->gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
      if (drawn & (1u << part->gameObject().layer())) {
        EXPECT_FALSE(part->bounds().Contains(lens)) << part->gameObject().name() << " covers the lens";
      }
    }
    EXPECT_EQ(drawn & Layers::GetMask({"Bike"}), Layers::GetMask({"Bike"})) << "the bike itself stays in view";
    Shoot(engine, "first_person_bike_" + std::to_string(bikeId) + ".png");
    game.GoGarage();
    engine.RunFrames(30, 1.0f / 60);
  }
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
