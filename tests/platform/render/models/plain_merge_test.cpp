// Folding a model's plain sub-meshes into one, coloured and finished per vertex: fewer slots,
// the recolour slots and lamps still their own, and the same picture.

#include <gtest/gtest.h>

#include "../offscreen_fixture.h"
#include "platform/io/content_folder.h"
#include "platform/render/models/models.h"
#include "platform/render/models/plain_merge.h"

namespace eng::testing {
namespace {

// Nodes without a mesh only carry a transform and add nothing to the count.
size_t Slots(const Model& model) {
  size_t slots = 0;
  for (const ModelNode& node : model.nodes) slots += node.mesh ? node.mesh->submeshes.size() : 0;
  return slots;
}

// The model's node tree in its authored pose under root.
void Build(Scene& scene, Transform& root, const Model& model) {
  // Entry i is the transform made for node i, so a parent must come before its children in the
  // model's list. A negative parent index hangs the node under root, which lets the caller place,
  // turn and scale the whole model through root.
  std::vector<Transform*> made;
  for (const ModelNode& node : model.nodes) {
    GameObject& object = scene.CreateObject(node.name, node.parent < 0 ? &root : made[size_t(node.parent)]);
    object.transform().SetLocalPosition(node.position);
    object.transform().SetLocalRotation(node.rotation);
    object.transform().SetLocalScale(node.scale);
    if (node.mesh) {
      object.AddComponent<MeshFilter>(node.mesh);
      object.AddComponent<MeshRenderer>().SetMaterials(node.materials);
    }
    made.push_back(&object.transform());
  }
}

TEST(PlainMerge, FoldsPlainSlotsAndKeepsRecolourSlotsAndLamps) {
  const ModelPtr raw = ReadGlb(ContentFolder() / "models" / "rider_kove.glb");
  const ModelPtr merged = Models::Get("rider_kove");
  EXPECT_LT(Slots(*merged), Slots(*raw));
  // Folding only regroups triangles between slots; it must not drop or repeat one.
  EXPECT_EQ(merged->TriangleCount(), raw->TriangleCount());
  const ModelPtr bike = Models::Get("bike_patrol");
  const ModelPtr rawBike = ReadGlb(ContentFolder() / "models" / "bike_patrol.glb");
  for (const char* node : {"Body", "Steer"}) {
    SCOPED_TRACE(node);
    const ModelNode& before = *rawBike->Find(node);
    const ModelNode& after = *bike->Find(node);
    // A node need not have all of these slots: zero before and zero after also counts as equal.
    for (const char* kept : {"Paint", "BrakeLight", "HeadLight"})
      EXPECT_EQ(bike->SlotsNamed(after, kept).size(), rawBike->SlotsNamed(before, kept).size()) << kept;
    for (size_t s = 0; s < after.materials.size(); ++s) {
      // A folded slot's name joins its source names with a plus sign, as in "Red+Blue" further
      // down.
      const bool folded = after.materialNames[s].find('+') != std::string::npos;
      if (folded) {
        // The colours have moved to the vertices, so the material must be white or it would tint
        // them a second time.
        EXPECT_EQ(after.materials[s].color, Color::white) << after.materialNames[s];
        EXPECT_TRUE(after.materials[s].vertexFinish);
      }
      if (after.materials[s].emission.r > 0) {
        EXPECT_FALSE(folded) << "lamps stay their own slot";
      }
    }
  }
  // A node's vertices that two folded slots share get a copy each, so both keep their colour.
  Model shared;
  // This reference points into the node list, so no other node may be added while it is in use.
  ModelNode& node = shared.nodes.emplace_back();
  node.mesh = std::make_shared<Mesh>();
  node.mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  node.mesh->normals.assign(4, Vector3::back);
  // Vertices 1 and 2 are used by both Red and Blue, and vertex 2 by Paint as well. Vertex 2
  // therefore needs a red, a blue and an untinted version, which four shared vertices cannot give.
  node.mesh->submeshes = {{0, 1, 2}, {1, 3, 2}, {0, 2, 3}};
  Material red{Color::red}, blue{Color::blue}, paint{Color::green};
  // Metallic is set on one material and roughness on the other, so the checks below can tell the
  // two finish components apart.
  red.metallic = 0.8f;
  blue.roughness = 0.3f;
  node.materials = {red, blue, paint};
  node.materialNames = {"Red", "Blue", "Paint"};
  // The second argument names the slots that must stay on their own.
  const ModelPtr folded = MergePlainSubMeshes(shared, {"Paint"});
  const Mesh& mesh = *folded->nodes[0].mesh;
  ASSERT_EQ(mesh.submeshes.size(), 2u);
  EXPECT_EQ(folded->nodes[0].materialNames, (std::vector<std::string>{"Red+Blue", "Paint"}));
  EXPECT_TRUE(folded->nodes[0].materials[0].vertexFinish);
  // Folding appends the triangles in slot order, so indices 0 to 2 are Red's and 3 to 5 are
  // Blue's. In a finish, x holds metallic and y holds roughness.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(mesh.colors[mesh.submeshes[0][i]], Color::red);
    EXPECT_EQ(mesh.finishes[mesh.submeshes[0][i]].x, 0.8f);
  }
  for (size_t i = 3; i < 6; ++i) {
    EXPECT_EQ(mesh.colors[mesh.submeshes[0][i]], Color::blue);
    EXPECT_EQ(mesh.finishes[mesh.submeshes[0][i]].y, 0.3f);
  }
  for (uint32_t v : mesh.submeshes[1]) EXPECT_EQ(mesh.colors[v], Color::white) << "the paint is not tinted";
  // Every array that runs parallel to the vertices must grow along with them when a vertex is
  // copied.
  EXPECT_EQ(mesh.vertices.size(), mesh.colors.size());
  EXPECT_EQ(mesh.vertices.size(), mesh.normals.size());
}

using PlainMergePicture = OffscreenScene;

// Each kind of model drawn as authored and folded: the two pictures match to the pixel, within
// rounding.
TEST_F(PlainMergePicture, FoldedModelsLookTheSame) {
  Scene& scene = engine_->scene();
  // The fountain and the strip move between frames.
  scene_.particles->gameObject().SetActive(false);
  if (GameObject* strip = scene.Find("Strip")) strip->SetActive(false);
  const Camera& camera = *scene_.camera;
  const Vector3 spot = camera.transform().position() + camera.transform().forward() * 2.0f -
                       Vector3::up * 0.9f;
  for (const char* name : {"bike_patrol", "rider_kove", "car_taxi", "wheel_cast"}) {
    SCOPED_TRACE(name);
    const ModelPtr raw = ReadGlb(ContentFolder() / "models" / (std::string(name) + ".glb"));
    const ModelPtr merged = Models::Get(name);
    Image pictures[2];
    // Pass 0 draws the authored model and pass 1 the folded one. Both use the same spot, turn and
    // scale, and the first is destroyed before the second is built, so the mesh and its materials
    // are all that differ.
    for (int folded = 0; folded < 2; ++folded) {
      GameObject& root = scene.CreateObject(name);
      root.transform().SetPosition(spot);
      root.transform().SetRotation(Quaternion::Euler(0, 150, 0));
      // Calling rfind with position 0 tests for a prefix: the car is shrunk to 0.35, the wheel
      // doubled, and the others keep their size.
      const float scale = std::string(name).rfind("car", 0) == 0 ? 0.35f : std::string(name).rfind("wheel", 0) == 0 ? 2.0f : 1.0f;
      root.transform().SetLocalScale({scale, scale, scale});
      Build(scene, root.transform(), folded ? *merged : *raw);
      Frame();  // a first frame uploads the meshes
      pictures[folded] = Frame();
      scene.Destroy(root);
      Frame();
    }
    const Image& a = pictures[0];
    const Image& b = pictures[1];
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    int off = 0, changed = 0, worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
      const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
      worst = std::max(worst, d);
      // This counts colour channels, not pixels, so one differing pixel can add several. A 320 x
      // 180 picture has 230400 channel values, of which fewer than 40 may differ by more than 3.
      if (d > 3) ++off;
    }
    // Both models are gone by now, so this is the bare scene. Comparing with it rules out a match
    // between two pictures that never showed the model.
    const Image empty = Frame();
    for (size_t i = 0; i < a.rgba.size(); ++i) changed += a.rgba[i] != empty.rgba[i];
    EXPECT_GT(changed, 1500) << "the model is in the picture";
    EXPECT_LT(off, 40) << "worst channel difference " << worst;
    // The checks above don't stop the test when they fail, so the pictures are written in that
    // case too.
    Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/plain_merge_" + name + "_authored.png", a);
    Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/plain_merge_" + name + "_folded.png", b);
  }
}

}  // namespace
}  // namespace eng::testing
