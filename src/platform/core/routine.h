#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/handle.h"

namespace eng {

struct TimeState;

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// The return type of a routine: work that spans frames, written as a C++20 coroutine.
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartRoutine(Blink());
// A routine body starts running at once when started and stops at its first co_await.
// `co_await Other()` runs another routine to its end as part of this one.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    uint64_t id = 0;  // scheduler id once started
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a child: this one resumes when the child has ended.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    // Runs the child's first slice at once; false (go on) when it already ended.
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  // Hands the coroutine to the scheduler, which then owns its frame.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Resumes at the routine point of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the next physics step, before the simulation runs.
struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits scaled seconds: stops while the game is paused at time scale 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits real seconds, also while paused.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checks the condition once per frame at the routine point, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Runs the routines of the engine. Main thread only.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine owned by the object with this id (none: owned by nobody).
  RoutineHandle Start(HandleId owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopOwner(HandleId owner);
  bool IsRunning(RoutineHandle handle) const { return entries_.contains(handle.id); }
  size_t count() const { return entries_.size(); }

  // Frame points.
  void RunFrameWaits();
  void RunEndOfFrame();
  void RunPhysicsStep();

  static RoutineScheduler* Current();

 private:
  friend struct NextFrame;
  friend struct EndOfFrame;
  friend struct NextPhysicsStep;
  friend struct WaitForSeconds;
  friend struct WaitForSecondsRealtime;
  friend struct WaitUntil;
  friend struct WaitWhile;
  friend struct Routine::ChildAwaiter;

  enum class Wait { None, Frame, Seconds, RealSeconds, Until, While, EndOfFrame, PhysicsStep, Child };
  struct Entry {
    uint64_t id = 0;
    HandleId owner;
    Routine::Handle handle;
    Wait wait = Wait::None;
    double until = 0;
    int64_t frame = 0;  // frame the wait began in
    std::function<bool()> condition;
    uint64_t parent = 0;
    uint64_t child = 0;
    bool stopRequested = false;
  };

  Entry* Find(uint64_t id);
  Entry& EntryOf(Routine::Handle h);
  void Suspend(Routine::Handle h, Wait wait, double until = 0, std::function<bool()> condition = {});
  uint64_t Register(HandleId owner, Routine::Handle handle, uint64_t parent);
  void Resume(uint64_t id);
  void Destroy(uint64_t id);
  bool Ready(const Entry& e) const;
  void RunList(std::vector<uint64_t>& list);
  bool IsRunning(uint64_t id) const;
  // Resumes one routine; returns false when it is gone afterwards (ended or stopped).
  bool Step(uint64_t id);

  const TimeState& time_;
  std::unordered_map<uint64_t, Entry> entries_;
  std::vector<uint64_t> frameWaiters_, endOfFrameWaiters_, physicsWaiters_;
  uint64_t nextId_ = 1;
  std::vector<uint64_t> runningStack_;
};

}  // namespace eng
