#include <gtest/gtest.h>

#include "platform/desktop/front_end.h"
#include "platform/render/render.h"

namespace eng {
namespace {

// Counts the call-outs its object receives.
class VisibilityProbe final : public Component {
 public:
  void OnBecameVisible() override { ++shown; }
  void OnBecameInvisible() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

class HeadlessRender : public ::testing::Test {
 protected:
  void SetUp() override {
    FrontEndOptions options;
    options.mode = FrontEndMode::Headless;
    options.dataDir = std::string(VANDRELL_SOURCE_DIR) + "/data";
    ASSERT_TRUE(InstallDesktopBackends(engine_, options));
    GameObject& cam = engine_.scene().CreateObject("Camera");
    camera_ = &cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 0, -10});
  }
  void TearDown() override { engine_.Shutdown(); }

  GameObject& Box(Vector3 at) {
    GameObject& box = engine_.scene().CreateObject("Box");
    box.transform().SetPosition(at);
    box.AddComponent<MeshFilter>(Meshes::Box());
    box.AddComponent<MeshRenderer>();
    return box;
  }

  Engine engine_;
  Camera* camera_ = nullptr;
};

TEST_F(HeadlessRender, CallOutsFollowTheFrustumMaskAndDistance) {
  GameObject& box = Box({0, 0, 0});
  auto& probe = box.AddComponent<VisibilityProbe>();
  engine_.StepFrame(0.016f);
  EXPECT_EQ(probe.shown, 1);
  EXPECT_TRUE(box.GetComponent<MeshRenderer>()->isVisible());

  struct Case {
    const char* what;
    Vector3 position;
    bool visible;
  };
  const Case cases[] = {
      {"behind the camera", {0, 0, -20}, false},
      {"far off to the side", {40, 0, 0}, false},
      {"in front again", {0, 0, 5}, true},
      {"past the far plane", {0, 0, 1200}, false},
      {"just inside the far plane", {0, 0, 985}, true},
  };
  int shown = probe.shown, hidden = probe.hidden;
  bool visible = true;
  for (const Case& c : cases) {
    box.transform().SetPosition(c.position);
    engine_.StepFrame(0.016f);
    if (c.visible != visible) (c.visible ? shown : hidden)++;
    visible = c.visible;
    EXPECT_EQ(box.GetComponent<MeshRenderer>()->isVisible(), c.visible) << c.what;
    EXPECT_EQ(probe.shown, shown) << c.what;
    EXPECT_EQ(probe.hidden, hidden) << c.what;
  }

  box.SetLayer(5);
  camera_->SetCullingMask(kAllLayers & ~LayerBit(5));
  engine_.StepFrame(0.016f);
  EXPECT_FALSE(box.GetComponent<MeshRenderer>()->isVisible()) << "layer masked out";

  camera_->SetCullingMask(kAllLayers);
  std::array<float, kLayerCount> distances{};
  distances[5] = 50;
  camera_->SetLayerCullDistances(distances);
  engine_.StepFrame(0.016f);
  EXPECT_FALSE(box.GetComponent<MeshRenderer>()->isVisible()) << "995 m away on a layer culled at 50 m";
  box.transform().SetPosition({0, 0, 30});
  engine_.StepFrame(0.016f);
  EXPECT_TRUE(box.GetComponent<MeshRenderer>()->isVisible()) << "40 m away";
}

TEST_F(HeadlessRender, DisablingTheRendererMakesItInvisible) {
  GameObject& box = Box({0, 0, 0});
  auto& probe = box.AddComponent<VisibilityProbe>();
  engine_.StepFrame(0.016f);
  box.GetComponent<MeshRenderer>()->SetEnabled(false);
  engine_.StepFrame(0.016f);
  EXPECT_EQ(probe.hidden, 1);
}

TEST_F(HeadlessRender, RendererFollowsItsMeshFilterAndItsParentsMoves) {
  // The filter comes after the renderer, is replaced, then destroyed.
  GameObject& box = engine_.scene().CreateObject("Box");
  auto& renderer = box.AddComponent<MeshRenderer>();
  auto& probe = box.AddComponent<VisibilityProbe>();
  engine_.StepFrame(0.016f);
  EXPECT_FALSE(renderer.isVisible()) << "nothing to draw yet";
  auto& first = box.AddComponent<MeshFilter>(Meshes::Box());
  engine_.StepFrame(0.016f);
  EXPECT_TRUE(renderer.isVisible());
  engine_.scene().DestroyImmediate(&first);
  engine_.StepFrame(0.016f);
  EXPECT_FALSE(renderer.isVisible()) << "its filter is gone";
  auto& big = box.AddComponent<MeshFilter>(Meshes::Box());
  box.transform().SetLocalScale({40, 1, 1});
  EXPECT_NEAR(renderer.bounds().extents.x, 20, 1e-4f);
  ASSERT_EQ(big.mesh(), box.GetComponent<MeshFilter>()->mesh());
  engine_.StepFrame(0.016f);
  EXPECT_TRUE(renderer.isVisible());
  EXPECT_EQ(probe.shown, 2);
  EXPECT_EQ(probe.hidden, 1);

  // A part on a car: moving the car moves the part's box out of view and back.
  GameObject& car = engine_.scene().CreateObject("Car");
  GameObject& door = Box({0, 0, 0});
  door.transform().SetParent(&car.transform(), false);
  door.transform().SetLocalPosition({1, 0, 0});
  auto& doorRenderer = *door.GetComponent<MeshRenderer>();
  engine_.StepFrame(0.016f);
  EXPECT_TRUE(doorRenderer.isVisible());
  car.transform().SetPosition({0, 0, -100});  // behind the camera
  engine_.StepFrame(0.016f);
  EXPECT_FALSE(doorRenderer.isVisible());
  EXPECT_NEAR(doorRenderer.bounds().center.z, -100, 1e-4f);
  car.transform().SetRotation(Quaternion::Euler(0, 180, 0));
  car.transform().SetPosition({0, 0, 5});
  engine_.StepFrame(0.016f);
  EXPECT_TRUE(doorRenderer.isVisible());
  EXPECT_NEAR(doorRenderer.bounds().center.x, -1, 1e-4f) << "turned with the car";
}

TEST_F(HeadlessRender, ParticlesEmitAtTheirRateAndStopWithChildren) {
  GameObject& parent = engine_.scene().CreateObject("Emitter");
  auto& outer = parent.AddComponent<ParticleSystem>();
  GameObject& child = engine_.scene().CreateObject("Child", &parent.transform());
  auto& inner = child.AddComponent<ParticleSystem>();
  outer.emissionRate = inner.emissionRate = 50;
  outer.startLifetime = inner.startLifetime = 10;
  engine_.RunFrames(50, 0.02f);  // one second
  EXPECT_NEAR(outer.particleCount(), 50, 1);
  EXPECT_NEAR(inner.particleCount(), 50, 1);
  outer.Stop();
  EXPECT_FALSE(inner.isPlaying());
  engine_.RunFrames(10, 0.02f);
  EXPECT_NEAR(inner.particleCount(), 50, 1) << "stopping ends emission, not the living particles";
  outer.Play(false);
  EXPECT_FALSE(inner.isPlaying());
  EXPECT_TRUE(outer.isPlaying());
}

// The particle list and the emitter list are kept: a burst played again after its particles ran
// out, or after an emitter joined below, must behave as the first one did.
TEST_F(HeadlessRender, AReplayedBurstEmitsLikeTheFirstAndFindsNewChildren) {
  GameObject& parent = engine_.scene().CreateObject("Sparks");
  auto& sparks = parent.AddComponent<ParticleSystem>();
  sparks.maxParticles = 30;
  sparks.emissionRate = 1000;
  sparks.startLifetime = 0.1f;
  engine_.RunFrames(10, 0.02f);
  EXPECT_EQ(sparks.particleCount(), 30) << "held to its most";
  sparks.Stop();
  engine_.RunFrames(10, 0.02f);
  ASSERT_EQ(sparks.particleCount(), 0);
  GameObject& child = engine_.scene().CreateObject("Later", &parent.transform());
  auto& later = child.AddComponent<ParticleSystem>();
  later.playOnAwake = false;
  later.emissionRate = 1000;
  later.startLifetime = 0.1f;
  later.Stop(false);
  sparks.Play();
  EXPECT_TRUE(later.isPlaying()) << "an emitter added since the last play is found";
  engine_.RunFrames(10, 0.02f);
  EXPECT_EQ(sparks.particleCount(), 30);
  EXPECT_GT(later.particleCount(), 0);
  // Emitting does not move the particles' room, and the particles start where the first did.
  const Particle* room = sparks.particles().data();
  sparks.Clear(false);
  sparks.Emit(5);
  EXPECT_EQ(sparks.particles().data(), room);
  ASSERT_EQ(sparks.particleCount(), 5);
  EXPECT_EQ(sparks.particles()[0].age, 0.0f);
  EXPECT_EQ(sparks.particles()[0].position, parent.transform().position());
}

TEST_F(HeadlessRender, Draw2DCountsThisFramesTriangles) {
  const Vertex2D quad[4] = {{{0, 0}, {0, 0}, {255, 255, 255, 255}}, {{10, 0}, {1, 0}, {255, 255, 255, 255}},
                            {{10, 10}, {1, 1}, {255, 255, 255, 255}}, {{0, 10}, {0, 1}, {255, 255, 255, 255}}};
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  engine_.StepFrame(0.016f);
  Draw2D::Triangles(0, quad, 4, indices, 6);
  Draw2D::Triangles(0, quad, 4, indices, 6);
  EXPECT_EQ(Draw2D::submittedTriangleCount(), 4);
  engine_.StepFrame(0.016f);
  EXPECT_EQ(Draw2D::submittedTriangleCount(), 0) << "a new frame starts empty";
  const uint16_t bad[3] = {0, 1, 9};
  Draw2D::Triangles(0, quad, 4, bad, 3);
  EXPECT_EQ(Draw2D::submittedTriangleCount(), 0) << "an index past the vertices drops the submission";
}

}  // namespace
}  // namespace eng
