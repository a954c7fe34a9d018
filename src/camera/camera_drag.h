#pragma once
// Turns the UI kit's drags, pinches and scrolling into manual camera movement: in game over the
// full-screen touch area of the in-game screen, in the garage over its touch area.

#include <optional>

#include "platform/engine.h"

namespace vandrell {

// Two fingers dragging at once pinch: the change of their distance zooms.
struct PinchState {
  float LastPinchDistance = 0;  // pixels
  bool LastFramePinch = false;

  // The zoom step of this drag event (previous distance - distance) / 100, or none when this
  // is not a two-finger drag; the first pinch frame only records the distance.
  std::optional<float> Step(std::optional<float> distance, bool& pinching);
};

// The distance between the two touches that have started dragging (on `on`, or on anything
// when `on` is null), or none when there are not exactly two.
std::optional<float> TwoFingerDistance(const GameObject* on);

class PlayerDragHandler : public Component {
 public:
  static inline PlayerDragHandler* Instance = nullptr;

  PlayerDragHandler() = default;
  PlayerDragHandler(const PlayerDragHandler&) = default;

  PinchState pinch;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void OnDrag(Vector2 Delta) override;
  void ExtDrag(Vector2 Delta) { OnDrag(Delta); }
  void OnDragEnd() override;
  void ExtDragEnd() { OnDragEnd(); }
  void OnDoubleClick() override;
  void OnScroll(float Delta) override;
};

class DragGarageCameraHandler : public Component {
 public:
  DragGarageCameraHandler() = default;
  DragGarageCameraHandler(const DragGarageCameraHandler&) = default;

  PinchState pinch;

  void OnDrag(Vector2 Delta) override;
  void OnDragEnd() override { pinch.LastFramePinch = false; }
  void OnScroll(float Delta) override;
};

}  // namespace vandrell
