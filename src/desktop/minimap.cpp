#include "desktop/minimap.h"

#include <algorithm>
#include <cmath>

#include "desktop/desktop_keys.h"
#include "economy/collectable_manager.h"
#include "economy/vehicle_manager.h"
#include "bike/bike_control.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "traffic/traffic_lane_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

constexpr int kLongestSide = 1024;  // pixels of the picture
constexpr float kMargin = 30;       // metres around the outermost lane
constexpr int kLaneSteps = 8;
constexpr Color32 kGround{24, 32, 44, 235};
constexpr Color32 kRoad{150, 160, 176, 255};
constexpr Color32 kFrame{255, 200, 60, 255};
constexpr Color32 kPlayer{255, 70, 60, 255};
constexpr Color32 kDonut{240, 90, 180, 255};
constexpr Color32 kBadge{90, 150, 255, 255};
constexpr Color32 kJump{255, 230, 0, 255};

Color32 ColourOf(CollectableType type) {
  switch (type) {
    case CollectableType::Donut:
      return kDonut;
    case CollectableType::Badge:
      return kBadge;
    case CollectableType::StuntJump:
      return kJump;
  }
  return kJump;
}

void Stamp(MinimapPicture& p, int cx, int cy, int radius, Color32 c) {
  for (int y = std::max(0, cy - radius); y <= std::min(p.height - 1, cy + radius); ++y) {
    for (int x = std::max(0, cx - radius); x <= std::min(p.width - 1, cx + radius); ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
    }
  }
}

// Two triangles of a quad, corners in order around it.
void Quad(std::vector<Vertex2D>& v, std::vector<uint16_t>& i, const Vector2 (&corners)[4], const Vector2 (&uvs)[4],
          Color32 c) {
  const auto base = static_cast<uint16_t>(v.size());
  for (int k = 0; k < 4; ++k) v.push_back({corners[k], uvs[k], c});
  for (int k : {0, 1, 2, 0, 2, 3}) i.push_back(static_cast<uint16_t>(base + k));
}

void Box(std::vector<Vertex2D>& v, std::vector<uint16_t>& i, Vector2 centre, float half, Color32 c) {
  const Vector2 corners[4] = {{centre.x - half, centre.y - half}, {centre.x + half, centre.y - half},
                              {centre.x + half, centre.y + half}, {centre.x - half, centre.y + half}};
  const Vector2 uvs[4] = {};
  Quad(v, i, corners, uvs, c);
}

}  // namespace

MinimapPicture MinimapPicture::Draw(const MapTrafficData& lanes) {
  MinimapPicture p;
  bool any = false;
  for (const Road& road : lanes.RoadData) {
    for (const Lane& lane : road.Lanes) {
      for (const Vector3& at : {lane.Bezier.StartPoint, lane.Bezier.EndPoint}) {
        p.xMin = any ? std::min(p.xMin, at.x) : at.x;
        p.xMax = any ? std::max(p.xMax, at.x) : at.x;
        p.zMin = any ? std::min(p.zMin, at.z) : at.z;
        p.zMax = any ? std::max(p.zMax, at.z) : at.z;
        any = true;
      }
    }
  }
  if (!any) return p;
  p.xMin -= kMargin, p.zMin -= kMargin, p.xMax += kMargin, p.zMax += kMargin;
  const float metresPerPixel = std::max(p.xMax - p.xMin, p.zMax - p.zMin) / kLongestSide;
  p.width = std::max(1, static_cast<int>((p.xMax - p.xMin) / metresPerPixel));
  p.height = std::max(1, static_cast<int>((p.zMax - p.zMin) / metresPerPixel));
  p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
  for (size_t k = 0; k < p.rgba.size(); k += 4) {
    p.rgba[k] = kGround.r, p.rgba[k + 1] = kGround.g, p.rgba[k + 2] = kGround.b, p.rgba[k + 3] = kGround.a;
  }
  const int thickness = std::max(1, static_cast<int>(std::lround(3.0f / metresPerPixel)));
  for (const Road& road : lanes.RoadData) {
    for (const Lane& lane : road.Lanes) {
      Vector3 from = lane.Bezier.GetPosition(0, true);
      for (int step = 1; step <= kLaneSteps; ++step) {
        const Vector3 to = lane.Bezier.GetPosition(static_cast<float>(step) / kLaneSteps, true);
        const Vector2 a = p.ToUv(from.x, from.z), b = p.ToUv(to.x, to.z);
        const float length = Vector2::Distance({a.x * p.width, a.y * p.height}, {b.x * p.width, b.y * p.height});
        const int dots = std::max(1, static_cast<int>(length));
        for (int d = 0; d <= dots; ++d) {
          const Vector2 at = Vector2::Lerp(a, b, static_cast<float>(d) / dots);
          Stamp(p, static_cast<int>(at.x * p.width), static_cast<int>(at.y * p.height), thickness / 2, kRoad);
        }
        from = to;
      }
    }
  }
  return p;
}

