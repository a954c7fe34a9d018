#include "traffic/unfreeze_on_collision.h"
#include "traffic_fixture.h"

namespace vandrell {
namespace {

using test::MapOf;
using test::RoadOf;
using test::StraightLane;

class CarContactTest : public test::TrafficTest {
 protected:
  void SetUp() override {
    Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 300}, 0)})})});
    PlacePlayer({5000, 0, 5000});
    record = &PlaceCar(0, 0, 0.5f);
    car = &CarOf(*record);
    bike = &engine.scene().CreateObject("Bike");
    bike->SetLayer(Layers::NameToLayer("Player"));
    other = &engine.scene().CreateObject("OtherCar");
    other->SetLayer(Layers::NameToLayer("Traffic"));
  }

  Collision Hit(GameObject& from, float speed) {
    Collision hit;
    hit.gameObject = &from;
    hit.relativeVelocity = {0, 0, -speed};
    ContactPoint point;
    point.point = {0.5f, 1, 148};
    hit.contacts.push_back(point);
    return hit;
  }

  bool LitShown() const {
    return car->CarHandler->HazardLights_Enabled->localPosition().y > -1000.0f;
  }

  AIVehicleLaneData* record = nullptr;
  CarData* car = nullptr;
  GameObject* bike = nullptr;
  GameObject* other = nullptr;
};

TEST_F(CarContactTest, ABikeRammingACarKnocksItOffItsLaneSilently) {
  // Real physics: a dynamic body on the player layer drives into a near, kinematic car waiting
  // at the dead end of its lane.
  record->VehicleProgress = 1.0f;
  record->VehicleSpeed = 0.0f;
  PlacePlayer({0, 1, 280});
  auto& body = bike->AddComponent<Rigidbody>();
  bike->AddComponent<BoxCollider>(Vector3(0.8f, 1.2f, 2.0f));
  body.SetUseGravity(false);
  bike->transform().SetPosition({0, 0.9f, 275});
  body.SetVelocity({0, 0, 12});
  traffic->SetActiveVehicle(&bike->transform());
  for (int i = 0; i < 200 && car->IsOnRoad; ++i) {
    body.SetVelocity({0, 0, 12});
    engine.RunFrames(1, kFrame);
  }
  ASSERT_FALSE(car->IsOnRoad);
  EXPECT_EQ(record->CalculationMode, 0);
  EXPECT_TRUE(car->CarHandler->IsHazardLightsEnabled);
  EXPECT_TRUE(LitShown());
  EXPECT_FALSE(car->VehicleRigidbody->isKinematic());
  EXPECT_TRUE(car->VehicleRigidbody->useGravity());
  EXPECT_FALSE(traffic->HitSource->isPlaying());  // the ram itself makes no sound
  EXPECT_EQ(car->CarHandler->ImpactCooldown, 0.0f);

  // The lane no longer drives it: its progress stays while it is off the lane.
  const float progress = LaneAt(0, 0).ActiveAIVehicles[0].VehicleProgress;
  engine.RunFrames(20, kFrame);
  EXPECT_EQ(LaneAt(0, 0).ActiveAIVehicles[0].VehicleProgress, progress);

  // Far away again, it is put back on its lane out of sight with the lights off.
  traffic->SetActiveVehicle(player);
  player->SetPosition({5000, 0, 5000});
  engine.RunFrames(300, kFrame);
  EXPECT_TRUE(car->IsOnRoad);
  EXPECT_FALSE(car->CarHandler->IsHazardLightsEnabled);
  EXPECT_FALSE(LitShown());
  EXPECT_TRUE(car->VehicleRigidbody->isKinematic());
}

TEST_F(CarContactTest, ImpactsOffTheLaneSoundBySpeed) {
  struct Case {
    float speed;
    bool hard;
    float volume;
    bool sparks;
  };
  car->CarHandler->OnCollisionEnter(Hit(*bike, 3));  // the ram
  ASSERT_FALSE(car->IsOnRoad);
  for (Case c :
       {Case{25, false, 1.0f, true}, Case{35, true, 0.875f, true}, Case{5, false, 0.333f, false}}) {
    SCOPED_TRACE(c.speed);
    for (SparkData& spark : traffic->SparkPool) spark.Particle->Stop(true);
    car->CarHandler->ImpactCooldown = 0;
    traffic->HitSource->Stop();
    car->CarHandler->OnCollisionEnter(Hit(*bike, c.speed));
    EXPECT_TRUE(traffic->HitSource->isPlaying());
    EXPECT_EQ(traffic->HitSource->clip, c.hard ? traffic->HitSound : traffic->SmallHitSound);
    EXPECT_NEAR(traffic->HitSource->volume, c.volume, 1e-3f);
    EXPECT_EQ(traffic->HitSource->transform().position(), Vector3(0.5f, 1, 148));
    bool sparked = false;
    for (SparkData& spark : traffic->SparkPool) sparked = sparked || spark.Particle->isPlaying();
    EXPECT_EQ(sparked, c.sparks);
    EXPECT_FLOAT_EQ(car->CarHandler->ImpactCooldown, 0.1f);
  }
  // During the cool-down a contact is ignored.
  traffic->HitSource->Stop();
  car->CarHandler->OnCollisionEnter(Hit(*bike, 25));
  EXPECT_FALSE(traffic->HitSource->isPlaying());
}

