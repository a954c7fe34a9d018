#include "platform/ui/ui_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace eng {
namespace {

// Inside-test of a shape in the unit square of a sprite, y up.
using Shape = std::function<bool(float u, float v)>;

Shape Circle(float cx, float cy, float r) {
  return [=](float u, float v) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
}
Shape Ring(float cx, float cy, float r0, float r1) {
  return [=](float u, float v) {
    float d = (u - cx) * (u - cx) + (v - cy) * (v - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}
Shape Box(float x0, float y0, float x1, float y1) {
  return [=](float u, float v) { return u >= x0 && u <= x1 && v >= y0 && v <= y1; };
}
Shape RoundBox(float x0, float y0, float x1, float y1, float r) {
  return [=](float u, float v) {
    float dx = std::max({x0 + r - u, 0.0f, u - (x1 - r)});
    float dy = std::max({y0 + r - v, 0.0f, v - (y1 - r)});
    return u >= x0 && u <= x1 && v >= y0 && v <= y1 && dx * dx + dy * dy <= r * r;
  };
}
Shape Poly(std::vector<Vector2> p) {
  return [p = std::move(p)](float u, float v) {
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      if ((p[i].y > v) != (p[j].y > v) &&
          u < (p[j].x - p[i].x) * (v - p[i].y) / (p[j].y - p[i].y) + p[i].x)
        inside = !inside;
    }
    return inside;
  };
}
Shape Segment(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float u, float v) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float px = ax + t * dx - u, py = ay + t * dy - v;
    return px * px + py * py <= halfWidth * halfWidth;
  };
}
Shape Star(float cx, float cy, float outer, float inner) {
  std::vector<Vector2> p;
  for (int i = 0; i < 10; ++i) {
    float a = std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    float r = i % 2 == 0 ? outer : inner;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Poly(std::move(p));
}
Shape Triangle(Vector2 a, Vector2 b, Vector2 c) { return Poly({a, b, c}); }
Shape Union(std::vector<Shape> parts) {
  return [parts = std::move(parts)](float u, float v) {
    for (const Shape& s : parts) {
      if (s(u, v)) return true;
    }
    return false;
  };
}
Shape Minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float u, float v) { return a(u, v) && !b(u, v); };
}

// One paint step: a shape filled with a colour, or cut out of what is below.
struct Layer {
  Shape shape;
  Color32 color = {255, 255, 255, 255};
  bool erase = false;
};

struct SpriteRecipe {
  std::string name;
  int size;    // pixels per side
  int border;  // nine-slice margin on every side, pixels
  std::vector<Layer> layers;
  bool pointsSideways = false;
};

const Color32 kButtonFace{236, 236, 236, 255};
const Color32 kButtonEdge{255, 255, 255, 255};
const Color32 kGood{120, 214, 96, 255};

