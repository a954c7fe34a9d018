#include "platform/io/files.h"
#include "platform/scene/transform.h"
#include "platform/ui/tweens.h"
#include "platform/ui/ui_custom_draw.h"
#include "platform/ui/ui_hit_box.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_modal.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_texture.h"

namespace eng {
namespace {

const std::vector<std::string_view> kPivots = {"TopLeft", "Top",        "TopRight",
                                               "Left",    "Center",     "Right",
                                               "BottomLeft", "Bottom", "BottomRight"};

void ReadAnchor(UiAnchor& anchor, const LayoutFields& side) {
  GameObject* target = side.Object("target");
  anchor.Set(target ? &target->transform() : nullptr, side.Float("relative", anchor.relative),
             side.Float("absolute", anchor.absolute));
}

void ReadWidget(UiWidget& w, const LayoutFields& f) {
  Vector2 size = f.Vec2("size", {w.width(), w.height()});
  w.SetDimensions(size.x, size.y);
  w.SetPivot(static_cast<Pivot>(f.Choice("pivot", kPivots, static_cast<int>(w.pivot()))));
  w.SetDepth(f.Int("depth", w.depth()));
  w.SetColor(f.Colour("color", w.color()));
  w.SetAlpha(f.Float("alpha", w.alpha()));
  w.anchorUpdate = static_cast<AnchorUpdate>(
      f.Choice("anchorUpdate", {"OnUpdate", "OnEnable", "OnStart"}, static_cast<int>(w.anchorUpdate)));
  if (f.Has("anchors")) {
    LayoutFields anchors = f.Nested("anchors");
    if (anchors.Has("all")) {
      // One target for all four sides at its edges, each side with its own offsets.
      GameObject* target = anchors.Object("all");
      w.SetAnchor(target ? &target->transform() : nullptr, 0, 0, 1, 1);
    }
    auto side = [&](const char* name, UiAnchor& anchor) {
      if (anchors.Has(name)) ReadAnchor(anchor, anchors.Nested(name));
    };
    side("left", w.leftAnchor);
    side("bottom", w.bottomAnchor);
    side("right", w.rightAnchor);
    side("top", w.topAnchor);
    std::vector<std::string> unused = anchors.UnusedKeys();
    if (!unused.empty()) anchors.Fail("unknown anchor side \"" + unused.front() + "\"");
  }
}

template <typename T>
void RegisterWidget(const std::string& type, std::function<void(T&, const LayoutFields&)> extra) {
  UiComponentRegistry::Register<T>(type, [extra](T& w, const LayoutFields& f) {
    ReadWidget(w, f);
    if (extra) extra(w, f);
  });
}

void ReadTween(UiTweener& t, const LayoutFields& f) {
  t.duration = f.Float("duration", t.duration);
  t.delay = f.Float("delay", t.delay);
  t.style = static_cast<TweenStyle>(
      f.Choice("style", {"Once", "Loop", "PingPong"}, static_cast<int>(t.style)));
  t.method = static_cast<TweenMethod>(f.Choice(
      "method", {"Linear", "EaseIn", "EaseOut", "EaseInOut"}, static_cast<int>(t.method)));
}

// Tweens read their common settings and their two values with the reader of the value type.
template <typename T, typename Value>
void RegisterTween(const std::string& type, Value (LayoutFields::*read)(std::string_view, Value) const) {
  UiComponentRegistry::Register<T>(type, [read](T& t, const LayoutFields& f) {
    ReadTween(t, f);
    t.from = (f.*read)("from", t.from);
    t.to = (f.*read)("to", t.to);
  });
}

}  // namespace

void RegisterUiKitComponents() {
  if (UiComponentRegistry::Has("UiWidget")) return;
  UiComponentRegistry::Register<UiRoot>("UiRoot", nullptr);
  UiComponentRegistry::Register<UiHitBox>("UiHitBox", nullptr);
  UiComponentRegistry::Register<UiKeepLeftToRight>("UiKeepLeftToRight", nullptr);
  UiComponentRegistry::Register<UiDragScrollView>("UiDragScrollView", nullptr);
  UiComponentRegistry::Register<UiModal>("UiModal", [](UiModal& m, const LayoutFields& f) {
    for (GameObject* button : f.Objects("back")) m.backButtons.emplace_back(button);
  });
  UiComponentRegistry::Register<UiCamera>("UiCamera", [](UiCamera& c, const LayoutFields& f) {
    c.settings.mouseDragThreshold = f.Float("mouseDragThreshold", c.settings.mouseDragThreshold);
    c.settings.touchDragThreshold = f.Float("touchDragThreshold", c.settings.touchDragThreshold);
    c.settings.doubleClickInterval = f.Float("doubleClickInterval", c.settings.doubleClickInterval);
  });
  UiComponentRegistry::Register<UiPanel>("UiPanel", [](UiPanel& p, const LayoutFields& f) {
    p.SetAlpha(f.Float("alpha", p.alpha()));
    p.SetDepth(f.Int("depth", p.depth()));
    p.clipping = f.Bool("clipping", p.clipping);
    if (f.Has("clipRect")) {
      LayoutFields r = f.Nested("clipRect");
      Vector2 center = r.Vec2("center", p.clipRect.center());
      Vector2 size = r.Vec2("size", p.clipRect.size());
      p.clipRect = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    }
    p.clipOffset = f.Vec2("clipOffset", p.clipOffset);
  });
  RegisterWidget<UiWidget>("UiWidget", nullptr);
  RegisterWidget<UiCustomDraw>("UiCustomDraw", nullptr);
  RegisterWidget<UiSprite>("UiSprite", [](UiSprite& s, const LayoutFields& f) {
    s.SetSpriteName(f.String("sprite", s.spriteName()));
    s.type = f.Bool("sliced", s.type == SpriteType::Sliced) ? SpriteType::Sliced : SpriteType::Simple;
  });
  RegisterWidget<UiLabel>("UiLabel", [](UiLabel& l, const LayoutFields& f) {
    l.SetText(f.String("text", l.text()));
    l.SetFontSize(f.Float("fontSize", l.fontSize(), 1, UiLabel::kMaxFontSize));
    l.SetLineSpacing(f.Float("lineSpacing", l.lineSpacing(), 0, 10));
    l.SetAlignment(static_cast<TextAlignment>(
        f.Choice("alignment", {"Left", "Center", "Right"}, static_cast<int>(l.alignment()))));
    l.SetOverflow(static_cast<TextOverflow>(
        f.Choice("overflow", {"Shrink", "Wrap", "ResizeFreely"}, static_cast<int>(l.overflow()))));
  });
  RegisterWidget<UiTexture>("UiTexture", [](UiTexture& t, const LayoutFields& f) {
    std::string image = f.String("image", "");
    if (image.empty()) return;
    UiSystem* system = UiSystem::Current();
    if (!system) f.Fail("texture images need a running UI system");
    auto bytes = Files::ReadAllBytes(system->resources().dataFolder() / image);
    if (!bytes || !t.LoadImage(*bytes)) f.Fail("image not readable or longer than " + std::to_string(UiTexture::kMaxImageSide) +
                                           " pixels a side: " + image);
  });
  UiComponentRegistry::Register<UiScrollView>("UiScrollView", [](UiScrollView& s, const LayoutFields& f) {
    GameObject* content = f.Object("content");
    if (content) s.content = &content->transform();
    s.movement = static_cast<ScrollMovement>(
        f.Choice("movement", {"Vertical", "Horizontal", "Both"}, static_cast<int>(s.movement)));
    s.scrollWheelFactor = f.Float("scrollWheelFactor", s.scrollWheelFactor);
  });
  RegisterTween<TweenAlpha>("TweenAlpha", &LayoutFields::Float);
  RegisterTween<TweenColor>("TweenColor", &LayoutFields::Colour);
  RegisterTween<TweenPosition>("TweenPosition", &LayoutFields::Vec3);
  RegisterTween<TweenScale>("TweenScale", &LayoutFields::Vec3);
}

}  // namespace eng
