#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/core/frame_probe.h"

namespace vandrell::bench {

// Where a frame's time and allocations go, by part of the game.
// Culling is the renderer's frame preparation and, with a real device, its submission; present
// is the swap at the end of the frame (where a GL driver may wait for the drawing).
enum class Part { Physics, Culling, Present, Ui, Traffic, Input, OtherSystems, GameLogic, Count };
inline constexpr const char* kPartNames[] = {"physics", "culling", "present", "ui", "traffic", "input", "systems", "logic"};

// Sums the time and the allocations spent inside each system call and component call-out,
// exclusive of nested calls, by part.
class RideProbe final : public eng::FrameProbe {
 public:
  void Enter(const eng::EngineSystem& system, Phase phase) override;
  void Enter(const eng::Component& component) override;
  void Leave() override;

  struct Totals {
    double seconds = 0;
    uint64_t allocations = 0;
    uint64_t mallocs = 0;
  };
  const Totals& operator[](Part part) const { return totals_[static_cast<size_t>(part)]; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Open {
    Part part;
    Clock::time_point start;
    uint64_t allocations;
    uint64_t mallocs;
  };
  void Push(Part part);
  void Charge(const Open& open, Clock::time_point now, uint64_t allocations, uint64_t mallocs);

  std::vector<Open> stack_;
  std::array<Totals, static_cast<size_t>(Part::Count)> totals_{};
};

}  // namespace vandrell::bench
