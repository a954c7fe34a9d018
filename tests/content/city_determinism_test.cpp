#include <gtest/gtest.h>

#include "content/maps/city_generator.h"
#include "content/maps/city_meshes.h"

namespace vandrell {
namespace {

TEST(CityGenerator, SameParametersGiveByteIdenticalMaps) {
  for (int id = 0; id < 3; ++id) {
    const MapParams params = LoadMapParams(id);
    const std::string first = SerializePlan(GenerateCity(params));
    const std::string second = SerializePlan(GenerateCity(params));
    EXPECT_EQ(first, second) << "map " << id;
  }
}

TEST(CityGenerator, GeometryIsRepeatableToo) {
  const CityPlan plan = GenerateCity(LoadMapParams(0));
  const CityMeshes a = BuildCityMeshes(plan);
  const CityMeshes b = BuildCityMeshes(plan);
  ASSERT_EQ(a.districts.size(), b.districts.size());
  for (size_t d = 0; d < a.districts.size(); ++d) {
    EXPECT_EQ(a.districts[d]->vertices, b.districts[d]->vertices);
    EXPECT_EQ(a.districts[d]->submeshes, b.districts[d]->submeshes);
  }
  EXPECT_EQ(a.road->vertices, b.road->vertices);
}

TEST(CityGenerator, ADifferentSeedGivesADifferentCity) {
  MapParams params = LoadMapParams(0);
  const std::string base = SerializePlan(GenerateCity(params));
  params.seed += 1;
  EXPECT_NE(base, SerializePlan(GenerateCity(params)));
}

}  // namespace
}  // namespace vandrell
