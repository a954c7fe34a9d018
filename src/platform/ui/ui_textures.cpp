#include "platform/ui/ui_textures.h"

namespace eng {

UiTextureId UiTextureStore::Create(Image image) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].used) {
      slots_[i] = {std::move(image), slots_[i].version + 1, true};
      return static_cast<UiTextureId>(i + 1);
    }
  }
  slots_.push_back({std::move(image), 1, true});
  return static_cast<UiTextureId>(slots_.size());
}

void UiTextureStore::Update(UiTextureId id, Image image) {
  if (Slot* s = Find(id)) {
    s->image = std::move(image);
    ++s->version;
  }
}

Image* UiTextureStore::Edit(UiTextureId id) {
  Slot* s = Find(id);
  return s ? &s->image : nullptr;
}

void UiTextureStore::Touch(UiTextureId id) {
  if (Slot* s = Find(id)) ++s->version;
}

void UiTextureStore::Release(UiTextureId id) {
  if (Slot* s = Find(id)) {
    s->image = {};
    s->used = false;
    ++s->version;
  }
}

const Image* UiTextureStore::Get(UiTextureId id) const {
  const Slot* s = Find(id);
  return s ? &s->image : nullptr;
}

uint64_t UiTextureStore::version(UiTextureId id) const {
  const Slot* s = Find(id);
  return s ? s->version : 0;
}

UiTextureStore::Slot* UiTextureStore::Find(UiTextureId id) {
  if (id <= 0 || id > static_cast<int>(slots_.size()) || !slots_[id - 1].used) return nullptr;
  return &slots_[id - 1];
}

const UiTextureStore::Slot* UiTextureStore::Find(UiTextureId id) const {
  return const_cast<UiTextureStore*>(this)->Find(id);
}

}  // namespace eng
