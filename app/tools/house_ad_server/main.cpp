// The game's house-ad server on loopback:
//   house_ad_server --cert server.pem --key server.key --settings data/services.json [--port N]
//   house_ad_server --posters FOLDER      writes the advert posters as PNG files and exits
// The port defaults to the one of the maker's house-ad URL in the settings.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "content/data_reader.h"
#include "house_ad_server.h"

namespace {

int WritePosters(const std::string& folder) {
  for (const vandrell::HouseAdServer::Game& game : vandrell::HouseAdServer::Games()) {
    const std::string path = folder + "/" + game.packageName.substr(game.packageName.rfind('.') + 1) + ".png";
    const std::vector<uint8_t> png = vandrell::HouseAdServer::Poster(game);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out) {
      std::fprintf(stderr, "house_ad_server: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  std::string cert, key, settings, posters;
  int port = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--cert")) cert = argv[i + 1];
    else if (!std::strcmp(argv[i], "--key")) key = argv[i + 1];
    else if (!std::strcmp(argv[i], "--settings")) settings = argv[i + 1];
    else if (!std::strcmp(argv[i], "--port")) port = std::stoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--posters")) posters = argv[i + 1];
  }
  if (!posters.empty()) return WritePosters(posters);
  if (cert.empty() || key.empty() || settings.empty()) {
    std::fprintf(stderr,
                 "usage: house_ad_server --cert FILE --key FILE --settings FILE [--port N]\n"
                 "       house_ad_server --posters FOLDER\n");
    return 2;
  }
  vandrell::DataValue data = vandrell::DataValue::ReadFile(settings);
  if (port < 0) {
    std::string url = data["houseAds"]["makerBaseUrl"].AsString();
    url = url.substr(url.find("://") + 3);
    port = std::stoi(url.substr(url.rfind(':') + 1));
  }
  vandrell::HouseAdServer server({cert, key});
  std::printf("house-ad server on https://127.0.0.1:%d\n", port);
  std::fflush(stdout);
  if (!server.Listen(port)) {
    std::fprintf(stderr, "house_ad_server: cannot listen on port %d with that certificate\n", port);
    return 1;
  }
  return 0;
} catch (const eng::DataError& e) {
  std::fprintf(stderr, "house_ad_server: %s\n", e.what());
  return 2;
}
