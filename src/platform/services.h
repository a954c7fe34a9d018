#pragma once

// The chief header of the outside services: everything game code may use of them.

#include "platform/services/ads/simulated_ad_network.h"
#include "platform/services/analytics/analytics_service.h"
#include "platform/services/native/helper_library.h"
#include "platform/services/http/http.h"
#include "platform/services/push/push_service.h"
#include "platform/services/social/social_sdk.h"
#include "platform/services/store/distribution_service.h"
