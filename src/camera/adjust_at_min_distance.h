#pragma once
// Keeps one side of a widget clear of another widget: when the side reaches the other widget
// (plus a margin), the side is anchored to that widget's facing edge.

#include <cstdint>

#include "platform/engine.h"

namespace vandrell {

class AdjustAtMinDistance : public Component {
 public:
  enum class Sides : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class RunOn : int32_t { Awake = 0, FirstFrame = 1, Enable = 2, EveryFrame = 3 };

  AdjustAtMinDistance() = default;
  AdjustAtMinDistance(const AdjustAtMinDistance&) = default;

  Ref<UiWidget> TargetWidget;
  float MarginDistance = 0;  // UI units
  Sides SelfSideToAdjust = Sides::Left;
  RunOn SelectedRunOn = RunOn::Awake;

  // Stored at creation.
  Ref<UiWidget> SelfWidget;
  Ref<Transform> InitialAnchorTransform;
  float InitialAnchorRelative = 0;
  float InitialAnchorAbsolute = 0;  // UI units
  float InitialWidth = 0, InitialHeight = 0;  // UI units

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Check();

 private:
  UiAnchor* SelectedAnchor() const;
};

}  // namespace vandrell
