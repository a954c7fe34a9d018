#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/render/image.h"

namespace eng {

std::vector<uint8_t> Png::Encode(const Image& image) {
  std::vector<uint8_t> out;
  if (image.empty()) return out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
      },
      &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

Image Png::Decode(const std::vector<uint8_t>& bytes) {
  Image image;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                          &image.width, &image.height, &channels, 4);
  if (!pixels) return {};
  image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
  stbi_image_free(pixels);
  return image;
}

std::optional<std::pair<int, int>> Png::Size(const std::vector<uint8_t>& bytes) {
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) return std::nullopt;
  return std::pair{width, height};
}

Image Png::Decode(const std::vector<uint8_t>& bytes, int maxSide) {
  const std::optional<std::pair<int, int>> size = Size(bytes);
  if (!size || size->first <= 0 || size->second <= 0 || size->first > maxSide || size->second > maxSide) return {};
  Image image = Decode(bytes);
  // The decoder may read a size other than the header's (an animated or odd file): check again.
  if (image.width > maxSide || image.height > maxSide) return {};
  return image;
}

ImageDecode::ImageDecode(std::vector<uint8_t> bytes, int maxSide)
    : result_(std::async(std::launch::async,
                         [bytes = std::move(bytes), maxSide] { return Png::Decode(bytes, maxSide); })) {}

bool ImageDecode::done() const {
  return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

Image ImageDecode::Take() { return result_.get(); }

bool Png::Write(const std::string& path, const Image& image) {
  const std::vector<uint8_t> bytes = Encode(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (bytes.empty() || !file.write(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<std::streamsize>(bytes.size()))) {
    Log::Error("Could not write the picture " + path);
    return false;
  }
  return true;
}

Image Png::Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Decode(bytes);
}

}  // namespace eng
