#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/render/draw2d.h"

namespace eng {

// What Draw2D collects, for the render backends. Not for game code.
struct Texture2DData {
  int width = 0;
  int height = 0;
  bool smooth = true;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;  // bumped by every update, so backends re-upload
};

struct Draw2DBatch {
  TextureId texture = 0;
  std::optional<Rect> clip;  // pixels, origin top-left
  size_t firstIndex = 0;     // into Draw2DQueue::indices
  size_t indexCount = 0;
};

struct Draw2DQueue {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;  // into vertices, already offset per submission
  std::vector<Draw2DBatch> batches;
  std::optional<Rect> clip;
  int triangleCount = 0;
  const void* engine = nullptr;  // the engine and frame these submissions belong to
  int64_t frame = -1;
};

class Draw2DState {
 public:
  static Draw2DQueue& queue();  // this frame's submissions (emptied when a new frame submits)
  static const std::map<TextureId, Texture2DData>& textures();
  // Drops queued submissions (a new renderer starts clean).
  static void ResetQueue() { queue() = Draw2DQueue{}; }
};

}  // namespace eng