std::vector<SpriteRecipe> GameSprites() {
  auto icon = [](std::string name, Shape s) {
    return SpriteRecipe{std::move(name), 64, 0, {{std::move(s)}}};
  };
  std::vector<SpriteRecipe> r;
  r.push_back({"WhiteSquare", 8, 2, {{Box(0, 0, 1, 1)}}});
  r.push_back({"Btn_Good_n", 48, 16,
               {{RoundBox(0, 0, 1, 1, 0.3f), kButtonEdge},
                {RoundBox(0.06f, 0.06f, 0.94f, 0.94f, 0.25f), kButtonFace}}});
  r.push_back({"Btn_Good_s", 48, 16,
               {{RoundBox(0, 0, 1, 1, 0.3f), kButtonEdge},
                {RoundBox(0.06f, 0.06f, 0.94f, 0.94f, 0.25f), kGood}}});
  r.push_back({"Checkbox_off", 48, 0,
               {{RoundBox(0.08f, 0.08f, 0.92f, 0.92f, 0.15f)},
                {RoundBox(0.2f, 0.2f, 0.8f, 0.8f, 0.06f), {}, true}}});
  r.push_back({"Checkbox_on", 48, 0,
               {{RoundBox(0.08f, 0.08f, 0.92f, 0.92f, 0.15f)},
                {Union({Segment(0.28f, 0.52f, 0.44f, 0.32f, 0.08f),
                        Segment(0.44f, 0.32f, 0.76f, 0.74f, 0.08f)}),
                 {}, true}}});
  r.push_back(icon("Gas Station", Union({Minus(RoundBox(0.18f, 0.1f, 0.6f, 0.9f, 0.06f),
                                               Box(0.26f, 0.58f, 0.52f, 0.8f)),
                                         Box(0.1f, 0.06f, 0.68f, 0.14f),
                                         Segment(0.6f, 0.7f, 0.78f, 0.62f, 0.035f),
                                         Segment(0.78f, 0.62f, 0.8f, 0.3f, 0.035f),
                                         Segment(0.8f, 0.3f, 0.88f, 0.24f, 0.035f)})));
  r.push_back(icon("Motorbike", Union({Ring(0.2f, 0.3f, 0.09f, 0.16f), Ring(0.8f, 0.3f, 0.09f, 0.16f),
                                       Segment(0.2f, 0.3f, 0.45f, 0.55f, 0.04f),
                                       Segment(0.45f, 0.55f, 0.8f, 0.3f, 0.04f),
                                       Segment(0.45f, 0.55f, 0.7f, 0.58f, 0.06f),
                                       Segment(0.7f, 0.58f, 0.72f, 0.78f, 0.035f),
                                       Segment(0.3f, 0.6f, 0.5f, 0.62f, 0.05f)})));
  r.push_back(icon("paint-bucket",
                   Union({Poly({{0.2f, 0.62f}, {0.8f, 0.62f}, {0.72f, 0.1f}, {0.28f, 0.1f}}),
                          Minus(Ring(0.5f, 0.62f, 0.26f, 0.32f), Box(0, 0, 1, 0.62f)),
                          Circle(0.86f, 0.4f, 0.08f)})));
  r.push_back(icon("wheel", Union({Ring(0.5f, 0.5f, 0.32f, 0.46f), Circle(0.5f, 0.5f, 0.1f),
                                   Segment(0.5f, 0.18f, 0.5f, 0.82f, 0.04f),
                                   Segment(0.18f, 0.5f, 0.82f, 0.5f, 0.04f),
                                   Segment(0.27f, 0.27f, 0.73f, 0.73f, 0.04f),
                                   Segment(0.27f, 0.73f, 0.73f, 0.27f, 0.04f)})));
  r.push_back(icon("light", Union({Circle(0.5f, 0.6f, 0.3f), Box(0.36f, 0.12f, 0.64f, 0.34f)})));
  r.push_back(icon("donut", Ring(0.5f, 0.5f, 0.16f, 0.44f)));
  r.push_back(icon("badge", Minus(Poly({{0.5f, 0.95f}, {0.88f, 0.8f}, {0.84f, 0.35f}, {0.5f, 0.05f},
                                        {0.16f, 0.35f}, {0.12f, 0.8f}}),
                                  Star(0.5f, 0.52f, 0.26f, 0.11f))));
  r.push_back(icon("stunt_jump", Union({Triangle({0.05f, 0.15f}, {0.75f, 0.15f}, {0.75f, 0.6f}),
                                        Circle(0.82f, 0.82f, 0.1f)})));
  r.push_back(icon("cash", Minus(Circle(0.5f, 0.5f, 0.46f), Ring(0.5f, 0.5f, 0.3f, 0.36f))));
  r.push_back(icon("credit", Minus(Circle(0.5f, 0.5f, 0.46f),
                                   Minus(Ring(0.5f, 0.5f, 0.2f, 0.3f), Box(0.55f, 0.36f, 1, 0.64f)))));
  r.push_back(icon("fuel", Minus(Union({Poly({{0.2f, 0.08f}, {0.8f, 0.08f}, {0.8f, 0.8f},
                                               {0.42f, 0.8f}, {0.2f, 0.6f}}),
                                         Box(0.55f, 0.8f, 0.72f, 0.92f)}),
                                  Segment(0.36f, 0.25f, 0.64f, 0.55f, 0.04f))));
  r.push_back(icon("siren", Union({Minus(Circle(0.5f, 0.42f, 0.3f), Box(0, 0, 1, 0.42f)),
                                   Box(0.14f, 0.2f, 0.86f, 0.42f),
                                   Segment(0.5f, 0.84f, 0.5f, 0.94f, 0.04f),
                                   Segment(0.16f, 0.72f, 0.08f, 0.8f, 0.04f),
                                   Segment(0.84f, 0.72f, 0.92f, 0.8f, 0.04f)})));
  r.push_back(icon("camera", Union({Minus(RoundBox(0.08f, 0.2f, 0.92f, 0.76f, 0.08f),
                                          Ring(0.5f, 0.48f, 0.12f, 0.2f)),
                                    Box(0.3f, 0.76f, 0.55f, 0.86f)})));
  // A film camera: the view the in-game camera shows, beside the photo camera.
  r.push_back(icon("video_camera", Union({RoundBox(0.06f, 0.26f, 0.64f, 0.74f, 0.08f),
                                          Triangle({0.62f, 0.5f}, {0.94f, 0.76f}, {0.94f, 0.24f})})));
  r.push_back(icon("pause", Union({Box(0.24f, 0.14f, 0.42f, 0.86f), Box(0.58f, 0.14f, 0.76f, 0.86f)})));
  r.push_back(icon("garage", Minus(Poly({{0.5f, 0.92f}, {0.94f, 0.56f}, {0.84f, 0.56f}, {0.84f, 0.08f},
                                         {0.16f, 0.08f}, {0.16f, 0.56f}, {0.06f, 0.56f}}),
                                   Box(0.3f, 0.08f, 0.7f, 0.46f))));
  r.push_back(icon("arrow_up", Triangle({0.5f, 0.88f}, {0.88f, 0.2f}, {0.12f, 0.2f})));
  r.push_back(icon("arrow_down", Triangle({0.5f, 0.12f}, {0.12f, 0.8f}, {0.88f, 0.8f})));
  r.push_back(icon("arrow_left", Triangle({0.12f, 0.5f}, {0.8f, 0.88f}, {0.8f, 0.12f})));
  r.back().pointsSideways = true;
  r.push_back(icon("arrow_right", Triangle({0.88f, 0.5f}, {0.2f, 0.12f}, {0.2f, 0.88f})));
  r.back().pointsSideways = true;
  r.push_back(icon("star", Star(0.5f, 0.48f, 0.48f, 0.2f)));
  r.push_back(icon("star_empty", Minus(Star(0.5f, 0.48f, 0.48f, 0.2f), Star(0.5f, 0.48f, 0.3f, 0.12f))));
  r.push_back(icon("pedal_accelerator",
                   Minus(RoundBox(0.26f, 0.04f, 0.74f, 0.96f, 0.1f),
                         Union({Box(0.34f, 0.2f, 0.66f, 0.26f), Box(0.34f, 0.38f, 0.66f, 0.44f),
                                Box(0.34f, 0.56f, 0.66f, 0.62f), Box(0.34f, 0.74f, 0.66f, 0.8f)}))));
  r.push_back(icon("pedal_brake", Minus(RoundBox(0.1f, 0.2f, 0.9f, 0.8f, 0.1f),
                                        Union({Box(0.2f, 0.34f, 0.8f, 0.4f),
                                               Box(0.2f, 0.6f, 0.8f, 0.66f)}))));
  r.push_back(icon("steer_left", Union({Segment(0.62f, 0.86f, 0.3f, 0.5f, 0.08f),
                                        Segment(0.3f, 0.5f, 0.62f, 0.14f, 0.08f)})));
  r.push_back(icon("steer_right", Union({Segment(0.38f, 0.86f, 0.7f, 0.5f, 0.08f),
                                         Segment(0.7f, 0.5f, 0.38f, 0.14f, 0.08f)})));
  r.push_back(icon("steering_wheel", Union({Ring(0.5f, 0.5f, 0.36f, 0.46f), Circle(0.5f, 0.5f, 0.1f),
                                            Segment(0.14f, 0.55f, 0.86f, 0.55f, 0.05f),
                                            Segment(0.5f, 0.5f, 0.5f, 0.1f, 0.05f)})));
  r.push_back(icon("circle", Circle(0.5f, 0.5f, 0.48f)));
  r.push_back(icon("ring", Ring(0.5f, 0.5f, 0.42f, 0.48f)));
  return r;
}

