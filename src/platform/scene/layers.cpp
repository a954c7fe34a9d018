#include "platform/scene/layers.h"

namespace eng {

namespace {

std::array<std::string, kLayerCount> DefaultNames() {
  std::array<std::string, kLayerCount> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

}  // namespace

std::array<std::string, kLayerCount>& Layers::Names() {
  static std::array<std::string, kLayerCount> names = DefaultNames();
  return names;
}

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kLayerCount) return none;
  return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[layer] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= LayerBit(layer);
  }
  return mask;
}

void Layers::ResetToDefaults() { Names() = DefaultNames(); }

}  // namespace eng
