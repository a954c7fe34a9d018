#pragma once

// The chief header of the outside services: everything game code may use of them.

#include "platform/services/analytics/analytics_service.h"
#include "platform/services/native/helper_library.h"
