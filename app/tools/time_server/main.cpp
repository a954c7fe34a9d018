// The game's time server on loopback:
//   time_server --cert server.pem --key server.key --settings data/services.json [--port N]
// The port defaults to the one of the game's time-server URL in the settings.
#include <cstdio>
#include <cstring>
#include <string>

#include "content/data_reader.h"
#include "time_server.h"

int main(int argc, char** argv) try {
  std::string cert, key, settings;
  int port = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--cert")) cert = argv[i + 1];
    else if (!std::strcmp(argv[i], "--key")) key = argv[i + 1];
    else if (!std::strcmp(argv[i], "--settings")) settings = argv[i + 1];
    else if (!std::strcmp(argv[i], "--port")) port = std::stoi(argv[i + 1]);
  }
  if (cert.empty() || key.empty() || settings.empty()) {
    std::fprintf(stderr, "usage: time_server --cert FILE --key FILE --settings FILE [--port N]\n");
    return 2;
  }
  vandrell::DataValue data = vandrell::DataValue::ReadFile(settings);
  if (port < 0) {
    const std::string& url = data["timeServer"]["baseUrl"].AsString();
    port = std::stoi(url.substr(url.rfind(':') + 1));
  }
  vandrell::TimeServer server({cert, key, data["timeServer"]["validationKey"].AsString(), {}});
  std::printf("time server on https://127.0.0.1:%d\n", port);
  std::fflush(stdout);
  if (!server.Listen(port)) {
    std::fprintf(stderr, "time server: cannot listen on port %d with that certificate\n", port);
    return 1;
  }
  return 0;
} catch (const eng::DataError& e) {
  std::fprintf(stderr, "time_server: %s\n", e.what());
  return 2;
}