Vector2 MinimapPicture::ToUv(float x, float z) const {
  return {(x - xMin) / std::max(1e-3f, xMax - xMin), (zMax - z) / std::max(1e-3f, zMax - zMin)};
}

std::vector<MinimapMark> UncollectedNear(const CollectableManager& collectables, const std::vector<bool>& collected,
                                         int mapId, Vector3 player, float radius) {
  std::vector<MinimapMark> marks;
  UncollectedNear(collectables, collected, mapId, player, radius, marks);
  return marks;
}

void UncollectedNear(const CollectableManager& collectables, const std::vector<bool>& collected, int mapId,
                     Vector3 player, float radius, std::vector<MinimapMark>& marks) {
  marks.clear();
  const float radiusSq = radius * radius;
  for (size_t i = 0; i < collectables.collectables.size(); ++i) {
    const CollectableData& c = collectables.collectables[i];
    if (c.mapId != mapId || (i < collected.size() && collected[i])) continue;
    const float dx = c.spawnPosition.x - player.x, dz = c.spawnPosition.z - player.z;
    if (radius >= 0 && dx * dx + dz * dz > radiusSq) continue;
    marks.push_back({c.type, c.spawnPosition});
  }
}

void Minimap::Start() {
  GameObject* area = FindUiObject(gameObject().scene(), "MinimapArea");
  area_ = area ? area->GetComponent<UiCustomDraw>() : nullptr;
  if (!area_) {
    Log::Error("The ride's layout has no MinimapArea: no map in the ride");
    return;
  }
  area_->draw = [this](const Rect& corner) { DrawInRide(corner); };
  legend_ = FindUiObject(gameObject().scene(), "MinimapLegend");
  // The legend's swatches take the marks' own colours.
  const std::pair<const char*, Color32> swatches[] = {{"MinimapLegendPlayerSwatch", kPlayer},
                                                      {"MinimapLegendDonutSwatch", kDonut},
                                                      {"MinimapLegendBadgeSwatch", kBadge},
                                                      {"MinimapLegendJumpSwatch", kJump}};
  for (const auto& [name, colour] : swatches) {
    GameObject* swatch = FindUiObject(gameObject().scene(), name);
    if (UiSprite* sprite = swatch ? swatch->GetComponent<UiSprite>() : nullptr) sprite->SetColor(Color(colour));
  }
}

void Minimap::ShowLegend(bool show) {
  if (legend_ && legend_->activeSelf() != show) legend_->SetActive(show);
}

void Minimap::Update() {
  ScreenManager* screens = ScreenManager::instance;
  const bool riding = screens && screens->IsIngame();
  ShowLegend(riding && mode == Mode::Full);
  if (!Input::GetKeyDown(DesktopKeys::kMapKey) || UiModal::Front()) return;
  if (riding) mode = static_cast<Mode>((static_cast<int>(mode) + 1) % 3);
  ShowLegend(riding && mode == Mode::Full);
}

void Minimap::OnDestroy() {
  if (area_) area_->draw = nullptr;
  if (texture_ != 0) Draw2D::DestroyTexture(texture_);
  texture_ = 0;
}

void Minimap::EnsurePicture(int mapId) {
  if (pictureMap_ == mapId) return;
  pictureMap_ = mapId;
  picture_ = {};
  const TrafficLaneManager* traffic = TrafficLaneManager::Instance;
  if (traffic && mapId >= 0 && static_cast<size_t>(mapId) < traffic->TrafficData.size())
    picture_ = MinimapPicture::Draw(traffic->TrafficData[static_cast<size_t>(mapId)]);
  if (texture_ != 0) Draw2D::DestroyTexture(texture_);
  texture_ = picture_.empty() ? 0 : Draw2D::CreateTexture(picture_.width, picture_.height, picture_.rgba.data(), true);
}

