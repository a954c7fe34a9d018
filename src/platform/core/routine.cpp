#include "platform/core/routine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/engine_runtime.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Error("A routine ended with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& [id, entry] : entries_) entry.handle.destroy();
}

RoutineScheduler* RoutineScheduler::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->routines() : nullptr;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

RoutineScheduler::Entry& RoutineScheduler::EntryOf(Routine::Handle h) {
  Entry* e = Find(h.promise().id);
  assert(e && "awaiting outside a started routine");
  return *e;
}

uint64_t RoutineScheduler::Register(HandleId owner, Routine::Handle handle, uint64_t parent) {
  uint64_t id = nextId_++;
  Entry& e = entries_[id];
  e.id = id;
  e.owner = owner;
  e.handle = handle;
  e.parent = parent;
  handle.promise().id = id;
  return id;
}

RoutineHandle RoutineScheduler::Start(HandleId owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  uint64_t id = Register(owner, handle, 0);
  Resume(id);
  return {id};
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  return std::find(runningStack_.begin(), runningStack_.end(), id) != runningStack_.end();
}

bool RoutineScheduler::Step(uint64_t id) {
  Entry* e = Find(id);
  if (!e) return false;
  e->wait = Wait::None;
  runningStack_.push_back(id);
  e->handle.resume();
  runningStack_.pop_back();
  e = Find(id);  // node-based map: the entry stays put unless erased
  if (!e) return false;
  if (e->stopRequested || e->handle.done()) {
    e->parent = 0;  // a finished child hands control back by the caller, not by Destroy
    Destroy(id);
    return false;
  }
  return true;
}

void RoutineScheduler::Resume(uint64_t id) {
  Entry* e = Find(id);
  if (!e) return;
  uint64_t parent = e->parent;
  bool stopped = e->stopRequested;
  if (Step(id) || stopped) return;
  // A child that ended lets its parent go on at once.
  Entry* p = parent ? Find(parent) : nullptr;
  if (p && p->wait == Wait::Child && p->child == id) {
    p->child = 0;
    Resume(parent);
  }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineScheduler* s = RoutineScheduler::Current();
  auto& parentEntry = s->EntryOf(parent);
  uint64_t parentId = parentEntry.id;
  uint64_t childId = s->Register(parentEntry.owner, child, parentId);
  parentEntry.wait = RoutineScheduler::Wait::Child;
  parentEntry.child = childId;
  bool childLives = s->Step(childId);
  auto* p = s->Find(parentId);
  if (!childLives && p && !p->stopRequested) {
    p->wait = RoutineScheduler::Wait::None;
    p->child = 0;
    return false;
  }
  return true;
}

void RoutineScheduler::Stop(RoutineHandle handle) { Destroy(handle.id); }

void RoutineScheduler::StopOwner(HandleId owner) {
  std::vector<uint64_t> ids;
  for (auto& [id, entry] : entries_) {
    if (entry.owner == owner) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids) Destroy(id);
}

void RoutineScheduler::Destroy(uint64_t id) {
  Entry* e = Find(id);
  if (!e) return;
  if (IsRunning(id)) {
    // Its frame is on the stack: it is destroyed when it next suspends.
    e->stopRequested = true;
    return;
  }
  if (e->child) Destroy(e->child);
  uint64_t parent = e->parent;
  Routine::Handle handle = e->handle;
  entries_.erase(id);
  handle.destroy();
  // A parent left waiting on a stopped child goes on at the next frame.
  if (Entry* p = parent ? Find(parent) : nullptr; p && p->wait == Wait::Child && p->child == id) {
    p->child = 0;
    p->wait = Wait::Frame;
    p->frame = time_.frameCount;
    frameWaiters_.push_back(parent);
  }
}

void RoutineScheduler::Suspend(Routine::Handle h, Wait wait, double until,
                               std::function<bool()> condition) {
  Entry& e = EntryOf(h);
  e.wait = wait;
  e.until = until;
  e.frame = time_.frameCount;
  e.condition = std::move(condition);
  switch (wait) {
    case Wait::EndOfFrame: endOfFrameWaiters_.push_back(e.id); break;
    case Wait::PhysicsStep: physicsWaiters_.push_back(e.id); break;
    default: frameWaiters_.push_back(e.id); break;
  }
}

bool RoutineScheduler::Ready(const Entry& e) const {
  bool laterFrame = time_.frameCount > e.frame;
  switch (e.wait) {
    case Wait::Frame: return laterFrame;
    case Wait::Seconds: return laterFrame && time_.time >= e.until;
    case Wait::RealSeconds: return laterFrame && time_.realtimeSinceStartup >= e.until;
    case Wait::Until: return laterFrame && e.condition();
    case Wait::While: return laterFrame && !e.condition();
    case Wait::EndOfFrame:
    case Wait::PhysicsStep: return true;
    default: return false;
  }
}

// Resumes the routines of one wait list as it stood when the pass began; waits begun during
// the pass are kept for the next one, after those still waiting.
void RoutineScheduler::RunList(std::vector<uint64_t>& list) {
  std::vector<uint64_t> batch;
  batch.swap(list);
  std::vector<uint64_t> keep;
  for (uint64_t id : batch) {
    Entry* e = Find(id);
    if (!e || e->wait == Wait::None || e->wait == Wait::Child) continue;
    bool ready = false;
    try {
      ready = Ready(*e);
    } catch (const std::exception& ex) {
      Log::Exception(ex);
    }
    if (ready) {
      Resume(id);
    } else {
      keep.push_back(id);
    }
  }
  keep.insert(keep.end(), list.begin(), list.end());
  list.swap(keep);
}

void RoutineScheduler::RunFrameWaits() { RunList(frameWaiters_); }
void RoutineScheduler::RunEndOfFrame() { RunList(endOfFrameWaiters_); }
void RoutineScheduler::RunPhysicsStep() { RunList(physicsWaiters_); }

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->Suspend(h, RoutineScheduler::Wait::Frame);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->Suspend(h, RoutineScheduler::Wait::EndOfFrame);
}
void NextPhysicsStep::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->Suspend(h, RoutineScheduler::Wait::PhysicsStep);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto* s = RoutineScheduler::Current();
  s->Suspend(h, RoutineScheduler::Wait::Seconds, s->time_.time + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  auto* s = RoutineScheduler::Current();
  s->Suspend(h, RoutineScheduler::Wait::RealSeconds, s->time_.realtimeSinceStartup + seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->Suspend(h, RoutineScheduler::Wait::Until, 0, condition);
}
void WaitWhile::await_suspend(Routine::Handle h) const {
  RoutineScheduler::Current()->Suspend(h, RoutineScheduler::Wait::While, 0, condition);
}

}  // namespace eng
