#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

inline constexpr int kLayerCount = 32;

// The 32 named layers; names are project settings, set once at start-up from data.
class Layers {
 public:
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  // Mask of the named layers; unknown names are skipped.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void ResetToDefaults();

 private:
  static std::array<std::string, kLayerCount>& Names();
};

inline constexpr uint32_t LayerBit(int layer) { return 1u << layer; }
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

}  // namespace eng
