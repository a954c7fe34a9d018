#include "autopilot/ride_controller.h"

#include <algorithm>
#include <cmath>

#include "bike/bike_control.h"
#include "input/input_manager.h"

namespace vandrell {
namespace {

constexpr float kMphToMps = 0.44704f;
constexpr float kArriveMetres = 2.5f;
constexpr float kLookWindow = 12;  // route points searched ahead for the nearest one
constexpr float kTurningMph = 8;
constexpr float kCircleMetres = 9;  // a bike at turning pace circles a point this near
constexpr float kCreepMph = 4;

Vector3 Level(Vector3 v) {
  return {v.x, 0, v.z};
}
float Flat(Vector3 a, Vector3 b) {
  return Level(a - b).magnitude();
}

// Degrees the route turns at point i.
float TurnAt(const std::vector<RoutePoint>& points, size_t i) {
  if (i == 0 || i + 1 >= points.size()) return 0;
  const Vector3 in = Level(points[i].position - points[i - 1].position);
  const Vector3 out = Level(points[i + 1].position - points[i].position);
  if (in.sqrMagnitude() < 1e-4f || out.sqrMagnitude() < 1e-4f) return 0;
  return Vector3::Angle(in, out);
}

}  // namespace

void RideController::Follow(Route route) {
  route_ = std::move(route);
  next_ = 0;
}

bool RideController::Arrived(Vector3 position) const {
  return !route_.points.empty() && next_ + 1 >= route_.points.size() &&
         Flat(route_.points.back().position, position) < kArriveMetres;
}

float RideController::metresLeft(Vector3 position) const {
  if (route_.points.empty()) return 0;
  float metres = Flat(position, route_.points[std::min(next_, route_.points.size() - 1)].position);
  for (size_t i = next_ + 1; i < route_.points.size(); ++i)
    metres += Flat(route_.points[i - 1].position, route_.points[i].position);
  return metres;
}

float RideController::BendSpeedAhead(Vector3 position, float& straightAhead,
                                     float& sharpestAhead) const {
  const float brake = style_.brakingMps2;
  float best = style_.cruiseMph;
  float along = Flat(position, route_.points[next_].position);
  straightAhead = -1;
  sharpestAhead = 0;
  for (size_t i = next_; i < route_.points.size() && along < 120; ++i) {
    if (i > next_) along += Flat(route_.points[i - 1].position, route_.points[i].position);
    const float turn = TurnAt(route_.points, i);
    if (along < 60) sharpestAhead = std::max(sharpestAhead, turn);
    if (straightAhead < 0 && turn > style_.nitroMaxTurnDegrees) straightAhead = along;
    float pointMph = Mathf::Lerp(style_.cruiseMph, style_.cornerMph, Mathf::Clamp01(turn / 90));
    if (route_.points[i].speedMph > 0) pointMph = route_.points[i].speedMph;
    // The speed now from which braking reaches pointMph by that point.
    const float v = pointMph * kMphToMps;
    best = std::min(best, std::sqrt(v * v + 2 * brake * along) / kMphToMps);
  }
  // The goal itself: arrive at a walking pace unless it is ridden through.
  const RoutePoint& last = route_.points.back();
  if (last.speedMph <= 0) {
    const float v = 4 * kMphToMps;
    const float toEnd = metresLeft(position);
    best = std::min(best, std::sqrt(v * v + 2 * brake * toEnd) / kMphToMps);
  }
  if (straightAhead < 0) straightAhead = along;
  return best;
}

float RideController::TrafficSpeed(const BikeControl& bike, Vector3 forward) const {
  const float speed = bike.Speed * kMphToMps;
  const float look = style_.trafficGapMetres + speed * style_.trafficLookSeconds;
  const uint32_t cars = Layers::GetMask({"Traffic", "TrafficDynamic"});
  RaycastHit hit;
  const Vector3 from = bike.transform().position() + Vector3::up * 0.8f;
  if (!Physics::SphereCast(from, 0.8f, forward, hit, look, cars, QueryTriggerInteraction::Ignore))
    return style_.cruiseMph * 2;
  const float room = std::max(0.0f, hit.distance - style_.trafficGapMetres);
  return std::sqrt(2 * style_.brakingMps2 * room) / kMphToMps;
}

RideInputs RideController::Steer(const BikeControl& bike) {
  RideInputs inputs;
  if (route_.points.empty()) return inputs;
  const Vector3 position = bike.transform().position();
  Vector3 forward = Level(bike.transform().forward());
  forward = forward.sqrMagnitude() > 1e-4f ? forward.normalized() : Vector3::forward;
  // Passed points: the nearest of the next few, and any point already behind the bike.
  size_t nearest = next_;
  float nearestDistance = Flat(route_.points[next_].position, position);
  for (size_t i = next_ + 1; i < route_.points.size() && i < next_ + kLookWindow; ++i) {
    const float d = Flat(route_.points[i].position, position);
    if (d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  next_ = nearest;
  while (next_ + 1 < route_.points.size() &&
         Flat(route_.points[next_].position, position) < kArriveMetres)
    ++next_;
  // The pursuit point.
  const float speed = bike.Speed * kMphToMps;
  const float look = Mathf::Clamp(3.5f + speed * 0.45f, 4.0f, 16.0f);
  Vector3 target = route_.points[next_].position;
  float along = Flat(position, target);
  for (size_t i = next_ + 1; i < route_.points.size() && along < look; ++i) {
    const float step = Flat(route_.points[i - 1].position, route_.points[i].position);
    const float part = std::min(1.0f, (look - along) / std::max(step, 0.01f));
    target = Vector3::Lerp(route_.points[i - 1].position, route_.points[i].position, part);
    along += step;
  }
  const Vector3 toTarget = Level(target - position);
  const float error =
      toTarget.sqrMagnitude() > 1e-4f ? Vector3::SignedAngle(forward, toTarget, Vector3::up) : 0;
  inputs.steer = Mathf::Clamp(error / 22, -1.0f, 1.0f);

  float straight = 0, sharpest = 0;
  float want = BendSpeedAhead(position, straight, sharpest);
  // Facing well off the route: turn at a pace at which touching a kerb or wall does not throw
  // the rider (a crash takes a sudden loss of 10 mph or more).
  if (std::fabs(error) > 50) want = std::min(want, kTurningMph);
  // Off to one side of a goal close by: at turning pace the bike circles round it for good, so
  // creep until it points at it.
  const bool creep = std::fabs(error) > 30 && route_.points.back().speedMph > 0 &&
                     metresLeft(position) < kCircleMetres;
  if (creep) want = std::min(want, kCreepMph);
  want = std::min(want, TrafficSpeed(bike, forward));
  targetMph_ = want;
  const float now = bike.Speed;
  if (now < want - 1.5f)
    inputs.pedal = Mathf::Clamp01((want - now) / 6 + 0.3f);
  else if (now > want + (creep ? 1 : 3))
    inputs.pedal = now > 4 ? -1.0f : 0.0f;
  else
    inputs.pedal = 0.15f;
  inputs.nitro = inputs.pedal >= 1 && straight >= style_.nitroStraightMetres &&
                 sharpest <= style_.nitroMaxTurnDegrees && std::fabs(error) < 8 && now > 20;
  return inputs;
}

void RideController::Apply(const RideInputs& inputs) {
  InputManager* input = InputManager::Instance;
  if (!input) return;
  input->SetAxis("Vertical_TouchInput", inputs.pedal);
  input->SetAxis("Horizontal_TouchInput", inputs.steer);
  input->SetAxis("Vertical_BoostInput", inputs.nitro ? 1.0f : 0.0f);
}

}  // namespace vandrell