// Paints a recipe at 4 x 4 samples per pixel into a square of straight-alpha RGBA.
std::vector<uint8_t> Paint(const SpriteRecipe& recipe) {
  const int n = recipe.size;
  const int kSamples = 4;
  std::vector<float> rgba(static_cast<size_t>(n) * n * 4, 0.0f);
  for (const Layer& layer : recipe.layers) {
    Color c = layer.color.ToColor();
    for (int py = 0; py < n; ++py) {
      for (int px = 0; px < n; ++px) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            float u = (px + (sx + 0.5f) / kSamples) / n;
            float v = 1.0f - (py + (sy + 0.5f) / kSamples) / n;
            hits += layer.shape(u, v) ? 1 : 0;
          }
        }
        float cover = float(hits) / (kSamples * kSamples);
        float* p = &rgba[(static_cast<size_t>(py) * n + px) * 4];
        if (layer.erase) {
          p[3] *= 1.0f - cover;
          continue;
        }
        float a = cover * c.a;
        float outA = a + p[3] * (1 - a);
        if (outA > 0) {
          p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
          p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
          p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
        }
        p[3] = outA;
      }
    }
  }
  std::vector<uint8_t> out(rgba.size());
  for (size_t i = 0; i < rgba.size(); ++i) {
    // Fully clear pixels keep white so bilinear filtering does not darken edges.
    float value = (i % 4 != 3 && rgba[i - i % 4 + 3] == 0) ? 1.0f : rgba[i];
    out[i] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
  }
  return out;
}

