#pragma once

#include <filesystem>
#include <memory>

#include "platform/text/font_library.h"
#include "platform/text/glyph_atlas.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_textures.h"

namespace eng {

// The pictures and faces the UI draws with; owned by the UI system.
class UiResources {
 public:
  // Fonts as <dataFolder>/fonts/fonts.json lists them; a missing font is logged and its
  // scripts fall back to the other faces.
  explicit UiResources(const std::filesystem::path& dataFolder);

  UiTextureStore& textures() { return *textures_; }
  // For owners that may outlive the UI system (texture widgets in a torn-down scene).
  std::weak_ptr<UiTextureStore> sharedTextures() { return textures_; }
  GlyphAtlas& glyphs() { return glyphs_; }
  const UiAtlas& atlas() const { return atlas_; }
  const FontLibrary& fonts() const { return *fonts_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

 private:
  std::filesystem::path dataFolder_;
  std::shared_ptr<UiTextureStore> textures_;
  GlyphAtlas glyphs_;
  UiAtlas atlas_;
  std::shared_ptr<const FontLibrary> fonts_;
};

}  // namespace eng
