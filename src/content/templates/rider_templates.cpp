// A rider as a jointed body skinned by its model (data/models, built by tools/models/riders.py):
// the model holds one rigid piece per bone and limb end, in that bone's frame, which hangs on
// the bone. Every bone carries a ragdoll body, a collider and a joint to its parent bone on the
// "Player" layer, kept kinematic and switched off while the rider sits on the bike; the animator
// on the root poses the bones, and so the skin.
#include <algorithm>
#include <string>

#include "bike/bike_config.h"
#include "content/templates/vehicle_templates.h"

namespace vandrell::templates {
namespace {

enum class JointKind { None, Character, Hinge };

struct Bone {
  const char* name;
  const char* parent;  // empty for the pelvis
  Vector3 position;    // metres, in the parent bone
  Vector3 euler;       // degrees, in the parent bone
  Vector3 size;        // metres, of the shape along the bone
  bool up;             // the shape rises along +Y (trunk and head), else hangs along -Y
  float mass;          // kilograms
  JointKind joint;
  float limitA, limitB, limitC;  // character: twist, swing 1, swing 2; hinge: min, max (degrees)
};

// A seated riding pose: leaning forward, arms to the bars, knees bent to the pegs. It is also
// the rest pose of every joint.
constexpr Bone kBones[] = {
    {"Pelvis", "", {0, 0.1f, 0}, {0, 0, 0}, {0.34f, 0.2f, 0.22f}, true, 12, JointKind::None, 0, 0, 0},
    {"Spine", "Pelvis", {0, 0.1f, 0}, {25, 0, 0}, {0.38f, 0.5f, 0.22f}, true, 20, JointKind::Character, 15, 30, 30},
    {"Head", "Spine", {0, 0.62f, 0}, {-20, 0, 0}, {0.22f, 0.26f, 0.24f}, true, 5, JointKind::Character, 40, 35, 35},
    {"ArmUpperL", "Spine", {-0.24f, 0.45f, 0}, {-70, 0, -10}, {0.1f, 0.33f, 0.1f}, false, 3, JointKind::Character, 30, 70, 70},
    {"ArmLowerL", "ArmUpperL", {0, -0.33f, 0}, {-20, 0, 0}, {0.09f, 0.31f, 0.09f}, false, 2, JointKind::Hinge, -100, 20},
    {"ArmUpperR", "Spine", {0.24f, 0.45f, 0}, {-70, 0, 10}, {0.1f, 0.33f, 0.1f}, false, 3, JointKind::Character, 30, 70, 70},
    {"ArmLowerR", "ArmUpperR", {0, -0.33f, 0}, {-20, 0, 0}, {0.09f, 0.31f, 0.09f}, false, 2, JointKind::Hinge, -100, 20},
    {"LegUpperL", "Pelvis", {-0.12f, -0.05f, 0.05f}, {-80, 0, 0}, {0.14f, 0.42f, 0.14f}, false, 9, JointKind::Character, 20, 60, 40},
    {"LegLowerL", "LegUpperL", {0, -0.42f, 0}, {100, 0, 0}, {0.12f, 0.45f, 0.12f}, false, 5, JointKind::Hinge, -100, 40},
    {"LegUpperR", "Pelvis", {0.12f, -0.05f, 0.05f}, {-80, 0, 0}, {0.14f, 0.42f, 0.14f}, false, 9, JointKind::Character, 20, 60, 40},
    {"LegLowerR", "LegUpperR", {0, -0.42f, 0}, {100, 0, 0}, {0.12f, 0.45f, 0.12f}, false, 5, JointKind::Hinge, -100, 40},
};

// The ends of the limbs, where hands and feet meet their IK goals: no body of their own.
struct LimbEnd {
  const char* name;
  const char* bone;
};
constexpr LimbEnd kEnds[] = {
    {"WristL", "ArmLowerL"}, {"WristR", "ArmLowerR"}, {"AnkleL", "LegLowerL"}, {"AnkleR", "LegLowerR"}};

// The model's piece for a bone or limb end, scaled to the rider's height.
void AddSkin(Scene& scene, GameObject& node, const Model& model, float height) {
  GameObject& shape = Node(scene, node.transform(), "Shape", Vector3::zero);
  shape.transform().SetLocalScale(Vector3::one * height);
  AddModelPart(scene, shape.transform(), model, node.name());
}

float BoneLength(std::string_view name) {
  for (const Bone& b : kBones)
    if (name == b.name) return b.size.y;
  return 0;
}

void AddJoint(GameObject& node, Rigidbody& parentBody, const Bone& bone) {
  if (bone.joint == JointKind::Hinge) {
    auto& hinge = node.AddComponent<HingeJoint>();
    hinge.SetConnectedBody(&parentBody);
    hinge.axis = Vector3::right;  // elbows and knees bend about the bone's X
    hinge.minAngle = bone.limitA;
    hinge.maxAngle = bone.limitB;
    return;
  }
  auto& joint = node.AddComponent<CharacterJoint>();
  joint.SetConnectedBody(&parentBody);
  joint.axis = bone.up ? Vector3::up : Vector3::down;  // twist along the bone
  joint.swingAxis = Vector3::right;
  joint.twistLimit = bone.limitA;
  joint.swing1Limit = bone.limitB;
  joint.swing2Limit = bone.limitC;
}

GameObject& AddBone(Scene& scene, Transform& parent, const Bone& bone, float height, const Model& model) {
  GameObject& node = Node(scene, parent, bone.name, bone.position * height, Quaternion::Euler(bone.euler));
  const Vector3 size = bone.size * height;
  const Vector3 centre{0, (bone.up ? 0.5f : -0.5f) * size.y, 0};
  AddSkin(scene, node, model, height);
  auto& body = node.AddComponent<Rigidbody>();
  body.SetMass(bone.mass);
  body.SetIsKinematic(true);
  body.SetMaxDepenetrationVelocity(1);
  body.SetCenterOfMass(centre);  // the same whether the collider is on or off
  body.SetAngularDrag(0.5f);
  Collider* collider = nullptr;
  if (bone.up) {
    collider = &node.AddComponent<BoxCollider>(size, centre);
  } else {
    auto& capsule = node.AddComponent<CapsuleCollider>(0.5f * std::max(size.x, size.z), size.y);
    capsule.SetCenter(centre);
    collider = &capsule;
  }
  collider->SetEnabled(false);
  if (bone.joint != JointKind::None) {
    if (auto* parentBody = parent.GetComponent<Rigidbody>()) AddJoint(node, *parentBody, bone);
  }
  return node;
}

}  // namespace

RiderConfig& BuildRiderTemplate(Scene& scene, Transform& root, int id, const DataValue& data,
                                const AnimatorControllerPtr& animations) {
  GameObject& rider = Node(scene, root, "Rider_" + std::to_string(id), Vector3::zero);
  const int layer = Layers::NameToLayer("Player");
  rider.SetLayer(layer);
  auto& config = rider.AddComponent<RiderConfig>();
  config.riderObj = rider;
  config.riderTransform = rider.transform();
  config.riderId = id;
  config.riderName = data["name"].AsString();
  config.riderPrice = data["price"].AsFloat(0, 1e9f);
  const float height = data["height"].AsFloat(0.5f, 2);
  const ModelPtr model = Models::Get(data["model"].AsString());
  for (const Bone& bone : kBones) {
    Transform* parent = *bone.parent ? rider.transform().FindDeep(bone.parent) : &rider.transform();
    GameObject& node = AddBone(scene, *parent, bone, height, *model);
    if (std::string_view(bone.name) == "Pelvis") config.riderPelvisTransform = node.transform();
  }
  for (const LimbEnd& end : kEnds) {
    Transform* bone = rider.transform().FindDeep(end.bone);
    AddSkin(scene, Node(scene, *bone, end.name, {0, -BoneLength(end.bone) * height, 0}), *model, height);
  }
  rider.AddComponent<Animator>(animations);
  rider.SetLayerRecursively(layer);
  rider.SetTagRecursively("Player");
  return config;
}

}  // namespace vandrell::templates
