#pragma once

#include <vector>

#include "platform/scene/object.h"

namespace eng {

// Marks a dialog (a popup, a wait overlay). While its object is active, pointer presses reach
// only the dialog and what is drawn above it; a press anywhere else lands on the dialog itself
// and does nothing. Keys and pads ask Front() which dialog they belong to.
class UiModal : public Component {
 public:
  UiModal() = default;
  UiModal(const UiModal&) = default;

  // What Back (Escape, the pad's Back) presses: the first of these that is showing. A dialog
  // with none showing has no way out and ignores Back.
  std::vector<Ref<GameObject>> backButtons;

  // Presses the dialog's way out like a tap; false when it has none showing.
  bool PressBack();
  // The top-most open dialog, or null when none is open.
  static UiModal* Front();
  // True when the object is the dialog's or lies inside it.
  bool Holds(const GameObject& object) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