void Minimap::DrawInRide(const Rect& corner) {
  if (mode == Mode::Off) return;
  ScreenManager* screens = ScreenManager::instance;
  const GameManager* game = GameManager::Instance;
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!screens || !game || !vehicles || !screens->IsIngame()) return;
  const VehicleData* vehicle = vehicles->GetActiveVehicle();
  if (!vehicle || !vehicle->BikeControl) return;
  const Transform& bike = vehicle->BikeControl->transform();
  DrawFrame(game->ActiveMapID(), bike.position(), bike.eulerAngles().y, Draw2D::screenSize(), corner);
}

void Minimap::DrawFrame(int mapId, Vector3 player, float headingDegrees, Vector2 screen, Rect corner) {
  EnsurePicture(mapId);
  if (picture_.empty() || screen.x <= 0 || screen.y <= 0) return;
  const bool full = mode == Mode::Full;
  // The whole city fits the screen's shorter side, portrait included.
  const float side = full ? std::min(screen.x, screen.y) * 0.92f : std::round(std::min(corner.width, corner.height));
  const Vector2 centre = full ? screen * 0.5f : corner.center();
  const float half = side * 0.5f;
  const Rect area = Rect::MinMaxRect(centre.x - half, centre.y - half, centre.x + half, centre.y + half);

  // The part of the picture on show: the whole city, or a square around the player.
  const float span = full ? std::max(picture_.xMax - picture_.xMin, picture_.zMax - picture_.zMin) : kCornerRadius * 2;
  const float midX = full ? (picture_.xMin + picture_.xMax) * 0.5f : player.x;
  const float midZ = full ? (picture_.zMin + picture_.zMax) * 0.5f : player.z;
  const Vector2 uvMin = picture_.ToUv(midX - span * 0.5f, midZ + span * 0.5f);
  const Vector2 uvMax = picture_.ToUv(midX + span * 0.5f, midZ - span * 0.5f);
  auto toScreen = [&](float x, float z) {
    return Vector2{area.xMin() + (x - (midX - span * 0.5f)) / span * side, area.yMin() + ((midZ + span * 0.5f) - z) / span * side};
  };

  vertices_.clear();
  indices_.clear();
  Box(vertices_, indices_, centre, half + 3, kFrame);
  Draw2D::Triangles(0, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  vertices_.clear();
  indices_.clear();
  const Vector2 corners[4] = {{area.xMin(), area.yMin()}, {area.xMax(), area.yMin()}, {area.xMax(), area.yMax()},
                              {area.xMin(), area.yMax()}};
  const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  Quad(vertices_, indices_, corners, uvs, Color32(255, 255, 255, 255));
  Draw2D::Triangles(texture_, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());

  // Marks and the player, kept inside the map's square.
  Draw2D::SetClipRect(&area);
  vertices_.clear();
  indices_.clear();
  const CollectableManager* collectables = CollectableManager::instance;
  const SaveDataManager* save = SaveDataManager::Instance;
  if (collectables && save) {
    UncollectedNear(*collectables, save->PlayerAnalytics.collectables, mapId, player,
                    full ? -1.0f : kCornerRadius * 1.5f, marks_);
    const float markHalf = full ? 3.5f : 4.5f;
    for (const MinimapMark& mark : marks_)
      Box(vertices_, indices_, toScreen(mark.position.x, mark.position.z), markHalf, ColourOf(mark.type));
  }
  // An arrow along the heading; screen y grows southwards.
  const Vector2 at = toScreen(player.x, player.z);
  const float radians = headingDegrees * Mathf::Deg2Rad;
  const Vector2 forward{std::sin(radians), -std::cos(radians)}, right{-forward.y, forward.x};
  const float size = full ? 9 : 8;
  const auto base = static_cast<uint16_t>(vertices_.size());
  vertices_.push_back({at + forward * size * 1.4f, {}, kPlayer});
  vertices_.push_back({at - forward * size + right * size, {}, kPlayer});
  vertices_.push_back({at - forward * size * 0.4f, {}, kPlayer});
  vertices_.push_back({at - forward * size - right * size, {}, kPlayer});
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<uint16_t>(base + k));
  Draw2D::Triangles(0, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  Draw2D::SetClipRect(nullptr);
}

}  // namespace vandrell
