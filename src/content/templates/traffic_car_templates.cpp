#include "content/templates/traffic_car_templates.h"

#include <stdexcept>

#include "content/templates/traffic_looks.h"
#include "content/templates/vehicle_templates.h"
#include "traffic/ai_car_handler.h"
#include "traffic/spark_burst.h"
#include "traffic/vehicle_ref_data.h"

namespace vandrell {

namespace {

using templates::ColorOf;
using templates::Node;
using templates::Part;

Vector3 VectorOf(const DataValue& xyz) {
  // Car parts are within a few metres of the car's origin.
  xyz.Size(3);
  return {xyz[0].AsFloat(-20, 20), xyz[1].AsFloat(-20, 20), xyz[2].AsFloat(-20, 20)};
}

// Four wheels, each a pivot the traffic spins about its right axis, holding the car wheel model
// (radius 1, width 1, axle along X) scaled to the kind's wheel.
std::vector<Ref<Transform>> AddWheels(Scene& scene, Transform& car, const DataValue& kind) {
  const float radius = kind["wheelRadius"].AsFloat(0.1f, 2);
  const float width = kind["wheelWidth"].AsFloat(0.05f, 2);
  const float axle = kind["axleZ"].AsFloat(0.2f, 10);
  const float track = kind["trackX"].AsFloat(0.2f, 5);
  const ModelPtr model = Models::Get("wheel_car");
  std::vector<Ref<Transform>> wheels;
  static constexpr const char* kNames[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  for (int i = 0; i < 4; ++i) {
    const Vector3 at((i % 2 == 0 ? -1.0f : 1.0f) * track, radius, (i < 2 ? 1.0f : -1.0f) * axle);
    GameObject& pivot = Node(scene, car, kNames[i], at);
    GameObject& shape = Node(scene, pivot.transform(), "Shape", Vector3::zero);
    shape.transform().SetLocalScale({width, radius, radius});
    AddModelPart(scene, shape.transform(), *model, "Wheel");
    wheels.emplace_back(&pivot.transform());
  }
  return wheels;
}

// The kind's body models (copies show one each) with their paint slots and the kind's colours.
void AddBodies(Scene& scene, GameObject& car, const DataValue& kind) {
  auto& looks = car.AddComponent<TrafficLooks>();
  const DataValue& models = kind["models"];
  for (size_t i = 0; i < models.Size(8); ++i) {
    const ModelPtr model = Models::Get(models[i].AsString());
    GameObject& body = AddModelPart(scene, car.transform(), *model, "Body");
    looks.bodies.push_back({body.GetComponent<MeshRenderer>(), model->SlotsNamed(*model->Find("Body"), "Paint")});
  }
  if (looks.bodies.empty()) throw std::runtime_error("cars.json: kind " + kind["name"].AsString() + " names no model");
  const DataValue& colors = kind["colors"];
  for (size_t i = 0; i < colors.Size(16); ++i) looks.colors.push_back(ColorOf(colors[i]));
}

// Lit and unlit lamps at the same corners; the lit set starts hidden far below the car.
void AddHazardLights(Scene& scene, Transform& car, const DataValue& kind, const DataValue& light,
                     VehicleRefData& refs, const AICarHandler& handler) {
  const Vector3 size = VectorOf(light["size"]);
  GameObject& off = Node(scene, car, "HazardLightsOff", Vector3::zero);
  GameObject& on = Node(scene, car, "HazardLightsOn", handler.HLMovedPos);
  const Color offColor = ColorOf(light["offColor"]);
  const Color onColor = ColorOf(light["onColor"]);
  for (size_t i = 0; i < kind["hazardLights"].Size(16); ++i) {
    const Vector3 at = VectorOf(kind["hazardLights"][i]);
    Part(scene, off.transform(), "Lamp", Meshes::Box(), at, size, offColor);
    GameObject& lit = Part(scene, on.transform(), "Lamp", Meshes::Box(), at, size, onColor);
    lit.GetComponent<MeshRenderer>()->material().emission = onColor;
  }
  refs.HazardLightsOff = off.transform();
  refs.HazardLightsOn = on.transform();
}

CarData BuildCar(Scene& scene, Transform& root, const DataValue& kind, const DataValue& cars,
                 int layer) {
  GameObject& car = scene.CreateObject("TrafficCar_" + kind["name"].AsString(), &root);
  car.SetLayer(layer);
  auto& body = car.AddComponent<Rigidbody>();
  body.SetMass(kind["mass"].AsFloat(10, 100000));
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  auto& handler = car.AddComponent<AICarHandler>();
  auto& refs = car.AddComponent<VehicleRefData>();
  AudioClipPtr horn = Synth::MakeClip(cars["hornClip"].AsString());
  auto& hornSource = car.AddComponent<AudioSource>(horn);
  hornSource.spatialBlend = 1.0f;
  hornSource.minDistance = 5.0f;
  hornSource.maxDistance = 150.0f;

  AddBodies(scene, car, kind);
  GameObject& collider = Node(scene, car.transform(), "Collider", Vector3::zero);
  const DataValue& shape = kind["collider"];
  collider.AddComponent<BoxCollider>(VectorOf(shape["size"]), VectorOf(shape["center"]));
  auto& shadow = car.AddComponent<BlobShadow>();
  const Vector3 footprint = VectorOf(shape["size"]);
  shadow.size = {footprint.x * 1.3f, footprint.z * 1.15f};

  refs.Wheels = AddWheels(scene, car.transform(), kind);
  refs.HornAudio = hornSource;
  refs.ColliderObj = collider;
  refs.CarHandlerScript = handler;
  refs.Rigidbody = body;
  AddHazardLights(scene, car.transform(), kind, cars["hazardLight"], refs, handler);
  CarData data;
  data.VehicleObj = car;
  return data;
}

}  // namespace

std::vector<CarData> BuildTrafficCarTemplates(Scene& scene, Transform& root,
                                              const DataValue& cars) {
  const int layer = Layers::NameToLayer("Traffic");
  if (layer < 0)
    throw std::runtime_error("layer \"Traffic\" is not named; apply the layer table first");
  std::vector<CarData> built;
  const DataValue& kinds = cars["kinds"];
  for (size_t i = 0; i < kinds.Size(32); ++i)
    built.push_back(BuildCar(scene, root, kinds[i], cars, layer));
  return built;
}

GameObject& BuildSparkTemplate(Scene& scene, Transform& root, const DataValue& sparks) {
  GameObject& spark = Node(scene, root, "HitSparks", Vector3::zero);
  auto& particles = spark.AddComponent<ParticleSystem>();
  particles.playOnAwake = false;
  particles.startColor = ColorOf(sparks["color"]);
  particles.emissionRate = sparks["rate"].AsFloat(0, 10000);
  particles.startSpeed = sparks["speed"].AsFloat(0, 100);
  particles.startSize = sparks["size"].AsFloat(0, 10);
  particles.startLifetime = sparks["lifetime"].AsFloat(0, 10);
  particles.gravityModifier = sparks["gravity"].AsFloat(-10, 10);
  particles.coneAngle = 80.0f;
  spark.AddComponent<SparkBurst>().burstSeconds = sparks["seconds"].AsFloat(0, 10);
  return spark;
}

}  // namespace vandrell
