#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/frustum.h"
#include "platform/render/live_set.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/screen.h"

namespace eng {

namespace {

// Room made at start in the lists kept from frame to frame, enough for a city ride with its
// traffic, so the frames of a ride never grow them; a list that still outgrows its room takes
// half as much again, so a new peak of renderers in view costs one allocation, not one per
// renderer joining.
constexpr size_t kRenderersRoom = 4096;
constexpr size_t kDrawnRoom = 2048;
constexpr size_t kParticlesRoom = 4096;
constexpr size_t kEffectsRoom = 512;

template <typename T>
void MakeRoom(std::vector<T>& list, size_t size) {
  if (size > list.capacity()) list.reserve(size + size / 2);
}

template <typename T>
void KeepCopy(std::vector<T>& kept, const std::vector<T>& from) {
  MakeRoom(kept, from.size());
  kept.assign(from.begin(), from.end());
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
  Draw2DState::ResetQueue();
  renderers_.reserve(kRenderersRoom);
  seen_.reserve(kRenderersRoom);
  visibleLastFrame_.reserve(kRenderersRoom);
  nowVisible_.reserve(kEffectsRoom);
  nowHidden_.reserve(kEffectsRoom);
  particleSystems_.reserve(kEffectsRoom);
  pass_.opaque.reserve(kDrawnRoom);
  pass_.transparent.reserve(kEffectsRoom);
  pass_.particles.reserve(kParticlesRoom);
  pass_.flares.reserve(kEffectsRoom);
  pass_.shadows.reserve(kEffectsRoom);
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::SimulateParticles() {
  // A long frame is simulated in several steps, so bursts stay shaped.
  const float step = std::max(QualitySettings::maximumParticleDeltaTime(), 0.001f);
  KeepCopy(particleSystems_, LiveSet<ParticleSystem>::items());
  for (float left = Time::deltaTime(); left > 0; left -= step) {
    for (ParticleSystem* system : particleSystems_) system->Simulate(std::min(left, step));
  }
}

namespace {

constexpr float kShadowDistance = 80.0f;  // metres; farther shadows are too small to matter

void AddShadows(const Camera& camera, CameraPass& pass) {
  if (QualitySettings::shadows() != ShadowQuality::Blob) return;
  // Shadows lean a little away from the sun, so they show beside what casts them.
  Vector3 away;
  if (const Light* sun = Light::sun()) {
    away = sun->transform().forward();
    away.y = 0;
  }
  for (BlobShadow* blob : LiveSet<BlobShadow>::items()) {
    if ((camera.cullingMask() & LayerBit(blob->gameObject().layer())) == 0) continue;
    const Transform& t = blob->transform();
    const Vector3 center = t.TransformPoint(blob->offset) + away * (blob->size.x * 0.3f);
    if (Vector3::Distance(center, pass.position) > kShadowDistance) continue;
    // Along the object's heading and pitch, so it follows a slope, but level across it
    // whatever a bike's lean.
    Vector3 forward = t.forward();
    if (Vector3(forward.x, 0, forward.z).sqrMagnitude() < 1e-6f) forward = Vector3::forward;
    const Vector3 right = Vector3::Cross(Vector3::up, forward).normalized();
    forward = Vector3::Cross(right, Vector3::up);
    forward = (forward + Vector3::up * t.forward().y).normalized();
    pass.shadows.push_back({center, right * (blob->size.x * 0.5f), forward * (blob->size.y * 0.5f), blob->opacity});
  }
}

bool PassesLayerDistance(const Camera& camera, int layer, float distance) {
  const float limit = camera.layerCullDistances()[static_cast<size_t>(layer)];
  return limit <= 0 || distance <= limit;
}

SceneLighting CurrentLighting() {
  SceneLighting lighting;
  lighting.settings = RenderSettings::current();
  lighting.time = Time::time();
  if (Light* sun = Light::sun()) {
    lighting.hasSun = true;
    lighting.sunDirection = sun->transform().forward();
    lighting.sunColor = sun->color * sun->intensity;
    if (QualitySettings::shadows() == ShadowQuality::Map) {
      lighting.shadowMapSize = QualitySettings::shadowMapSize();
      lighting.shadowReach = QualitySettings::shadowReach();
    }
  }
  return lighting;
}

}  // namespace

void RenderSystem::BuildPass(const Camera& camera, CameraPass& pass) {
  // The pass is kept from frame to frame: every one of its lists starts empty.
  pass.opaque.clear();
  pass.transparent.clear();
  pass.particles.clear();
  pass.flares.clear();
  pass.shadows.clear();
  const Transform& t = camera.transform();
  pass.view = camera.worldToCameraMatrix();
  pass.projection = camera.projectionMatrix();
  pass.position = t.position();
  pass.right = t.right();
  pass.up = t.up();
  pass.clearFlags = camera.clearFlags();
  pass.background = camera.backgroundColor();
  const Frustum frustum(pass.projection * pass.view);
  const Vector3 eye = pass.position;

  for (size_t i = 0; i < renderers_.size(); ++i) {
    MeshRenderer* renderer = renderers_[i];
    const int layer = renderer->gameObject().layer();
    if ((camera.cullingMask() & LayerBit(layer)) == 0) continue;
    const MeshFilter* filter = renderer->meshFilter();
    if (!filter || !filter->mesh() || filter->mesh()->vertices.empty()) continue;
    const Matrix4x4& model = renderer->transform().localToWorldMatrix();
    const Bounds box = renderer->BoundsFor(model);
    const float distance = Vector3::Distance(eye, box.center);
    if (!PassesLayerDistance(camera, layer, distance) || !frustum.Intersects(box)) continue;
    seen_[i] = 1;
    DrawItem item{filter->mesh(), model, &renderer->materials(), distance};
    const bool transparent = std::any_of(renderer->materials().begin(), renderer->materials().end(),
                                         [](const Material& m) { return m.transparent; });
    (transparent ? pass.transparent : pass.opaque).push_back(std::move(item));
  }
  std::sort(pass.opaque.begin(), pass.opaque.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(pass.transparent.begin(), pass.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  for (ParticleSystem* system : LiveSet<ParticleSystem>::items()) {
    if ((camera.cullingMask() & LayerBit(system->gameObject().layer())) == 0) continue;
    for (const Particle& p : system->particles()) {
      const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
      Color c = p.color;
      c.a *= 1.0f - life;  // fade out over the lifetime
      const float size = p.size * (1.0f + (system->sizeOverLifetimeEnd - 1.0f) * life);
      pass.particles.push_back({p.position, size, c});
    }
  }
  if (device_->DrawsPixels()) AddShadows(camera, pass);
  for (LightFlare* flare : LiveSet<LightFlare>::items()) {
    if ((camera.cullingMask() & LayerBit(flare->gameObject().layer())) == 0) continue;
    pass.flares.push_back({flare->transform().position(), flare->size, flare->color * flare->brightness});
  }
}

void RenderSystem::CallOut(MeshRenderer& renderer, bool visible) {
  // Handles, since a call-out may destroy its neighbours.
  calloutTargets_.clear();
  for (const auto& c : renderer.gameObject().components()) calloutTargets_.emplace_back(c.get());
  for (const Ref<Component>& target : calloutTargets_) {
    if (!target) continue;
    if (visible) target->OnBecameVisible();
    else target->OnBecameInvisible();
  }
}

void RenderSystem::SendVisibilityCallouts() {
  // Handles, since a call-out may destroy other renderers at once.
  nowVisible_.clear();
  nowHidden_.clear();
  static uint64_t stamps = 0;
  const uint64_t stamp = ++stamps;
  for (size_t i = 0; i < renderers_.size(); ++i) {
    MeshRenderer* r = renderers_[i];
    r->listedStamp_ = stamp;
    const bool seen = seen_[i] != 0;
    if (r->visible_ != seen) (seen ? nowVisible_ : nowHidden_).emplace_back(r);
    if (seen) r->visible_ = true;
  }
  // Renderers seen last frame that were disabled or deactivated since are gone from the list.
  for (const Ref<MeshRenderer>& was : visibleLastFrame_) {
    MeshRenderer* r = was.get();
    if (r && r->visible_ && r->listedStamp_ != stamp) nowHidden_.push_back(was);
  }
  visibleLastFrame_.clear();
  for (size_t i = 0; i < renderers_.size(); ++i) {
    if (seen_[i]) visibleLastFrame_.emplace_back(renderers_[i]);
  }
  for (const Ref<MeshRenderer>& r : nowHidden_) {
    if (!r) continue;
    r->visible_ = false;
    CallOut(*r, false);
  }
  for (const Ref<MeshRenderer>& r : nowVisible_) {
    if (r) CallOut(*r, true);
  }
}

void RenderSystem::Render() {
  SimulateParticles();
  device_->BeginFrame(Screen::width(), Screen::height());
  frameBegun_ = true;
  stats_ = {};

  KeepCopy(cameras_, LiveSet<Camera>::items());
  // By depth, in joining order among equals; an insertion sort of a handful of cameras needs
  // no buffer, where a stable sort takes one every frame.
  for (size_t i = 1; i < cameras_.size(); ++i) {
    for (size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  }
  const SceneLighting lighting = CurrentLighting();
  KeepCopy(renderers_, LiveSet<MeshRenderer>::items());
  MakeRoom(seen_, renderers_.size());
  seen_.assign(renderers_.size(), 0);
  for (const Camera* camera : cameras_) {
    CameraPass& pass = pass_;
    BuildPass(*camera, pass);
    device_->DrawCamera(pass, lighting);
    ++stats_.cameras;
    stats_.meshesDrawn += static_cast<int>(pass.opaque.size() + pass.transparent.size());
    stats_.particlesDrawn += static_cast<int>(pass.particles.size());
    stats_.flaresDrawn += static_cast<int>(pass.flares.size());
  }
  SendVisibilityCallouts();
}

void RenderSystem::RenderOverlay() {
  if (!frameBegun_) {
    device_->BeginFrame(Screen::width(), Screen::height());
    frameBegun_ = true;
  }
  Draw2DQueue& queue = Draw2DState::queue();
  Engine* engine = Engine::CurrentOrNull();
  if (engine && queue.engine == engine && queue.frame == engine->time().frameCount) device_->DrawOverlay(queue);
}

void RenderSystem::EndOfFrame() {
  if (!frameRequests_.empty()) {
    const Image image = device_->ReadPixels();
    std::vector<std::function<void(const Image&)>> requests;
    requests.swap(frameRequests_);
    for (auto& request : requests) request(image);
  }
  device_->Present();
  frameBegun_ = false;
}

}  // namespace eng
