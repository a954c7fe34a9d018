#include "platform/ui/ui_resources.h"

namespace eng {

UiResources::UiResources(const std::filesystem::path& dataFolder)
    : dataFolder_(dataFolder),
      textures_(std::make_shared<UiTextureStore>()),
      glyphs_(*textures_),
      atlas_(UiAtlas::Generate(*textures_)),
      fonts_(FontLibrary::Shared(dataFolder)) {}

}  // namespace eng
