#include "desktop/frame_counter.h"

#include <cmath>
#include <cstdio>

#include "desktop/settings_screen.h"

namespace vandrell {
namespace {

constexpr float kSmoothing = 0.1f;  // of each new frame, so the digits stay readable
constexpr float kTextScale = 2.5f;

DesktopSettings::FrameCounter Mode() {
  const SettingsScreen* settings = SettingsScreen::instance;
  return settings ? settings->settings().frameCounter : DesktopSettings::FrameCounter::Off;
}

}  // namespace

void FrameCounter::Update() {
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0) smoothedSeconds_ += (dt - smoothedSeconds_) * kSmoothing;
}

std::string FrameCounter::text() const {
  char buffer[48];
  switch (Mode()) {
    case DesktopSettings::FrameCounter::Off:
      return {};
    case DesktopSettings::FrameCounter::Fps:
      std::snprintf(buffer, sizeof buffer, "%.0f FPS", smoothedSeconds_ > 0 ? 1.0f / smoothedSeconds_ : 0.0f);
      return buffer;
    case DesktopSettings::FrameCounter::FrameTime:
      std::snprintf(buffer, sizeof buffer, "%.2f ms", smoothedSeconds_ * 1000.0f);
      return buffer;
  }
  return {};
}

Rect FrameCounterBox(Vector2 screen, const std::string& text) {
  const Vector2 size = OverlayBatch::TextSize(text, kTextScale);
  // Bottom centre: the one edge the counters, the buttons and the touch controls leave free.
  const float x = std::floor((screen.x - size.x) * 0.5f) - 6, y = screen.y - size.y - 18;
  return Rect::MinMaxRect(x, y, x + 12 + size.x, y + 12 + size.y);
}

void FrameCounter::OnDrawImmediate() {
  const std::string shown = text();
  if (shown.empty()) return;
  const Rect box = FrameCounterBox(Draw2D::screenSize(), shown);
  OverlayBatch batch;
  batch.Box(box.xMin(), box.yMin(), box.xMax(), box.yMax(), Color32(0, 0, 0, 170));
  batch.Text(box.xMin() + 6, box.yMin() + 6, kTextScale, shown, Color32(255, 238, 102, 255));
  batch.Submit();
}

}  // namespace vandrell
