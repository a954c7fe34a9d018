#include "platform/ui/ui_texture.h"

#include "platform/ui/ui_system.h"

namespace eng {

UiTexture::Picture::~Picture() {
  if (auto s = store.lock()) s->Release(id);
}

bool UiTexture::SetImage(Image image) {
  UiSystem* system = UiSystem::Current();
  if (!system || image.empty()) return false;
  auto picture = std::make_shared<Picture>();
  picture->store = system->resources().sharedTextures();
  picture->width = image.width;
  picture->height = image.height;
  picture->id = system->resources().textures().Create(std::move(image));
  picture_ = std::move(picture);
  return true;
}

bool UiTexture::LoadImage(const std::vector<uint8_t>& bytes) {
  Image image = Png::Decode(bytes, kMaxImageSide);
  return !image.empty() && SetImage(std::move(image));
}

void UiTexture::Fill(UiMesh& mesh, UiResources& /*resources*/, float /*pixelsPerUnit*/) {
  if (!picture_) return;
  Rect r = localRect();
  mesh.Add(picture_->id, {r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {uvRect.xMin(), uvRect.yMin()},
           {uvRect.xMax(), uvRect.yMax()}, drawColor());
}

}  // namespace eng
