#include "platform/core/engine_runtime.h"

#include "platform/core/lockstep.h"

#include <cassert>
#include <cmath>

#include "platform/core/dispatcher.h"
#include "platform/core/frame_probe.h"
#include "platform/core/log.h"
#include "platform/io/prefs.h"
#include "platform/scene/scene.h"

namespace eng {
namespace {

Engine* current = nullptr;

}  // namespace

Engine::Engine()
    : routines_(std::make_unique<RoutineScheduler>(time_)), previous_(current) {
  current = this;
  scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
  Shutdown();
  // Systems may hold resources the scene's components released above; drop them last.
  while (!systems_.empty()) systems_.pop_back();
  routines_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  assert(current && "no engine is running");
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

void Engine::StepFrame(float realDeltaSeconds) {
  realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
  time_.frameCount++;
  time_.unscaledDeltaTime = realDeltaSeconds;
  time_.unscaledTime += realDeltaSeconds;
  time_.realtimeSinceStartup += realDeltaSeconds;
  float capped = std::min(realDeltaSeconds, time_.maximumDeltaTime);
  time_.droppedTime += realDeltaSeconds - capped;
  float scaled = capped * time_.timeScale;

  Lockstep::RunPumps();
  MainThreadDispatcher::Drain();
  for (auto& s : systems_) Probed([&] { s.system->ReadInput(); }, *s.system, FrameProbe::Phase::ReadInput);

  physicsAccumulator_ += scaled;
  RunPhysicsSteps();
  for (auto& s : systems_) Probed([&] { s.system->AfterPhysicsSteps(); }, *s.system, FrameProbe::Phase::AfterPhysicsSteps);

  time_.deltaTime = scaled;
  time_.time += scaled;
  scene_->RunStarts();
  scene_->RunUpdates();
  routines_->RunFrameWaits();
  scene_->RunLateUpdates();

  for (auto& s : systems_) Probed([&] { s.system->Render(); }, *s.system, FrameProbe::Phase::Render);
  scene_->RunDrawImmediate();
  for (auto& s : systems_) Probed([&] { s.system->RenderOverlay(); }, *s.system, FrameProbe::Phase::RenderOverlay);

  routines_->RunEndOfFrame();
  for (auto& s : systems_) Probed([&] { s.system->EndOfFrame(); }, *s.system, FrameProbe::Phase::EndOfFrame);

  scene_->FlushDestroyed(static_cast<float>(time_.time));
  PlayerPrefs::EndOfFrame();
  for (auto& s : systems_) Probed([&] { s.system->AfterFrame(); }, *s.system, FrameProbe::Phase::AfterFrame);
}

void Engine::RunPhysicsSteps() {
  float step = time_.fixedDeltaTime;
  if (step <= 0.0f) return;
  // The accumulator is in double so long sessions do not drift a step early or late.
  while (physicsAccumulator_ + 1e-7 >= step) {
    physicsAccumulator_ -= step;
    time_.inFixedTimeStep = true;
    time_.deltaTime = step;
    for (auto& s : systems_) Probed([&] { s.system->BeforePhysicsStep(step); }, *s.system, FrameProbe::Phase::BeforePhysicsStep);
    scene_->RunFixedUpdates();
    routines_->RunPhysicsStep();
    for (auto& s : systems_) Probed([&] { s.system->SimulatePhysics(step); }, *s.system, FrameProbe::Phase::SimulatePhysics);
    time_.fixedTime += step;
    time_.physicsStepCount++;
    time_.inFixedTimeStep = false;
  }
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
  time_.physicsStepFraction = static_cast<float>(std::min(1.0, physicsAccumulator_ / step));
}

void Engine::RunFrames(int count, float realDeltaSeconds) {
  for (int i = 0; i < count && !quitRequested_; ++i) StepFrame(realDeltaSeconds);
}

void Engine::SetApplicationFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  scene_->BroadcastApplicationFocus(focused);
}

void Engine::SetApplicationPause(bool paused) { scene_->BroadcastApplicationPause(paused); }

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_->BroadcastApplicationQuit();
  scene_->Clear();
  // Work still queued for the main thread (some of it posted by the quit call-outs above) points
  // at objects that are gone now: drop it here, while the systems its captures may touch stand,
  // rather than at exit or in the next engine's first frame.
  MainThreadDispatcher::Clear();
}

Scene& CurrentScene() { return Engine::Current().scene(); }

GameObject& CreateGameObject(std::string name, Transform* parent) {
  return CurrentScene().CreateObject(std::move(name), parent);
}

void Destroy(Object* object, float delaySeconds) { CurrentScene().Destroy(object, delaySeconds); }

}  // namespace eng
