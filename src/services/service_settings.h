#pragma once

#include "content/data_reader.h"
#include "platform/engine.h"

namespace vandrell {

// Adds the store-identity and trusted-time managers with their settings (data/services.json):
// the target store, the time server's base URL and validation key, and the authorities the
// HTTP client trusts (empty: the system's own, or VANDRELL_CA_BUNDLE's file when it is set).
void AddStoreAndTimeServices(GameObject& managers, const DataValue& settings);

}  // namespace vandrell