constexpr int kPadding = 2;  // pixels around each sprite, filled with its edge pixels

}  // namespace

UiAtlas UiAtlas::Generate(UiTextureStore& store) {
  UiAtlas atlas;
  std::vector<SpriteRecipe> recipes = GameSprites();
  const int kWidth = 512;
  // Shelf placement in recipe order.
  int x = 0, y = 0, shelf = 0;
  for (const SpriteRecipe& recipe : recipes) {
    int cell = recipe.size + 2 * kPadding;
    if (x + cell > kWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    SpriteInfo info;
    info.name = recipe.name;
    info.x = x + kPadding;
    info.y = y + kPadding;
    info.width = info.height = recipe.size;
    info.borderLeft = info.borderRight = info.borderBottom = info.borderTop = recipe.border;
    info.pointsSideways = recipe.pointsSideways;
    atlas.sprites_.push_back(info);
    x += cell;
    shelf = std::max(shelf, cell);
  }
  int height = 1;
  while (height < y + shelf) height *= 2;

  Image image;
  image.width = kWidth;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(kWidth) * height * 4, 0);
  for (size_t i = 0; i < recipes.size(); ++i) {
    const SpriteInfo& s = atlas.sprites_[i];
    std::vector<uint8_t> pixels = Paint(recipes[i]);
    for (int py = -kPadding; py < s.height + kPadding; ++py) {
      for (int px = -kPadding; px < s.width + kPadding; ++px) {
        int sx = std::clamp(px, 0, s.width - 1), sy = std::clamp(py, 0, s.height - 1);
        const uint8_t* src = &pixels[(static_cast<size_t>(sy) * s.width + sx) * 4];
        uint8_t* dst = &image.rgba[(static_cast<size_t>(s.y + py) * kWidth + s.x + px) * 4];
        std::copy(src, src + 4, dst);
      }
    }
  }
  atlas.width_ = kWidth;
  atlas.height_ = height;
  atlas.texture_ = store.Create(std::move(image));
  return atlas;
}

const SpriteInfo* UiAtlas::Find(std::string_view name) const {
  for (const SpriteInfo& s : sprites_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace eng
