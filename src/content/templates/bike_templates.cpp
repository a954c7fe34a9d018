// A police bike: its model's body and handlebar (data/models, built by tools/models/bikes.py), two
// wheels on their axles, nitro flames, siren lights, camera anchors, the rider's seat and hand
// and foot anchors. Colliders and anchors are ours, not the model's.
#include <string>

#include "bike/bike_config.h"
#include "bike/ride_effects.h"
#include "bike/siren_handler.h"
#include "content/templates/brake_light.h"
#include "content/templates/vehicle_templates.h"

namespace vandrell::templates {
namespace {

// The visible wheel's collider sits inside the tyre, clear of the road and of a 0.15 m kerb, so
// riding over kerbs is the physics wheels' business and the shell only meets the world in a crash.
constexpr float kShellScale = 0.55f;

struct WheelParts {
  Transform* axle;
  Transform* wheel;
};

// The axle follows the suspension; the wheel under it spins about its X axis. The wheel model
// has radius 1 with its axle along X, so its "Shape" holder only scales it.
WheelParts BuildWheel(Scene& scene, Transform& root, const std::string& side, float radius, float z,
                      const Model& model) {
  GameObject& axle = Node(scene, root, "Axle" + side, {0, radius, z});
  GameObject& wheel = Node(scene, axle.transform(), "Wheel" + side, Vector3::zero);
  wheel.AddComponent<SphereCollider>(radius * kShellScale);
  GameObject& shape = Node(scene, wheel.transform(), "Shape", Vector3::zero);
  shape.transform().SetLocalScale(Vector3::one * radius);
  AddModelPart(scene, shape.transform(), model, "Wheel");
  return {&axle.transform(), &wheel.transform()};
}

ParticleSystem& NitroFlame(Scene& scene, Transform& body, const std::string& name, float x, float z) {
  GameObject& flame = Node(scene, body, name, {x, 0.55f, z}, Quaternion::Euler(0, 180, 0));
  auto& emitter = flame.AddComponent<ParticleSystem>();
  emitter.emissionRate = 0;
  emitter.startColor = {1.0f, 0.6f, 0.22f, 0.6f};
  emitter.startSize = 0.25f;
  emitter.startSpeed = 4;
  emitter.startLifetime = 0.25f;
  emitter.coneAngle = 8;
  return emitter;
}

void AddSiren(Scene& scene, Transform& body, GameObject& bike, const DataValue& timings, float tail) {
  auto& siren = bike.AddComponent<SirenHandler>();
  GameObject& speaker = Node(scene, body, "SirenSound", {0, 1.0f, 0});
  auto& sound = speaker.AddComponent<AudioSource>(Synth::MakeClip("siren"));
  sound.loop = true;
  siren.sirenAudioSource = sound;
  const Color colours[] = {{0.1f, 0.3f, 1.0f, 1}, {1.0f, 0.1f, 0.1f, 1}};
  const float xs[] = {-0.18f, 0.18f, -0.1f, 0.1f};
  const float heights[] = {1.25f, 1.25f, 0.9f, 0.9f};
  for (size_t i = 0; i < 4; ++i) {
    const Color& colour = colours[i % 2];
    const float z = i < 2 ? tail : -tail - 0.35f;  // the rear bar, then the front pair
    Transform& lamp = Part(scene, body, "SirenLamp" + std::to_string(i), Meshes::Box(), {xs[i], heights[i], z},
                           {0.08f, 0.06f, 0.06f}, colour).transform();
    lamp.gameObject().GetComponent<MeshRenderer>()->material().emission = colour * 0.5f;
    GameObject& glow = Node(scene, body, "SirenLight" + std::to_string(i), {xs[i], heights[i], z});
    auto& flare = glow.AddComponent<LightFlare>();
    flare.color = colour;
    flare.size = 0.9f;
    flare.SetEnabled(false);
    siren.SirenLights.push_back(flare);
    siren.SirenTimingsStart.push_back(timings["start"][i].AsFloat(0, 10));
    siren.SirenTimingsEnd.push_back(timings["end"][i].AsFloat(0, 10));
    siren.SirenTimingsWait.push_back(timings["wait"][i].AsFloat(0, 10));
  }
}

// The model's paint slots are what the workshop recolours.
void AddRecolor(BikeConfig& config, const Model& model, GameObject& part) {
  std::vector<int> slots = model.SlotsNamed(*model.Find(part.name()), "Paint");
  if (!slots.empty()) config.bikeRecolorData.push_back({part.GetComponent<MeshRenderer>(), std::move(slots)});
}

void BuildBody(Scene& scene, Transform& body, BikeConfig& config, const Model& model, float half) {
  GameObject& shape = AddModelPart(scene, body, model, "Body");
  AddRecolor(config, model, shape);
  const ModelNode& node = *model.Find("Body");
  auto& brake = config.gameObject().AddComponent<BrakeLight>();
  brake.body = shape.GetComponent<MeshRenderer>();
  brake.slots = model.SlotsNamed(node, "BrakeLight");
  if (!brake.slots.empty()) brake.lit = node.materials[size_t(brake.slots[0])].emission;
  body.gameObject().AddComponent<BoxCollider>(Vector3(0.4f, 0.6f, half * 2.2f), Vector3(0, 0.85f, 0));
}

void BuildHandlebar(Scene& scene, Transform& body, BikeConfig& config, const Model& model, float half) {
  GameObject& steer = Node(scene, body, "Steer", {0, 1.2f, half * 0.55f});
  AddRecolor(config, model, AddModelPart(scene, steer.transform(), model, "Steer"));
  config.steerTransform = steer.transform();
  IKPointsClass& ik = config.bikeAnimationSettings.IKPoints;
  ik.RightHand = Node(scene, steer.transform(), "HandR", {0.33f, 0, 0}).transform();
  ik.LeftHand = Node(scene, steer.transform(), "HandL", {-0.33f, 0, 0}).transform();
  ik.RightFoot = Node(scene, body, "FootR", {0.22f, 0.4f, -0.05f}).transform();
  ik.LeftFoot = Node(scene, body, "FootL", {-0.22f, 0.4f, -0.05f}).transform();
}

}  // namespace

BikeConfig& BuildBikeTemplate(Scene& scene, Transform& root, int id, const DataValue& data, const DataValue& siren) {
  GameObject& bike = Node(scene, root, "Bike_" + std::to_string(id), Vector3::zero);
  bike.SetLayer(Layers::NameToLayer("Bike"));
  auto& config = bike.AddComponent<BikeConfig>();
  config.bikeId = id;
  config.bikeName = data["name"].AsString();
  config.bikePrice = data["price"].AsFloat(0, 1e9f);
  config.bikeSpeed = data["speed"].AsFloat(0, 1);
  config.bikeAcceleration = data["acceleration"].AsFloat(0, 1);
  config.bikeHandling = data["handling"].AsFloat(0, 1);
  config.bikeStrength = data["strength"].AsFloat(0, 1);
  config.defaultPaintId = data["defaultPaintId"].AsInt(-1, 4095);
  config.defaultWheelId = data["defaultWheelId"].AsInt(-1, 4095);
  config.mass = data["mass"].AsFloat(10, 100000);
  config.wheelRadius = data["wheelRadius"].AsFloat(0.1f, 2);
  config.wheelMass = data["wheelMass"].AsFloat(1, 100000);
  config.wheelDistance = data["wheelDistance"].AsFloat(0, 2);
  config.maxSteerAngle = data["maxSteerAngle"].AsFloat(0, 80);
  config.bikeContainer = bike;
  const float half = data["wheelBase"].AsFloat(0.5f, 5) / 2;  // metres from the centre to each axle

  Transform& body = Node(scene, bike.transform(), "Body", Vector3::zero).transform();
  config.mainBodyTransform = body;
  const ModelPtr model = Models::Get(data["model"].AsString());
  const ModelPtr wheels = Models::Get(data["wheelModel"].AsString());
  BuildBody(scene, body, config, *model, half);
  BuildHandlebar(scene, body, config, *model, half);
  const WheelParts front = BuildWheel(scene, bike.transform(), "Front", config.wheelRadius, half, *wheels);
  const WheelParts rear = BuildWheel(scene, bike.transform(), "Back", config.wheelRadius, -half, *wheels);
  config.wheelAxleFront = *front.axle;
  config.frontWheelSpawnTransform = *front.wheel;
  config.wheelAxleBack = *rear.axle;
  config.rearWheelSpawnTransform = *rear.wheel;
  config.nitroParticleL = NitroFlame(scene, body, "NitroL", -0.2f, -half * 0.7f);
  config.nitroParticleR = NitroFlame(scene, body, "NitroR", 0.2f, -half * 0.7f);
  AddSiren(scene, body, bike, siren, -half * 0.75f);
  AddRideEffects(scene, bike, config.nitroParticleL->transform(), config.nitroParticleR->transform());
  bike.AddComponent<BlobShadow>().size = {1.1f, half * 2.0f + config.wheelRadius * 2.0f + 0.3f};
  config.riderSpawnTransform = Node(scene, body, "RiderSeat", {0, 1.0f, -half * 0.3f}).transform();
  // The follow camera keeps its own distance from this anchor, so it sits on the bike.
  config.camera3rdPersonTransform = Node(scene, bike.transform(), "Camera3rdPerson", Vector3::zero).transform();
  config.camera1stPersonTransform = Node(scene, body, "Camera1stPerson", {0, 1.75f, 0}).transform();
  config.bikeAnimationSettings.eventPoint = Node(scene, body, "EventPoint", {0, 0.6f, 0}).transform();
  bike.SetLayerRecursively(Layers::NameToLayer("Bike"));
  bike.SetTagRecursively("Player");  // loose props come free only for the player's colliders
  return config;
}

}  // namespace vandrell::templates
