#pragma once

#include "platform/scene/object.h"

namespace eng {

// Makes the widget on the same object touchable: pointer events go to the top-most widget
// with a hit box under the pointer, over the widget's rectangle.
class UiHitBox : public Component {
 public:
  UiHitBox() = default;
  UiHitBox(const UiHitBox&) = default;
};

}  // namespace eng
