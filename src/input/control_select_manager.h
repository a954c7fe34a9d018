#pragma once
// The two-step control choice: steering buttons or tilt, then which hand steers.

#include <vector>

#include "platform/engine.h"

namespace vandrell {

class ControlSelectManager : public Component {
 public:
  // The first instance created wins.
  static inline ControlSelectManager* instance = nullptr;

  Ref<GameObject> controlMethodStepContainer;
  Ref<GameObject> handedModeStepContainer;
  std::vector<Ref<GameObject>> steeringControlButtons;  // the steering pictures of step 2

  void Awake() override;
  void OnDestroy() override;

  void ShowControlSelection();
  void AskControlType();
  void SelectButtonControls();
  void SelectTiltControls();
  void AskHandedModeForActiveControlType();
  void SelectLeftHandedControls();
  void SelectRightHandedControls();
  void HideControlSelection();
};

}  // namespace vandrell
