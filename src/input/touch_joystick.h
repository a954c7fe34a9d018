#pragma once
// The on-screen thumb stick: a knob dragged inside a circle that writes "Horizontal" and
// "Vertical".

#include "platform/engine.h"

namespace vandrell {

class TouchJoystick : public Component {
 public:
  static inline TouchJoystick* Instance = nullptr;

  Ref<GameObject> JoystickObject;  // the knob
  Ref<UiSprite> JoystickSprite;    // found on the knob at creation
  Vector2 CurPos;                  // accumulated drag, UI units; not clamped
  Vector2 _PercentMovement;        // knob offset as a fraction of MoveDistance
  float LerpSpeed = 10;            // reserved
  float MoveDistance = 50;         // knob travel radius, UI units
  bool isEnabled = true;
  bool _isStalled = false;  // the knob may not go below its centre

  Vector3 PercentMovement() const { return {_PercentMovement.x, _PercentMovement.y, 0}; }
  void SetPercentMovement(const Vector3& percent) { SetPosition({percent.x, percent.y}, true); }
  bool isStalled() const { return _isStalled; }

  void Awake() override;
  void OnDestroy() override;
  // From the UI kit in screen pixels.
  void OnDrag(Vector2 pixels) override;
  void OnDragEnd() override;

  // Movement in UI units.
  void Drag(Vector2 Movement);
  void ResetPosition();
  void SetPosition(Vector2 Position, bool isPercentage);
  void ToggleJoystickControl(bool active);
};

}  // namespace vandrell
