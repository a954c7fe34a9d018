#include "platform/ui/ui_root.h"

#include <algorithm>

#include "platform/scene/transform.h"
#include "platform/ui/ui_system.h"

namespace eng {
namespace {

Vector2 CurrentScreen() {
  UiSystem* system = UiSystem::Current();
  return system ? system->screenSize() : Vector2{UiRoot::kDesignWidth, UiRoot::kDesignHeight};
}

}  // namespace

float UiRoot::PixelsPerUnit(Vector2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return 1;
  return std::min(screen.x / kDesignWidth, screen.y / kDesignHeight);
}

float UiRoot::pixelsPerUnit() const { return PixelsPerUnit(CurrentScreen()); }

Vector2 UiRoot::size() const { return CurrentScreen() / pixelsPerUnit(); }

Vector2 UiRoot::ToPixels(Vector2 ui) const {
  Vector2 s = size();
  float k = pixelsPerUnit();
  return {(ui.x + s.x / 2) * k, (s.y / 2 - ui.y) * k};
}

Vector2 UiRoot::FromPixels(Vector2 pixels) const {
  Vector2 s = size();
  float k = pixelsPerUnit();
  return {pixels.x / k - s.x / 2, s.y / 2 - pixels.y / k};
}

std::optional<UiCorners> UiRoot::worldCorners() const {
  Vector2 s = size();
  return CornersOf(transform(), -s.x / 2, -s.y / 2, s.x / 2, s.y / 2);
}

void UiRoot::OnEnable() {
  if (UiSystem* system = UiSystem::Current()) system->AddRoot(*this);
}

void UiRoot::OnDisable() {
  if (UiSystem* system = UiSystem::Current()) system->RemoveRoot(*this);
}

const std::vector<UiTouch>& UiCamera::activeTouches() {
  static const std::vector<UiTouch> kNone;
  UiSystem* system = UiSystem::Current();
  return system ? system->touches() : kNone;
}

}  // namespace eng
