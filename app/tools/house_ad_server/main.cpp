// The game's house-ad server on loopback:
//   house_ad_server --cert server.pem --key server.key --settings data/services.json [--port N]
//   house_ad_server --posters FOLDER      writes the advert posters as PNG files and exits
// The port defaults to the one of the maker's house-ad URL in the settings.
#include <cstdio>
#include <fstream>
#include <string>

#include "../loopback_https/server_command_line.h"
#include "house_ad_server.h"

namespace {

int WritePosters(const std::string& folder) {
  for (const vandrell::HouseAdServer::Game& game : vandrell::HouseAdServer::Games()) {
    const std::string path = folder + "/" + game.packageName.substr(game.packageName.rfind('.') + 1) + ".png";
    const std::vector<uint8_t> png = vandrell::HouseAdServer::Poster(game);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out) {
      std::fprintf(stderr, VANDRELL_COMMAND ": cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  eng::CommandLine line(VANDRELL_COMMAND, "The house-ad server of our made-up games on 127.0.0.1.");
  vandrell::ServerCommandLine server;
  server.AddTo(line);
  std::string posters;
  line.Text("--posters FOLDER", posters, "Write the advert posters as PNG files into FOLDER and exit");
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  if (!posters.empty()) return WritePosters(posters);
  if (server.cert.empty() || server.key.empty() || server.settings.empty()) {
    return line.Refuse("--cert, --key and --settings are all needed, or --posters FOLDER");
  }
  int port = 0;
  try {
    vandrell::DataValue data = vandrell::DataValue::ReadFile(server.settings);
    port = server.PortFrom(data["houseAds"]["makerBaseUrl"].AsString());
  } catch (const std::exception& e) {
    return line.Fail(e.what());
  }
  vandrell::HouseAdServer adServer({server.cert, server.key});
  std::printf("house-ad server on https://127.0.0.1:%d\n", port);
  std::fflush(stdout);
  if (!adServer.Listen(port)) {
    std::fprintf(stderr, VANDRELL_COMMAND ": cannot listen on port %d with that certificate\n", port);
    return 1;
  }
  return 0;
} catch (const eng::DataError& e) {
  std::fprintf(stderr, VANDRELL_COMMAND ": %s\n", e.what());
  return 2;
}
