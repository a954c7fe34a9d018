#pragma once
// The ride's map: the roads of the current city drawn once from its lanes into a picture, and
// each frame the player's position and heading and the donuts, badges and stunt jumps not yet
// collected nearby. M steps through the small map in the corner, the whole city on the screen
// (with a legend of its marks), and no map. The map draws in the ride's layout ("MinimapArea",
// the corner the touch controls and the HUD leave free), so dialogs and toasts cover it.

#include <cstdint>
#include <vector>

#include "economy/collectable_data.h"
#include "platform/engine.h"

namespace vandrell {

struct MapTrafficData;
class CollectableManager;

// The city's roads from above, north (+z) up.
struct MinimapPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  float xMin = 0, zMin = 0, xMax = 0, zMax = 0;  // metres covered

  static MinimapPicture Draw(const MapTrafficData& lanes);
  bool empty() const { return width == 0; }
  // Where a point of the city falls in the picture, 0..1 across, 0 at the top.
  Vector2 ToUv(float x, float z) const;
};

struct MinimapMark {
  CollectableType type;
  Vector3 position;
};

// The collectables of the map not yet collected, no farther than radius metres (in the ground
// plane) from the player; a negative radius takes the whole map.
std::vector<MinimapMark> UncollectedNear(const CollectableManager& collectables, const std::vector<bool>& collected,
                                         int mapId, Vector3 player, float radius);
// The same into a list the caller keeps, so a frame's marks allocate nothing.
void UncollectedNear(const CollectableManager& collectables, const std::vector<bool>& collected, int mapId,
                     Vector3 player, float radius, std::vector<MinimapMark>& marks);

class Minimap : public Component {
 public:
  enum class Mode { Corner = 0, Full = 1, Off = 2 };
  static constexpr float kCornerRadius = 180;  // metres from the player to the corner map's edge

  Mode mode = Mode::Corner;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The frame's drawing, without the ride checks (the benchmark measures this). The corner map
  // fills corner (screen pixels, origin top-left); the whole city is centred on the screen.
  void DrawFrame(int mapId, Vector3 player, float headingDegrees, Vector2 screen, Rect corner);
  int markCount() const { return static_cast<int>(marks_.size()); }

 private:
  void EnsurePicture(int mapId);
  void DrawInRide(const Rect& corner);
  void ShowLegend(bool show);

  Ref<UiCustomDraw> area_;
  Ref<GameObject> legend_;
  int pictureMap_ = -1;
  MinimapPicture picture_;
  TextureId texture_ = 0;
  std::vector<MinimapMark> marks_;
  std::vector<Vertex2D> vertices_;
  std::vector<uint16_t> indices_;
};

}  // namespace vandrell
