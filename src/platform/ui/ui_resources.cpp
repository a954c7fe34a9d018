#include "platform/ui/ui_resources.h"

namespace eng {

UiResources::UiResources(const std::filesystem::path& dataFolder)
    : dataFolder_(dataFolder),
      textures_(std::make_shared<UiTextureStore>()),
      glyphs_(*textures_),
      atlas_(UiAtlas::Generate(*textures_)),
      regular_(UiFont::Load(dataFolder / "fonts" / "DejaVuSans.ttf")),
      bold_(UiFont::Load(dataFolder / "fonts" / "DejaVuSans-Bold.ttf")) {}

const UiFont* UiResources::font(FontStyle style) const {
  const UiFont* f = style == FontStyle::Bold ? bold_.get() : regular_.get();
  return f ? f : regular_.get();
}

}  // namespace eng
