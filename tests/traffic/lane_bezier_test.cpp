#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "traffic/bezier.h"
#include "traffic/lane_bezier_handler.h"

namespace vandrell {
namespace {

LaneBezierHandler MakeLane(Vector3 start, Vector3 end, std::vector<Vector3> controls = {}) {
  LaneBezierHandler lane;
  lane.StartPoint = start;
  lane.EndPoint = end;
  lane.BezierPoints = std::move(controls);
  lane.UpdateCachedPoints();
  return lane;
}

TEST(LaneBezier, EndsAreExactAndStraightLanesExtrapolate) {
  const LaneBezierHandler curved = MakeLane({0, 0, 0}, {10, 0, 10}, {{5, 0, 0}, {10, 0, 5}});
  for (bool useCurve : {false, true}) {
    EXPECT_EQ(curved.GetPosition(0.0f, useCurve), Vector3(0, 0, 0));
    EXPECT_EQ(curved.GetPosition(1.0f, useCurve), Vector3(10, 0, 10));
  }
  EXPECT_EQ(curved.GetPosition(1.5f, true), Vector3(10, 0, 10));  // the curve clamps t
  const LaneBezierHandler straight = MakeLane({0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(straight.GetPosition(1.5f, false), Vector3(15, 0, 0));
  EXPECT_EQ(straight.GetPosition(1.5f, true), Vector3(15, 0, 0));  // no control points: the line
}

TEST(LaneBezier, LengthSkipsTheLastTenthAndIsKeptOnceMeasured) {
  EXPECT_NEAR(Bezier::GetLength({0, 0, 0}, {10.0f / 3, 0, 0}, {20.0f / 3, 0, 0}, {10, 0, 0}, 10),
              9.0f, 1e-4f);
  LaneBezierHandler lane = MakeLane({0, 0, 0}, {10, 0, 0}, {{10.0f / 3, 0, 0}, {20.0f / 3, 0, 0}});
  EXPECT_NEAR(lane.GetLength(10), 9.0f, 1e-4f);
  lane.SetPoint(3, {100, 0, 0});
  EXPECT_EQ(lane.GetPoint(3), Vector3(100, 0, 0));
  EXPECT_NEAR(lane.GetLength(50), 9.0f, 1e-4f);
  EXPECT_FLOAT_EQ(MakeLane({0, 0, 0}, {3, 4, 0}).GetLength(10), 5.0f);
}

TEST(LaneBezier, AccuracyOfOneIsAnErrorAndMeasuresNothing) {
  std::string logged;
  const int id = Log::AddListener([&](LogType type, std::string_view message, std::string_view) {
    if (type == LogType::Error) logged = message;
  });
  EXPECT_EQ(Bezier::GetLength({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1), 0.0f);
  Log::RemoveListener(id);
  EXPECT_EQ(logged, "GetLength accuracy must be higher than 1!");
}

TEST(LaneBezier, DirectionIndexRoundsHalvesToEven) {
  LaneBezierHandler lane;
  for (int i = 0; i < 6; ++i) lane.CachedDir[i] = Quaternion::Euler(0.0f, i * 10.0f, 0.0f);
  const struct {
    float t;
    int index;
  } cases[] = {{0.49f, 2}, {0.5f, 2},  {0.7f, 4},  {0.1f, 0}, {0.3f, 2},
               {0.9f, 4},  {0.95f, 5}, {-1.0f, 0}, {2.0f, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(lane.GetDirection(c.t), lane.CachedDir[c.index]) << "t = " << c.t;
}

TEST(LaneBezier, BakedDirectionsFaceAlongTheCurve) {
  LaneBezierHandler lane = MakeLane({0, 0, 0}, {10, 0, 10}, {{5.5f, 0, 0}, {10, 0, 4.5f}});
  lane.BakeDirections();
  EXPECT_LT(Vector3::Angle(lane.CachedDir[0] * Vector3::forward, Vector3::right), 0.01f);
  EXPECT_LT(Vector3::Angle(lane.CachedDir[5] * Vector3::forward, Vector3::forward), 0.01f);
  // A quadratic lane up a slope pitches with it.
  LaneBezierHandler ramp = MakeLane({0, 0, 0}, {0, 2, 20}, {{0, 3, 10}});
  ramp.BakeDirections();
  EXPECT_GT((ramp.CachedDir[0] * Vector3::forward).y, 0.2f);
  EXPECT_LT((ramp.CachedDir[5] * Vector3::forward).y, 0.0f);
}

}  // namespace
}  // namespace vandrell
