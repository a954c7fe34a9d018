#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/layer_table.h"
#include "content/maps/city_generator.h"
#include "content/maps/lane_check.h"
#include "content/maps/lane_editor.h"
#include "content/maps/lane_overrides.h"
#include "content/maps/map_viewer.h"
#include "platform/engine.h"
#include "support/temp_folder.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

namespace vandrell {
namespace {

namespace fs = std::filesystem;

class LaneEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(MapParamsFile(0), params());
  }

  fs::path params() const { return folder_ / "map0.json"; }
  fs::path edits() const { return folder_ / "map0_lanes.json"; }
  void Write(const std::string& text) const { std::ofstream(edits()) << text; }

  eng::test::TempFolder folder_;
};

TEST_F(LaneEdits, SavedEditsComeBackBitForBitAndNoFileMeansNone) {
  EXPECT_TRUE(LoadLaneOverrides(edits()).empty());
  const std::vector<LaneOverride> saved = {
      {3, 1, {0.1f, -2.25f, 1e7f}, {5, 6, 7}, {}},
      {12, 0, {1, 2, 3}, {4, 5, 6}, {{0.3333333f, 0, 1}, {2, 1.0f / 3.0f, 0}}}};
  ASSERT_TRUE(SaveLaneOverrides(edits(), saved));
  const std::vector<LaneOverride> loaded = LoadLaneOverrides(edits());
  ASSERT_EQ(loaded.size(), 2u);
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(loaded[i].road, saved[i].road);
    EXPECT_EQ(loaded[i].lane, saved[i].lane);
    EXPECT_EQ(loaded[i].start, saved[i].start);
    EXPECT_EQ(loaded[i].end, saved[i].end);
    EXPECT_EQ(loaded[i].controlPoints, saved[i].controlPoints);
  }
}

TEST_F(LaneEdits, BadEditsFailTheLoadNamingTheFile) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"lanes": [{"road": 0, "lane": 0, "start": [1, 2], "end": [0, 0, 0], "controlPoints": []}]})",
       "map0_lanes.json: lanes[0]: a point is three numbers"},
      {R"({"lanes": [{"road": 0, "lane": 0, "start": [0, 0, 0], "end": [0, 0, 0],
           "controlPoints": [[0, 0, 0], [0, 0, 0], [0, 0, 0]]}]})",
       "at most 2 control points"},
      {R"({"lanes": [{"road": 99999, "lane": 0, "start": [0, 0, 0], "end": [0, 0, 0], "controlPoints": []}]})",
       "map0_lanes.json: no lane 0 on road 99999"},
      {R"({"lanes": [{"road": 0, "lane": 1, "start": [5, 0, 5], "end": [5, 0, 5], "controlPoints": []}]})",
       "map0_lanes.json: lane 1 on road 0 is shorter than 0.1 m"},
      {R"({"lanes": [{"road": 2, "lane": 0, "start": [5, 0, 5], "end": [5, 0, 5],
           "controlPoints": [[5, 0, 5], [5, 0, 5]]}]})",
       "map0_lanes.json: lane 0 on road 2 is shorter than 0.1 m"},
      {R"({"lanes": [{"lane": 0}]})", "road"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    try {
      GenerateCity(LoadMapParams(params()));
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST_F(LaneEdits, TheGeneratorAppliesEditsAndTheCheckerJudgesThem) {
  const CityPlan original = GenerateCity(LoadMapParams(params()));
  ASSERT_TRUE(CheckLaneNetwork(original.traffic, original.spawn.position).clean());
  const LaneBezierHandler& first = original.traffic.RoadData[0].Lanes[0].Bezier;
  ASSERT_EQ(first.controlPointCount(), 0);

  // A control point on the straight line keeps the lane's ends: the network stays sound.
  LaneBezierHandler bent = first;
  bent.AddBezierPoint();
  ASSERT_TRUE(SaveLaneOverrides(edits(), {{0, 0, bent.StartPoint, bent.EndPoint, bent.BezierPoints}}));
  const CityPlan curved = GenerateCity(LoadMapParams(params()));
  const LaneBezierHandler& applied = curved.traffic.RoadData[0].Lanes[0].Bezier;
  EXPECT_EQ(applied.controlPointCount(), 1);
  EXPECT_EQ(applied.GetPoint(1), bent.BezierPoints[0]);
  EXPECT_TRUE(CheckLaneNetwork(curved.traffic, curved.spawn.position).clean());

  // Reversing a lane breaks its joints, and the checker says so.
  ASSERT_TRUE(SaveLaneOverrides(edits(), {{0, 0, first.EndPoint, first.StartPoint, {}}}));
  const CityPlan reversed = GenerateCity(LoadMapParams(params()));
  const LaneCheckReport report = CheckLaneNetwork(reversed.traffic, reversed.spawn.position);
  EXPECT_GT(report.brokenJoints, 0);
  EXPECT_EQ(report.directionErrors, 0);  // rebaked with the edit
  EXPECT_EQ(report.lengthErrors, 0);
}

TEST_F(LaneEdits, TheViewerEditsThePickedLaneByKeysAndSavesIt) {
  Engine engine;
  PhysicsWorld::Install(engine);
  auto scripted = std::make_unique<ScriptedInput>();
  ScriptedInput& keys = *scripted;
  engine.AddSystem(std::make_unique<InputSystem>(std::move(scripted), std::vector<AxisDefinition>{}));
  BuildMapViewer(engine, 0);
  engine.RunFrames(2, 0.02f);
  GameObject* eye = engine.scene().FindWithTag("MainCamera");
  ASSERT_NE(eye, nullptr);
  LaneEditor* editor = eye->GetComponent<LaneEditor>();
  ASSERT_NE(editor, nullptr);
  editor->overridesFile = edits();

  auto press = [&](std::initializer_list<KeyCode> held) {
    for (KeyCode k : held) keys.SetKey(k, true);
    engine.RunFrames(1, 0.02f);
    keys.ReleaseAllKeys();
    engine.RunFrames(1, 0.02f);
  };
  press({KeyCode::Tab});
  ASSERT_TRUE(editor->editing());
  press({KeyCode::Space});  // the viewer starts looking at the street ahead of the spawn
  ASSERT_GE(editor->selectedRoad(), 0) << editor->status();
  const int road = editor->selectedRoad(), lane = editor->selectedLane();
  const int before = editor->traffic.RoadData[road].Lanes[lane].Bezier.controlPointCount();
  press({KeyCode::Alpha3});
  EXPECT_EQ(editor->traffic.RoadData[road].Lanes[lane].Bezier.controlPointCount(),
            std::min(before + 1, 2));
  press({KeyCode::LeftControl, KeyCode::S});
  EXPECT_NE(editor->status().find("lane check: clean"), std::string::npos) << editor->status();
  const std::vector<LaneOverride> saved = LoadLaneOverrides(edits());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].road, road);
  EXPECT_EQ(saved[0].lane, lane);
  Layers::ResetToDefaults();
}

}  // namespace
}  // namespace vandrell
