#include "time_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "session/save_data_manager.h"

namespace vandrell {

struct TimeServer::Impl {
  Options options;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  SaveDataManager scrambler;  // only its keyed XOR routine is used
};

TimeServer::TimeServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (!impl_->options.clock)
    impl_->options.clock = [] {
      return int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count());
    };
  impl_->server = std::make_unique<httplib::SSLServer>(impl_->options.certificateFile.c_str(),
                                                       impl_->options.privateKeyFile.c_str());
  impl_->server->Get("/gettime.php", [this](const httplib::Request& request, httplib::Response& response) {
    if (!request.has_param("token") || request.get_param_value("key") != "1") {
      response.status = 400;
      return;
    }
    response.set_content(Answer(request.get_param_value("token")), "application/json");
  });
}

TimeServer::~TimeServer() { Stop(); }

std::string TimeServer::Answer(const std::string& token) const {
  nlohmann::json answer = {{"Timestamp", impl_->options.clock()},
                           {"ValidationToken", impl_->scrambler.XORString(token, impl_->options.validationKey)}};
  return answer.dump();
}

int TimeServer::Start(int port) {
  if (!impl_->server->is_valid()) return -1;
  int bound = port == 0 ? impl_->server->bind_to_any_port("127.0.0.1")
                        : (impl_->server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) return -1;
  impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
  while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

bool TimeServer::Listen(int port) {
  return impl_->server->is_valid() && impl_->server->listen("127.0.0.1", port);
}

void TimeServer::Stop() {
  if (impl_->server) impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace vandrell
