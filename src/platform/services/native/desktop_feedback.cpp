#include <algorithm>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/render/overlay_batch.h"
#include "platform/services/native/desktop_parts.h"

// Toasts drawn over the game and vibration as controller rumble.
namespace eng::desktop_helper {
namespace {

constexpr float kToastTextScale = 2.0f;    // stb's font is about 7 pixels tall
constexpr float kToastBottomMargin = 60;   // pixels above the bottom edge
constexpr float kToastPadding = 12;        // pixels around the text
constexpr float kHapticSeconds = 0.03f;    // one short tap
constexpr float kHapticStrength = 0.4f;    // motor strength 0..1

// The first slot with a device in it, or -1.
int MainControllerSlot() {
  const std::vector<std::string> names = Input::GetJoystickNames();
  const auto it = std::find_if(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

void HelperOverlaySystem::EnsureInCurrentEngine() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine || engine->GetSystem<HelperOverlaySystem>()) return;
  MainThreadDispatcher::Post([engine] {
    if (Engine::CurrentOrNull() == engine && !engine->GetSystem<HelperOverlaySystem>())
      engine->AddSystem(std::make_unique<HelperOverlaySystem>());
  });
}

void HelperOverlaySystem::Render() {
  const DesktopToasts* toasts = CurrentDesktopToasts();
  if (!toasts || !toasts->visible()) return;
  const std::string& text = toasts->text();
  const Vector2 screen = Draw2D::screenSize();
  const Vector2 size = OverlayBatch::TextSize(text, kToastTextScale);
  const float left = (screen.x - size.x) / 2;
  const float top = screen.y - kToastBottomMargin - size.y;
  OverlayBatch batch;
  batch.Box(left - kToastPadding, top - kToastPadding, left + size.x + kToastPadding, top + size.y + kToastPadding,
            {30, 30, 30, 220});
  batch.Text(left, top, kToastTextScale, text, {255, 255, 255, 255});
  batch.Submit();
}

void HelperOverlaySystem::AfterFrame() {
  if (DesktopToasts* toasts = CurrentDesktopToasts()) toasts->Advance(Time::unscaledDeltaTime());
  if (DesktopNotifications* notifications = CurrentDesktopNotifications()) notifications->DeliverDue();
}

void DesktopToasts::Show(const NativeContext&, const std::string& text, int length) {
  // The length is in seconds here; the game asks for 5.
  text_ = text;
  secondsLeft_ = static_cast<float>(length);
  HelperOverlaySystem::EnsureInCurrentEngine();
}

void DesktopToasts::Advance(float seconds) { secondsLeft_ = std::max(0.0f, secondsLeft_ - seconds); }

void DesktopVibration::DoHapticFeedback(const NativeActivity&, const NativeContext&, int) {
  const int slot = MainControllerSlot();
  if (slot >= 0) Input::SetRumble(slot, kHapticStrength, kHapticStrength, kHapticSeconds);
}

void DesktopVibration::DoVibrate(const NativeContext&, int64_t durationMilliseconds, int amplitude) {
  const int slot = MainControllerSlot();
  if (slot < 0) return;
  const float strength = static_cast<float>(std::clamp(amplitude, 0, 255)) / 255.0f;
  Input::SetRumble(slot, strength, strength, static_cast<float>(durationMilliseconds) / 1000.0f);
}

void DesktopVibration::StopVibrate() {
  const int slot = MainControllerSlot();
  if (slot >= 0) Input::SetRumble(slot, 0, 0, 0);
}

}  // namespace eng::desktop_helper
