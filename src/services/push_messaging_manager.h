#pragma once
// Push topics come with the push-and-social subsystem; until then the component the cloud
// start-up adds beside itself.

#include <string>

#include "platform/engine.h"

namespace vandrell {

class PushMessagingManager : public Component {
 public:
  std::string registrationToken;
};

}  // namespace vandrell
