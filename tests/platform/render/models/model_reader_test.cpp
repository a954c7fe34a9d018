/*
 * Reads model files from the content folder and checks what comes out: face winding against
 * normals, the direction the parts face, and the glow and finish of materials. It then derives
 * damaged files from a good one and checks that each is refused with an error naming the file and
 * the reason. Small helpers move raw bytes to and from disk and measure the part of a mesh that
 * uses one material.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/io/content_folder.h"
#include "platform/render/models/models.h"
#include "support/temp_folder.h"

namespace eng {
namespace {

// The stream-buffer iterators copy bytes as they are, without skipping whitespace, and the empty
// braces stand for the end of the stream. A file that cannot be opened gives an empty vector, so
// the caller checks the size.
std::vector<char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// reader opens it.
void Write(const std::filesystem::path& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Material names run parallel to the sub-meshes, and every slot with the wanted name is included.
// The box is in the node's own space, since the node's position is not applied. The node must have
// a mesh; a material that isn't there records a failure and returns the default box.
Bounds BoundsOfSlot(const ModelNode& node, const std::string& material) {
  Bounds box{};
  bool any = false;
  for (size_t slot = 0; slot < node.materialNames.size(); ++slot) {
    if (node.materialNames[slot] != material) continue;
    for (uint32_t i : node.mesh->submeshes[slot]) {
      // The box starts at the first vertex found. Growing the default box instead would pull its
      // own position into the result.
      if (!any) box = Bounds{node.mesh->vertices[i], Vector3::zero};
      else box.Encapsulate(node.mesh->vertices[i]);
      any = true;
    }
  }
  EXPECT_TRUE(any) << "no " << material << " in " << node.name;
  return box;
}

// Every shipped model reads whole: meshes with a normal per vertex, in-range indices, faces
// wound the way our renderer culls (their geometric normals agree with the authored ones).
TEST(Models, EveryShippedModelLoadsWithOutwardFaces) {
  const std::vector<std::string> names = Models::List();
  // Without a minimum count, an empty folder would let the loop below pass with nothing checked.
  ASSERT_GE(names.size(), 6u) << "data/models holds too few models";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ModelPtr model;
    ASSERT_NO_THROW(model = Models::Get(name));
    EXPECT_EQ(model->name, name);
    EXPECT_GT(model->TriangleCount(), 50u);
    size_t agree = 0, total = 0;
    for (const ModelNode& node : model->nodes) {
      if (!node.mesh) continue;
      const Mesh& mesh = *node.mesh;
      // These are asserted, not just expected, because the loops below look up normals by vertex
      // index.
      ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
      ASSERT_EQ(node.materials.size(), mesh.submeshes.size());
      for (const auto& triangles : mesh.submeshes) {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
          const Vector3& a = mesh.vertices[triangles[i]];
          const Vector3 face = Vector3::Cross(mesh.vertices[triangles[i + 1]] - a, mesh.vertices[triangles[i + 2]] - a);
          // A triangle with almost no area has no usable direction, so it is left out of both
          // counts.
          if (face.magnitude() < 1e-9f) continue;
          ++total;
          if (Vector3::Dot(face, mesh.normals[triangles[i]]) > 0) ++agree;
        }
      }
    }
    // The comparison is strict: of 1000 faces, 1000 * 95 / 100 = 950, so at least 951 must agree.
    // A model with no measurable faces fails too, as 0 is not greater than 0.
    EXPECT_GT(agree, total * 95 / 100) << agree << " of " << total << " faces face outwards";
  }
}

// The mirror from glTF's frame into ours keeps the model's right on our +X and its front on +Z.
// Read as authored, before the plain slots are folded together.
TEST(Models, BikeFacesForwardWithItsExhaustOnTheRight) {
  const ModelPtr bike = ReadGlb(ContentFolder() / "models" / "bike_patrol.glb");
  const ModelNode* body = bike->Find("Body");
  const ModelNode* steer = bike->Find("Steer");
  ASSERT_TRUE(body && steer && body->mesh && steer->mesh);
  EXPECT_LT(BoundsOfSlot(*body, "BrakeLight").center.z, -0.5f);
  EXPECT_GT(BoundsOfSlot(*steer, "HeadLight").center.z, 0.1f);  // ahead of the steering pivot
  EXPECT_GT(BoundsOfSlot(*body, "Chrome").center.x, 0.02f);     // exhaust and pipes, right side
  EXPECT_GT(BoundsOfSlot(*body, "Seat").center.y, 0.8f);
  // Lamps glow; paint does not.
  const auto lamp = bike->SlotsNamed(*body, "BrakeLight");
  ASSERT_EQ(lamp.size(), 1u);
  EXPECT_GT(body->materials[size_t(lamp[0])].emission.r, 0.5f);
  const auto paint = bike->SlotsNamed(*body, "Paint");
  ASSERT_EQ(paint.size(), 1u);
  EXPECT_EQ(body->materials[size_t(paint[0])].emission.r, 0.0f);
  const auto chrome = bike->SlotsNamed(*body, "Chrome");
  EXPECT_GT(body->materials[size_t(chrome[0])].metallic, 0.9f);
  EXPECT_LT(body->materials[size_t(chrome[0])].roughness, 0.5f);
}

TEST(Models, MissingOrMalformedFileIsRefusedByName) {
  test::TempFolder folder;
  const std::vector<char> good = Bytes(ContentFolder() / "models" / "wheel_cast.glb");
  ASSERT_GT(good.size(), 100u);
  struct Case {
    const char* file;
    std::vector<char> bytes;
    const char* says;
  };
  std::vector<char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<char> noise(400, 'x');
  std::vector<char> badIndex = good;
  // The JSON chunk names accessors by number; point one far past the end.
  const std::string json(good.begin() + 20, good.begin() + 20 + 2000);
  // In a binary glTF file the JSON text starts at byte 20, after a 12-byte file header and an
  // 8-byte chunk header. A position found in this string therefore needs 20 added to become a
  // position in the file.
  const size_t at = json.find("\"indices\":");
  ASSERT_NE(at, std::string::npos);
  const std::string digits = "\"indices\":1";  // the normals: floats, not indices
  // Overwriting in place keeps the file's length, so the lengths stored in its headers still hold
  // and the reader gets as far as the indices.
  for (size_t i = 0; i < digits.size(); ++i) badIndex[20 + at + i] = digits[i];
  const std::vector<Case> cases = {
      {"absent.glb", {}, "not found"},
      {"truncated.glb", truncated, "not a readable"},
      {"noise.glb", noise, "not a readable"},
      {"bad_index.glb", badIndex, "indices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Empty bytes mean the file is never created, which is how the absent case comes about.
    if (!c.bytes.empty()) Write(folder / c.file, c.bytes);
    try {
      ReadGlb(folder / c.file);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "read without complaint";
    } catch (const ModelError& error) {
      EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(Models::Get("../bikes/bikes"), ModelError);
}

}  // namespace
}  // namespace eng
