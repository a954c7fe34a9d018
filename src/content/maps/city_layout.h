#pragma once

#include "content/maps/city_plan.h"

namespace vandrell {

// Streets and ground of a city from its parameters: the junction grid with its heights, the
// road segments (bridges over the canal), the blocks between them, the margins and quay outside
// the outer ring road, the water and the edge walls. Block uses other than canal, margin and
// quay are left as buildings.
void LayOutStreets(CityPlan& plan);

// Picks park and plaza blocks among the ordinary blocks between the streets.
void AssignBlockUses(CityPlan& plan);

// Index of the district a ground position belongs to (one merged mesh set per district).
int DistrictAt(const CityPlan& plan, float x, float z);

int JunctionIndex(const CityPlan& plan, int column, int row);

}  // namespace vandrell
