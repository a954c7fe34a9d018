// Prints the salted hash entry of data/debug_tools.json for a new developer command word or
// console unlock sequence, so the secret itself never has to be written down in the repository.

#include <cstdio>
#include <string>

#include "platform/cli/command_line.h"
#include "platform/engine.h"

int main(int argc, char** argv) {
  eng::CommandLine line(VANDRELL_COMMAND,
                        "Prints the salted hash entry of data/debug_tools.json for a developer command word or "
                        "console unlock sequence.");
  std::string secret;
  int iterations = 100000;
  line.Text("SECRET", secret, "The command word or unlock sequence");
  line.Required();
  line.Number("ITERATIONS", iterations,
              "Hash rounds (default 100000; the unlock sequence, checked on every tap, uses 5000)", 1, 100000000);
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  const eng::SaltedHash hash = eng::Secrets::Make(secret, iterations);
  std::printf("{\"salt\": \"%s\", \"iterations\": %d, \"hash\": \"%s\"}\n", hash.saltHex.c_str(), hash.iterations,
              hash.hashHex.c_str());
  return 0;
}
