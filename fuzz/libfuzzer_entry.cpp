// libFuzzer's entry point over one of the seeded driver's targets, chosen at build time
// (VANDRELL_FUZZ_TARGET). A rejection by a std::exception is the expected answer; a crash,
// a sanitizer report, a hang or any other exception is a finding.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "platform/core/log.h"
#include "targets.h"

namespace {

const vandrell::fuzz::Target& Chosen() {
  static const vandrell::fuzz::Target* chosen = [] {
    for (const auto& target : vandrell::fuzz::AllTargets())
      if (target.name == std::string_view(VANDRELL_FUZZ_TARGET)) return &target;
    std::abort();
  }();
  return *chosen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Rejected inputs log their reason; thousands of lines would only slow the run.
  eng::Log::SetEchoToStderr(false);
  Chosen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vandrell::fuzz::Bytes input(data, data + size);
  try {
    Chosen().run(input);
  } catch (const std::exception&) {
    // A rejection.
  }
  return 0;
}
