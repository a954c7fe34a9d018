#include "ride_probe.h"

#include "counting_allocator.h"
#include "platform/engine.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "traffic/ai_car_handler.h"
#include "traffic/traffic_lane_manager.h"
#include "traffic/unfreeze_on_collision.h"
#include "traffic/vehicle_ref_data.h"

namespace vandrell::bench {

void RideProbe::Enter(const eng::EngineSystem& system, Phase phase) {
  Part part = Part::OtherSystems;
  if (dynamic_cast<const PhysicsWorld*>(&system)) part = Part::Physics;
  else if (dynamic_cast<const RenderSystem*>(&system)) part = phase == Phase::EndOfFrame ? Part::Present : Part::Culling;
  else if (dynamic_cast<const UiSystem*>(&system)) part = Part::Ui;
  else if (dynamic_cast<const InputSystem*>(&system)) part = Part::Input;
  Push(part);
}

void RideProbe::Enter(const eng::Component& component) {
  Part part = Part::GameLogic;
  if (dynamic_cast<const TrafficLaneManager*>(&component) || dynamic_cast<const AICarHandler*>(&component) ||
      dynamic_cast<const UnfreezeOnCollision*>(&component) || dynamic_cast<const VehicleRefData*>(&component)) {
    part = Part::Traffic;
  } else if (dynamic_cast<const UiRect*>(&component)) {
    part = Part::Ui;
  }
  Push(part);
}

void RideProbe::Push(Part part) {
  const Clock::time_point now = Clock::now();
  const uint64_t allocations = MainThreadAllocations();
  const uint64_t mallocs = MainThreadMallocs();
  // The enclosing call pauses while the nested one runs.
  if (!stack_.empty()) Charge(stack_.back(), now, allocations, mallocs);
  stack_.push_back({part, now, allocations, mallocs});
}

void RideProbe::Leave() {
  const Clock::time_point now = Clock::now();
  const uint64_t allocations = MainThreadAllocations();
  const uint64_t mallocs = MainThreadMallocs();
  Charge(stack_.back(), now, allocations, mallocs);
  stack_.pop_back();
  if (!stack_.empty()) {
    stack_.back().start = now;
    stack_.back().allocations = allocations;
    stack_.back().mallocs = mallocs;
  }
}

void RideProbe::Charge(const Open& open, Clock::time_point now, uint64_t allocations, uint64_t mallocs) {
  Totals& t = totals_[static_cast<size_t>(open.part)];
  t.seconds += std::chrono::duration<double>(now - open.start).count();
  t.allocations += allocations - open.allocations;
  t.mallocs += mallocs - open.mallocs;
}

}  // namespace vandrell::bench
