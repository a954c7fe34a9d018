#pragma once

#include <vector>

#include "content/maps/city_plan.h"
#include "platform/engine.h"

namespace vandrell {

class TrafficLaneManager;

// The traffic manager with the cities' lane networks, the car and spark templates, the impact
// sounds and the layer classes, on its own object.
TrafficLaneManager& BuildTrafficManager(Scene& scene, const std::vector<CityPlan>& cities);

// Makes the props under each map's "Props" group loose props that stay frozen until the player
// knocks them, each group with an UnfreezeManager.
void AddLooseProps(Scene& scene);

}  // namespace vandrell
