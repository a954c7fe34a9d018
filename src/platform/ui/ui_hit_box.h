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

// Keeps the object's widgets and everything below them where the layout puts them when a right
// to left language mirrors the screen: the ride's controls and gauges stay under the hands
// that learnt them.
class UiKeepLeftToRight : public Component {
 public:
  UiKeepLeftToRight() = default;
  UiKeepLeftToRight(const UiKeepLeftToRight&) = default;
};

}  // namespace eng
