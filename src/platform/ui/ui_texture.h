#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/image.h"
#include "platform/ui/ui_widget.h"

namespace eng {

class UiTextureStore;

// A widget showing a whole picture: house adverts, previews. Copies share the picture.
class UiTexture : public UiWidget {
 public:
  UiTexture() = default;
  UiTexture(const UiTexture&) = default;

  // Needs a running UI system; returns false (and keeps the old picture) otherwise.
  bool SetImage(Image image);
  // Longest side LoadImage accepts: the header's size is checked before decoding, so a small
  // file claiming a huge picture costs nothing.
  static constexpr int kMaxImageSide = 2048;  // pixels
  // PNG or JPEG bytes; false when they are not a picture or a side is longer than kMaxImageSide.
  bool LoadImage(const std::vector<uint8_t>& bytes);
  void ClearImage() { picture_.reset(); }
  bool hasImage() const { return picture_ != nullptr; }
  int imageWidth() const { return picture_ ? picture_->width : 0; }
  int imageHeight() const { return picture_ ? picture_->height : 0; }
  // Part of the picture shown, in fractions (y from the top).
  Rect uvRect{0, 0, 1, 1};

  void Fill(UiMesh& mesh, UiResources& resources, float pixelsPerUnit) override;

 private:
  // Releases its texture when the last widget showing it goes.
  struct Picture {
    std::weak_ptr<UiTextureStore> store;
    UiTextureId id = 0;
    int width = 0, height = 0;
    ~Picture();
  };
  std::shared_ptr<Picture> picture_;
};

}  // namespace eng
