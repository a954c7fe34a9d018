// The game's time server on loopback:
//   time_server --cert server.pem --key server.key --settings data/services.json [--port N]
// The port defaults to the one of the game's time-server URL in the settings.
#include <cstdio>
#include <string>

#include "../loopback_https/server_command_line.h"
#include "time_server.h"

int main(int argc, char** argv) try {
  eng::CommandLine line(VANDRELL_COMMAND, "The game's trusted-time server on 127.0.0.1.");
  vandrell::ServerCommandLine server;
  server.AddTo(line);
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  if (server.cert.empty() || server.key.empty() || server.settings.empty()) {
    return line.Refuse("--cert, --key and --settings are all needed");
  }
  int port = 0;
  std::string validationKey;
  try {
    vandrell::DataValue data = vandrell::DataValue::ReadFile(server.settings);
    port = server.PortFrom(data["timeServer"]["baseUrl"].AsString());
    validationKey = data["timeServer"]["validationKey"].AsString();
  } catch (const std::exception& e) {
    return line.Fail(e.what());
  }
  vandrell::TimeServer timeServer({server.cert, server.key, validationKey, {}});
  std::printf("time server on https://127.0.0.1:%d\n", port);
  std::fflush(stdout);
  if (!timeServer.Listen(port)) {
    std::fprintf(stderr, VANDRELL_COMMAND ": cannot listen on port %d with that certificate\n", port);
    return 1;
  }
  return 0;
} catch (const eng::DataError& e) {
  std::fprintf(stderr, VANDRELL_COMMAND ": %s\n", e.what());
  return 2;
}
