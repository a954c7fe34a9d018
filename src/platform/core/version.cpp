#include "platform/core/version.h"

#include "vandrell_build_commit.h"

namespace eng {

std::string_view VersionNumber() { return VANDRELL_VERSION; }

std::string_view BuildCommit() { return VANDRELL_BUILD_COMMIT; }

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on operator+ over the constant.
std::string VersionText() {
  std::string text(VersionNumber());
  if (!BuildCommit().empty()) text.append(" (commit ").append(BuildCommit()).append(")");
  return text;
}

std::string BuildId() {
  std::string id(VersionNumber());
  if (!BuildCommit().empty()) id.append("+").append(BuildCommit());
  return id;
}

}  // namespace eng
