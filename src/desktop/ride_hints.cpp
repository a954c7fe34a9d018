#include "desktop/ride_hints.h"

#include <algorithm>
#include <vector>

#include "desktop/binding_names.h"
#include "desktop/desktop_keys.h"
#include "input/button_map.h"
#include "input/input_device_follower.h"
#include "input/input_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

constexpr float kTextScale = 1.8f;

std::string InputsOf(const InputManager& input, std::string_view refName, ButtonMapColumn column) {
  for (const ButtonMapping& mapping : input.ButtonMap)
    if (mapping.RefName == refName) return PadLabel(ColumnOf(mapping, column));
  return {};
}

void Add(std::string& out, const std::string& inputs, std::string_view what) {
  if (inputs.empty()) return;
  if (!out.empty()) out += "    ";
  out += inputs;
  out += ' ';
  out += what;
}

float LineHeight(const std::vector<std::string>& lines) {
  float height = 0;
  for (const std::string& line : lines) height = std::max(height, OverlayBatch::TextSize(line, kTextScale).y + 4);
  return height;
}

}  // namespace

std::string RideHintText(const InputManager& input) {
  std::string text;
  RideHintText(input, text);
  return text;
}

void RideHintText(const InputManager& input, std::string& text) {
  const bool pad = input.IsControllerActive();
  const ButtonMapColumn column = pad ? input.ColumnInUse() : ButtonMapColumn::Keyboard;
  text.clear();
  Add(text, InputsOf(input, "btn_top", column), "camera");
  Add(text, InputsOf(input, "siren_toggle", column), "siren");
  Add(text, InputsOf(input, "btn_select", column), "pause");
  if (!pad) {
    Add(text, KeyLabel(DesktopKeys::kMapKey), "map");
    Add(text, KeyLabel(DesktopKeys::kControlsKey), "controls");
  }
}

std::vector<std::string> RideHintLines(const std::string& text) {
  // One hint a line, so the column stays clear of the corner map.
  std::vector<std::string> lines;
  for (size_t from = 0; from < text.size();) {
    const size_t gap = std::min(text.find("    ", from), text.size());
    lines.push_back(text.substr(from, gap - from));
    from = gap + 4;
  }
  return lines;
}

Rect RideHintsBox(Vector2 screen, const std::vector<std::string>& lines) {
  float width = 0;
  for (const std::string& line : lines) width = std::max(width, OverlayBatch::TextSize(line, kTextScale).x);
  const float top = screen.y - 16 - LineHeight(lines) * static_cast<float>(lines.size());
  return Rect::MinMaxRect(8, top - 6, 20 + width, screen.y - 8);
}

void RideHints::OnDrawImmediate() {
  ScreenManager* screens = ScreenManager::instance;
  const InputManager* input = InputManager::Instance;
  const InputDeviceFollower* follower = GetComponent<InputDeviceFollower>();
  // Drawn over the UI, so a dialog over the ride would not cover them: they step aside.
  if (!screens || !input || !screens->IsIngame() || UiModal::Front()) return;
  if (!input->IsControllerActive() && !(follower && follower->keyboardMode())) return;
  RideHintText(*input, text_);
  const Vector2 screen = Draw2D::screenSize();
  if (text_ != shownText_ || screen != shownScreen_) Build(screen);
  batch_.Submit();
}

void RideHints::Build(Vector2 screen) {
  shownText_ = text_;
  shownScreen_ = screen;
  const std::vector<std::string> lines = RideHintLines(text_);
  const Rect box = RideHintsBox(screen, lines);
  const float lineHeight = LineHeight(lines);
  batch_.Clear();
  batch_.Box(box.xMin(), box.yMin(), box.xMax(), box.yMax(), Color32(0, 0, 0, 150));
  for (size_t i = 0; i < lines.size(); ++i)
    batch_.Text(box.xMin() + 6, box.yMin() + 6 + lineHeight * static_cast<float>(i), kTextScale, lines[i],
                Color32(255, 238, 102, 255));
}

}  // namespace vandrell
