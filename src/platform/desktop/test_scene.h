#pragma once

#include "platform/geometry/mesh.h"
#include "platform/scene/scene.h"

namespace eng {

class Camera;
class LightFlare;
class ParticleSystem;

struct TestSceneOptions {
  bool sky = true;     // false: the camera clears to a solid colour
  int boxGrid = 0;     // extra boxes in a grid behind the set pieces (benchmarks)
};

// The renderer's viewer scene: a lit box, an emissive lamp with a flare, a box on a layer with
// a culling distance, a far box in the fog, a particle fountain and a waving dynamic strip.
struct TestScene {
  static constexpr int kCulledLayer = 8;
  Camera* camera = nullptr;
  GameObject* litBox = nullptr;
  GameObject* lamp = nullptr;
  GameObject* culledBox = nullptr;
  GameObject* farBox = nullptr;
  GameObject* nearBox = nullptr;  // same material as farBox, close by
  LightFlare* flare = nullptr;
  ParticleSystem* particles = nullptr;
  MeshPtr strip;
};

TestScene BuildTestScene(Scene& scene, const TestSceneOptions& options = {});

}  // namespace eng
