#pragma once

#include <filesystem>
#include <memory>

#include "platform/ui/glyph_cache.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_textures.h"

namespace eng {

enum class FontStyle { Regular, Bold };

// The pictures and faces the UI draws with; owned by the UI system.
class UiResources {
 public:
  // Fonts come from <dataFolder>/fonts; a missing font is logged and its text is not drawn.
  explicit UiResources(const std::filesystem::path& dataFolder);

  UiTextureStore& textures() { return *textures_; }
  // For owners that may outlive the UI system (texture widgets in a torn-down scene).
  std::weak_ptr<UiTextureStore> sharedTextures() { return textures_; }
  GlyphCache& glyphs() { return glyphs_; }
  const UiAtlas& atlas() const { return atlas_; }
  // Null when the face could not be loaded.
  const UiFont* font(FontStyle style) const;
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

 private:
  std::filesystem::path dataFolder_;
  std::shared_ptr<UiTextureStore> textures_;
  GlyphCache glyphs_;
  UiAtlas atlas_;
  std::unique_ptr<UiFont> regular_, bold_;
};

}  // namespace eng
