#pragma once

#include <vector>

#include "content/data_reader.h"
#include "platform/engine.h"
#include "traffic/traffic_records.h"

namespace vandrell {

// The traffic-car templates of data/traffic/cars.json (one per kind) under the given inactive
// root, each on the "Traffic" layer with wheels, horn, hazard lights, body, collider,
// AICarHandler and VehicleRefData.
std::vector<CarData> BuildTrafficCarTemplates(Scene& scene, Transform& root, const DataValue& cars);

// The spark effect the traffic pools, under the same root.
GameObject& BuildSparkTemplate(Scene& scene, Transform& root, const DataValue& sparks);

}  // namespace vandrell
