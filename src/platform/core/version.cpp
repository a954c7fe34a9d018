#include "platform/core/version.h"

#include "vandrell_build_commit.h"

namespace eng {

std::string_view VersionNumber() { return VANDRELL_VERSION; }

std::string_view BuildCommit() { return VANDRELL_BUILD_COMMIT; }

std::string VersionText() {
  std::string text(VersionNumber());
  if (!BuildCommit().empty()) text += " (commit " + std::string(BuildCommit()) + ")";
  return text;
}

std::string BuildId() {
  std::string id(VersionNumber());
  if (!BuildCommit().empty()) id += "+" + std::string(BuildCommit());
  return id;
}

}  // namespace eng
