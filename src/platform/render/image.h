#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/color.h"

namespace eng {

// 8-bit RGBA pixels, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  // (x, y) from the top-left corner.
  Color32 GetPixel(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// PNG files through stb.
class Png {
 public:
  static std::vector<uint8_t> Encode(const Image& image);
  // An empty image when the bytes are not a readable picture.
  static Image Decode(const std::vector<uint8_t>& bytes);
  // The same, and empty when the header gives a side longer than maxSide: a few kilobytes of
  // picture can claim gigabytes of pixels, so the size is read before anything is decoded.
  static Image Decode(const std::vector<uint8_t>& bytes, int maxSide);
  // Width and height as the header gives them; nullopt when it is not a picture's header.
  static std::optional<std::pair<int, int>> Size(const std::vector<uint8_t>& bytes);
  // False (and a logged error) when the file cannot be written.
  static bool Write(const std::string& path, const Image& image);
  static Image Read(const std::string& path);
};

// A picture decoded on a worker thread (Png::Decode with its side limit), so a large one never
// stalls a frame. Poll done() from a routine, then Take() the picture once.
class ImageDecode {
 public:
  ImageDecode(std::vector<uint8_t> bytes, int maxSide);
  bool done() const;
  Image Take();

 private:
  std::future<Image> result_;
};

}  // namespace eng
