#include <stb/stb_easy_font.h>

#include <algorithm>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/services/native/desktop_parts.h"

// Toasts drawn over the game and vibration as controller rumble.
namespace eng::desktop_helper {
namespace {

constexpr float kToastTextScale = 2.0f;    // stb's font is about 7 pixels tall
constexpr float kToastBottomMargin = 60;   // pixels above the bottom edge
constexpr float kToastPadding = 12;        // pixels around the text
constexpr float kHapticSeconds = 0.03f;    // one short tap
constexpr float kHapticStrength = 0.4f;    // motor strength 0..1

struct Quad {
  float x0, y0, x1, y1;
  Color32 color;
};

void Submit(const std::vector<Quad>& quads) {
  std::vector<Vertex2D> vertices;
  std::vector<uint16_t> indices;
  for (const Quad& q : quads) {
    const auto base = static_cast<uint16_t>(vertices.size());
    for (const Vector2 corner : {Vector2{q.x0, q.y0}, Vector2{q.x1, q.y0}, Vector2{q.x1, q.y1}, Vector2{q.x0, q.y1}})
      vertices.push_back({corner, {0, 0}, q.color});
    for (const int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
    if (vertices.size() > 65000) break;
  }
  Draw2D::SetClipRect(nullptr);
  Draw2D::Triangles(0, vertices.data(), vertices.size(), indices.data(), indices.size());
}

// The glyph quads of one line of text, scaled, with the top-left corner at (x, y).
std::vector<Quad> TextQuads(const std::string& text, float x, float y, Color32 color) {
  struct FontVertex {
    float x, y, z;
    unsigned char rgba[4];
  };
  std::vector<FontVertex> buffer(text.size() * 70 + 70);
  std::string copy = text;
  const int quadCount = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                            static_cast<int>(buffer.size() * sizeof(FontVertex)));
  std::vector<Quad> quads;
  for (int q = 0; q < quadCount; ++q) {
    const FontVertex& topLeft = buffer[static_cast<size_t>(q) * 4];
    const FontVertex& bottomRight = buffer[static_cast<size_t>(q) * 4 + 2];
    quads.push_back({x + topLeft.x * kToastTextScale, y + topLeft.y * kToastTextScale,
                     x + bottomRight.x * kToastTextScale, y + bottomRight.y * kToastTextScale, color});
  }
  return quads;
}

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

void HelperOverlaySystem::RenderOverlay() {
  const DesktopToasts* toasts = CurrentDesktopToasts();
  if (!toasts || !toasts->visible()) return;
  std::string text = toasts->text();
  const Vector2 screen = Draw2D::screenSize();
  const float width = static_cast<float>(stb_easy_font_width(text.data())) * kToastTextScale;
  const float height = static_cast<float>(stb_easy_font_height(text.data())) * kToastTextScale;
  const float left = (screen.x - width) / 2;
  const float top = screen.y - kToastBottomMargin - height;
  std::vector<Quad> quads = {{left - kToastPadding, top - kToastPadding, left + width + kToastPadding,
                              top + height + kToastPadding, {30, 30, 30, 220}}};
  const std::vector<Quad> glyphs = TextQuads(text, left, top, {255, 255, 255, 255});
  quads.insert(quads.end(), glyphs.begin(), glyphs.end());
  Submit(quads);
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
