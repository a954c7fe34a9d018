#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace eng {

class Scene;
class GameObject;
class Object;
class Transform;

// A backend that takes part in the frame: physics, renderer, audio, input, UI kit. Systems run
// in the order they were added, at the frame points below.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void ReadInput() {}                 // once per frame, before physics
  virtual void BeforePhysicsStep(float /*dt*/) {}  // each step, before component call-outs
  virtual void SimulatePhysics(float /*dt*/) {}    // each step: simulate, then call-outs
  virtual void AfterPhysicsSteps() {}         // once per frame, after the frame's steps
  virtual void Render() {}                    // cameras, UI, debug; visibility call-outs
  virtual void RenderOverlay() {}             // after every Render and the immediate-mode pass
  virtual void EndOfFrame() {}                // after end-of-frame routines: read-back
  virtual void AfterFrame() {}                // after deferred destruction
};

// The running engine: scene, clocks, routines and systems, and the frame that ties them. One
// engine is current at a time (tests make a fresh one each).
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  Scene& scene() { return *scene_; }
  TimeState& time() { return time_; }
  RoutineScheduler& routines() { return *routines_; }

  template <typename T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    return ref;
  }
  template <typename T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
    }
    return nullptr;
  }

  // One whole frame, given the real time since the previous one (seconds).
  void StepFrame(float realDeltaSeconds);
  // Headless runs: n frames of a fixed real frame time.
  void RunFrames(int count, float realDeltaSeconds);

  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);
  bool focused() const { return focused_; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Sends the quit call-out (once) and tears the scene down.
  void Shutdown();

  // timeSinceLevelLoad counts from here.
  void MarkLevelLoaded() { time_.levelLoadTime = time_.time; }

  int targetFrameRate = -1;
  bool runInBackground = false;

 private:
  void RunPhysicsSteps();

  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };

  TimeState time_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<Scene> scene_;
  std::vector<SystemEntry> systems_;
  double physicsAccumulator_ = 0;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands for the current engine's scene.
Scene& CurrentScene();
GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
void Destroy(Object* object, float delaySeconds = 0.0f);
inline void Destroy(Object& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }

}  // namespace eng
