#include "platform/ui/tweens.h"

#include <cmath>
#include <numbers>

#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_widget.h"

namespace eng {
namespace {

float Ease(TweenMethod method, float t) {
  const float pi = std::numbers::pi_v<float>;
  switch (method) {
    case TweenMethod::Linear: return t;
    case TweenMethod::EaseIn: return 1 - std::cos(t * pi / 2);
    case TweenMethod::EaseOut: return std::sin(t * pi / 2);
    case TweenMethod::EaseInOut: return (1 - std::cos(t * pi)) / 2;
  }
  return t;
}

}  // namespace

void UiTweener::Play(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  delayLeft_ = delay;
  SetEnabled(true);
}

void UiTweener::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0.0f : 1.0f;
  delayLeft_ = delay;
  Apply(Ease(method, factor_));
}

void UiTweener::Sample(float factor) {
  factor_ = Mathf::Clamp01(factor);
  Apply(Ease(method, factor_));
}

void UiTweener::Update() {
  float dt = Time::unscaledDeltaTime();
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    dt = -delayLeft_;
  }
  float step = duration > 0 ? dt / duration : 1.0f;
  factor_ += direction_ * step;
  bool finished = false;
  switch (style) {
    case TweenStyle::Once:
      if ((direction_ > 0 && factor_ >= 1) || (direction_ < 0 && factor_ <= 0)) {
        factor_ = Mathf::Clamp01(factor_);
        finished = true;
      }
      break;
    case TweenStyle::Loop:
      factor_ -= std::floor(factor_);
      break;
    case TweenStyle::PingPong:
      if (factor_ > 1) {
        factor_ = 2 - factor_;
        direction_ = -direction_;
      } else if (factor_ < 0) {
        factor_ = -factor_;
        direction_ = -direction_;
      }
      factor_ = Mathf::Clamp01(factor_);
      break;
  }
  Apply(Ease(method, factor_));
  if (finished) {
    SetEnabled(false);
    if (onFinished) onFinished();
  }
}

void TweenAlpha::Apply(float t) {
  float a = Mathf::LerpUnclamped(from, to, t);
  if (auto* widget = GetComponent<UiWidget>()) widget->SetAlpha(a);
  else if (auto* panel = GetComponent<UiPanel>()) panel->SetAlpha(a);
}

void TweenColor::Apply(float t) {
  if (auto* widget = GetComponent<UiWidget>()) widget->SetColor(Color::LerpUnclamped(from, to, t));
}

void TweenPosition::Apply(float t) {
  transform().SetLocalPosition(Vector3::LerpUnclamped(from, to, t));
}

void TweenScale::Apply(float t) { transform().SetLocalScale(Vector3::LerpUnclamped(from, to, t)); }

}  // namespace eng
