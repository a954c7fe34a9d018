#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/image.h"
#include "platform/ui/ui_geometry.h"

namespace eng {

// The UI kit's pictures with their CPU pixels: the sprite atlas, glyph pages and texture
// widgets. The renderer side uploads a texture again whenever its version changes.
class UiTextureStore {
 public:
  UiTextureId Create(Image image);
  void Update(UiTextureId id, Image image);
  // Marks a region edited in place through Edit().
  Image* Edit(UiTextureId id);
  void Touch(UiTextureId id);
  void Release(UiTextureId id);

  const Image* Get(UiTextureId id) const;
  uint64_t version(UiTextureId id) const;
  int capacity() const { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    Image image;
    uint64_t version = 0;
    bool used = false;
  };
  Slot* Find(UiTextureId id);
  const Slot* Find(UiTextureId id) const;
  std::vector<Slot> slots_;  // slot i holds id i + 1
};

}  // namespace eng
