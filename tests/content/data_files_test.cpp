#include <gtest/gtest.h>

#include <stdexcept>

#include "content/data_reader.h"
#include "content/layer_table.h"
#include "content/maps/map_params.h"
#include "platform/engine.h"

namespace vandrell {
namespace {

TEST(DataReader, NamesTheMissingKeyAndTheBadValue) {
  const DataValue d = DataValue::Parse(R"({"a": {"b": [1, 2.5]}, "c": "x"})", "test.json");
  EXPECT_EQ(d["a"]["b"][0].AsInt(), 1);
  EXPECT_FLOAT_EQ(d["a"]["b"][1].AsFloat(), 2.5f);
  try {
    (void)d["a"]["missing"];
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("test.json: a has no key 'missing'"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW((void)d["a"]["b"][1].AsInt(), std::runtime_error);
  EXPECT_THROW((void)d["c"].AsNumber(), std::runtime_error);
  EXPECT_THROW(DataValue::Parse(R"({"a": 1,})", "bad.json"), std::runtime_error);
  EXPECT_THROW(DataValue::Parse(R"({"a": 1, "a": 2})", "twice.json"), std::runtime_error);
}

TEST(DataFiles, EveryMapFileLoads) {
  for (int id = 0; id < 3; ++id) EXPECT_EQ(LoadMapParams(id).mapId, id);
}

TEST(DataFiles, TheLayerTableNamesTheGameLayers) {
  Layers::ResetToDefaults();
  ApplyLayerTable();
  for (const char* name :
       {"Road", "World", "Traffic", "Player", "Bike", "Collectable", "Props", "Water"}) {
    EXPECT_GE(Layers::NameToLayer(name), 0) << name;
  }
  EXPECT_EQ(Layers::NameToLayer("Water"), 4);
  Layers::ResetToDefaults();
}

}  // namespace
}  // namespace vandrell
