#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vandrell {

// The game's time server: HTTPS on loopback, answering
//   GET /gettime.php?token=<token>&key=1
// with {"Timestamp": <seconds since 1970 UTC>, "ValidationToken": <token scrambled with the
// shared validation key>}.
class TimeServer {
 public:
  struct Options {
    std::filesystem::path certificateFile;
    std::filesystem::path privateKeyFile;
    std::string validationKey;
    // The clock it reports; the system clock when empty.
    std::function<int64_t()> clock;
  };

  explicit TimeServer(Options options);
  ~TimeServer();

  // Listens on 127.0.0.1 (port 0 picks a free one) on a thread of its own; returns the port,
  // or -1 when the certificate cannot be loaded or the port cannot be bound.
  int Start(int port = 0);
  // Serves on the calling thread until Stop(); false when it could not listen.
  bool Listen(int port);
  void Stop();

  // The answer body for one token.
  std::string Answer(const std::string& token) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vandrell
