#include "platform/ui/ui_sprite.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_resources.h"

namespace eng {

void UiSprite::SetSpriteName(std::string name) {
  if (name == spriteName_) return;
  spriteName_ = std::move(name);
  warned_ = false;
}

void UiSprite::Fill(UiMesh& mesh, UiResources& resources, float /*pixelsPerUnit*/) {
  if (spriteName_.empty()) return;
  const UiAtlas& atlas = resources.atlas();
  const SpriteInfo* s = atlas.Find(spriteName_);
  if (!s) {
    if (!warned_) Log::Warning("UI sprite not in the atlas: " + spriteName_);
    warned_ = true;
    return;
  }
  const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
  Rect r = localRect();
  Color color = drawColor();
  if (type == SpriteType::Simple || !s->sliced()) {
    if (mesh.Add(atlas.texture(), {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {s->x / aw, s->y / ah},
                 {(s->x + s->width) / aw, (s->y + s->height) / ah}, color))
      mesh.quads.back().pointsSideways = s->pointsSideways;
    return;
  }
  // Borders are in atlas pixels, drawn one UI unit each; a rectangle smaller than its two
  // borders shrinks them alike.
  float shrinkX = std::min(1.0f, r.width / std::max(1, s->borderLeft + s->borderRight));
  float shrinkY = std::min(1.0f, r.height / std::max(1, s->borderBottom + s->borderTop));
  const float xs[4] = {r.xMin(), r.xMin() + s->borderLeft * shrinkX,
                       r.xMax() - s->borderRight * shrinkX, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + s->borderBottom * shrinkY,
                       r.yMax() - s->borderTop * shrinkY, r.yMax()};
  const float us[4] = {s->x / aw, (s->x + s->borderLeft) / aw,
                       (s->x + s->width - s->borderRight) / aw, (s->x + s->width) / aw};
  // v grows downwards in the atlas: the bottom row of the rectangle reads the bottom of the
  // sprite, which is its larger v.
  const float vs[4] = {(s->y + s->height) / ah, (s->y + s->height - s->borderBottom) / ah,
                       (s->y + s->borderTop) / ah, s->y / ah};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      mesh.Add(atlas.texture(), {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
               {us[col], vs[row + 1]}, {us[col + 1], vs[row]}, color);
    }
  }
}

}  // namespace eng
