#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/rect.h"
#include "platform/ui/ui_textures.h"

namespace eng {

// A named picture on the atlas. Borders are the nine-slice margins, in atlas pixels.
struct SpriteInfo {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, y from the top
  int borderLeft = 0, borderRight = 0, borderBottom = 0, borderTop = 0;
  bool pointsSideways = false;  // an arrow: turned round where the screen is mirrored

  bool sliced() const { return borderLeft + borderRight + borderBottom + borderTop > 0; }
};

// The sprite sheet of the UI, drawn by code at start-up so no image file has to be authored.
// Shapes are white (buttons grey-white) so widgets colour them with their tint.
class UiAtlas {
 public:
  static UiAtlas Generate(UiTextureStore& store);

  const SpriteInfo* Find(std::string_view name) const;
  const std::vector<SpriteInfo>& sprites() const { return sprites_; }
  UiTextureId texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::vector<SpriteInfo> sprites_;
  UiTextureId texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
