#pragma once

#include <string>

#include "content/maps/city_plan.h"

namespace vandrell {

// The whole city from its parameters; deterministic.
CityPlan GenerateCity(const MapParams& params);

// Every field of the plan as bytes (floats bit for bit), for comparing two generations.
std::string SerializePlan(const CityPlan& plan);

}  // namespace vandrell