TEST_F(CarContactTest, OnlyRamsByThePlayerOrDynamicBodiesTakeACarOffItsLane) {
  car->CarHandler->OnCollisionEnter(Hit(*other, 20));  // another traffic car: only the sound
  EXPECT_TRUE(car->IsOnRoad);
  EXPECT_TRUE(traffic->HitSource->isPlaying());

  car->CarHandler->ImpactCooldown = 0;
  traffic->CarsStopWhenHit = false;
  car->CarHandler->OnCollisionEnter(Hit(*bike, 20));
  EXPECT_TRUE(car->IsOnRoad);

  traffic->CarsStopWhenHit = true;
  car->CarHandler->ImpactCooldown = 0;
  other->SetLayer(Layers::NameToLayer("TrafficDynamic"));
  car->CarHandler->OnCollisionEnter(Hit(*other, 20));
  EXPECT_FALSE(car->IsOnRoad);
  EXPECT_EQ(car->VehicleRigidbody->mass(), 1000.0f);
}

TEST_F(CarContactTest, HazardLightsBlinkAndClearTheCooldown) {
  AICarHandler& handler = *car->CarHandler;
  handler.SetHazardLights(true);
  handler.ImpactCooldown = 0.1f;
  int flips = 0;
  bool shown = LitShown();
  for (int i = 0; i < 150; ++i) {  // 3 s; the first blink only takes over the lit phase
    engine.RunFrames(1, kFrame);
    if (LitShown() != shown) ++flips;
    shown = LitShown();
  }
  EXPECT_GE(flips, 3);
  EXPECT_EQ(handler.ImpactCooldown, 0.0f);
  handler.SetHazardLights(false);
  engine.RunFrames(1, kFrame);
  EXPECT_FALSE(LitShown());
  EXPECT_EQ(handler.HazardLights_Disabled->localPosition(), handler.HLOrigPos);
}

class PropTest : public test::TrafficTest {};

TEST_F(PropTest, PropsStayFrozenUntilThePlayerTouchesThem) {
  GameObject& group = engine.scene().CreateObject("Props");
  GameObject& cone = engine.scene().CreateObject("Cone", &group.transform());
  cone.transform().SetPosition({0, 0.5f, 0});
  cone.AddComponent<MeshFilter>(Meshes::Box());
  cone.AddComponent<MeshRenderer>();
  cone.AddComponent<BoxCollider>();
  cone.AddComponent<Rigidbody>();
  auto& prop = cone.AddComponent<UnfreezeOnCollision>();
  EXPECT_FALSE(cone.GetComponent<MeshRenderer>()->enabled());  // hidden at creation
  group.AddComponent<UnfreezeManager>();
  EXPECT_TRUE(cone.GetComponent<MeshRenderer>()->enabled());
  engine.RunFrames(50, kFrame);
  EXPECT_NEAR(cone.transform().position().y, 0.5f, 1e-4f);  // no gravity while frozen

  GameObject& walker = engine.scene().CreateObject("Walker");
  walker.transform().SetPosition({10, 0, 0});
  auto& walkerCollider = walker.AddComponent<BoxCollider>();
  Collision touch;
  touch.collider = &walkerCollider;
  touch.gameObject = &walker;
  prop.OnCollisionEnter(touch);
  EXPECT_FALSE(prop.HasTriggered);

  walker.SetTag("Player");
  prop.OnCollisionEnter(touch);
  EXPECT_TRUE(prop.HasTriggered);
  engine.RunFrames(50, kFrame);
  EXPECT_LT(cone.transform().position().y, 0.0f);  // loose: it falls

  // Switched off and on again, it is back at its spawn pose, frozen.
  group.SetActive(false);
  group.SetActive(true);
  EXPECT_FALSE(prop.HasTriggered);
  engine.RunFrames(10, kFrame);
  EXPECT_NEAR(cone.transform().position().y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace vandrell
