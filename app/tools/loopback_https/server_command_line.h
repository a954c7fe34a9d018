#pragma once
// The command line both loopback servers share: the certificate, its key, the game's service
// settings and an optional port that otherwise comes from the URL the game is given.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "content/data_reader.h"
#include "platform/cli/command_line.h"

namespace vandrell {

struct ServerCommandLine {
  std::string cert, key, settings;
  int port = -1;  // -1: the port of the settings' URL

  void AddTo(eng::CommandLine& line) {
    line.Text("--cert FILE", cert, "The server's certificate (PEM)", Readable);
    line.Text("--key FILE", key, "The certificate's private key (PEM)", Readable);
    line.Text("--settings FILE", settings, "The game's service settings (data/services.json)", Readable);
    line.Number("--port N", port, "Listen on port N instead of the one in the settings' URL", 1, 65535);
  }

  // The port to listen on: --port, else the one ending the given URL of the settings.
  int PortFrom(const std::string& url) const {
    if (port > 0) return port;
    const size_t colon = url.rfind(':');
    std::string digits = colon == std::string::npos ? "" : url.substr(colon + 1);
    digits = digits.substr(0, digits.find('/'));
    size_t end = 0;
    const int found = digits.empty() ? 0 : std::stoi(digits, &end);
    if (end != digits.size() || found < 1 || found > 65535) {
      throw std::runtime_error("the URL " + url + " in " + settings + " names no port");
    }
    return found;
  }

 private:
  static std::string Readable(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? std::string() : "no readable file at '" + path + "'";
  }
};

}  // namespace vandrell
