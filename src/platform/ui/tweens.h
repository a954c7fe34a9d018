#pragma once

#include <functional>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/scene/object.h"

namespace eng {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut };

// Animates one property from `from` to `to` over `duration` seconds of real time, so it also
// runs while the game is paused. It runs while the component is enabled; a Once tween
// disables itself at its end.
class UiTweener : public Component {
 public:
  UiTweener() = default;
  UiTweener(const UiTweener&) = default;

  float duration = 1;  // seconds
  float delay = 0;     // seconds before it starts moving, each time it is played
  TweenStyle style = TweenStyle::Once;
  TweenMethod method = TweenMethod::Linear;
  // Called when a Once tween reaches its end (either end, by direction).
  std::function<void()> onFinished;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Back to the start of the current direction, applied at once; does not enable.
  void ResetToBeginning();
  // Jumps to a fraction (0 = from, 1 = to) and applies it.
  void Sample(float factor);
  float tweenFactor() const { return factor_; }
  bool playingForward() const { return direction_ > 0; }

  void Update() override;

 protected:
  virtual void Apply(float t) = 0;  // t eased, 0 at from, 1 at to

 private:
  float factor_ = 0;
  float direction_ = 1;
  float delayLeft_ = 0;  // seconds
};

// A tween between two values of one type.
template <typename Value>
class UiValueTween : public UiTweener {
 public:
  Value from{}, to{};
};

// Alpha of the widget or panel on the same object.
class TweenAlpha : public UiValueTween<float> {
 protected:
  void Apply(float t) override;
};

// Colour of the widget on the same object.
class TweenColor : public UiValueTween<Color> {
 protected:
  void Apply(float t) override;
};

// Local position, UI units.
class TweenPosition : public UiValueTween<Vector3> {
 protected:
  void Apply(float t) override;
};

// Local scale.
class TweenScale : public UiValueTween<Vector3> {
 protected:
  void Apply(float t) override;
};

}  // namespace eng
