#include "platform/ui/ui_panel.h"

#include "platform/scene/transform.h"
#include "platform/ui/ui_root.h"

namespace eng {

std::optional<UiCorners> UiPanel::worldCorners() const {
  if (!clipping) {
    // An unclipped panel spans the screen, as its root does.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
      if (auto* root = t->gameObject().GetComponent<UiRoot>()) return root->worldCorners();
    }
    return std::nullopt;
  }
  Rect r = visibleRect();
  return CornersOf(transform(), r.xMin(), r.yMin(), r.xMax(), r.yMax());
}

}  // namespace eng
