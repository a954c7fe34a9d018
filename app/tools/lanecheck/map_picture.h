#pragma once

#include <string>

#include "content/maps/city_plan.h"

namespace vandrell {

// The city from above: ground by use, water, roads, buildings, lanes with arrows (junction
// paths coloured by their wait flags), ramps with their flight, collectables by type and the
// spawn point. metresPerPixel sets the scale.
bool WriteMapPicture(const CityPlan& plan, const std::string& path, float metresPerPixel);

}  // namespace vandrell
