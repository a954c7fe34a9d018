#pragma once
// The advert layer of the game scene, from data/ads.json: the simulated network's rules and
// the manager's settings and identifiers.

#include "ads/ad_manager.h"
#include "content/data_reader.h"

namespace vandrell {

void ApplyAdSettings(AdManager& manager, const DataValue& settings);
SimulatedAdOptions ReadSimulatedAdOptions(const DataValue& network);
// Installs the simulated network and adds the configured manager to the object.
AdManager& AddAdverts(GameObject& managers);

}  // namespace vandrell
