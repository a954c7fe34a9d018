#include "platform/services/store/distribution_service.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>

#include "platform/io/data_folder.h"
#include "platform/services/store/service_thread.h"

namespace eng {
namespace {

struct State {
  std::mutex mutex;
  std::filesystem::path file;
  std::string startFailure;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

std::filesystem::path DistributionService::attributesFile() {
  std::lock_guard lock(state().mutex);
  if (!state().file.empty()) return state().file;
  return PersistentDataPath() / "distribution_attributes.json";
}

void DistributionService::SetAttributesFile(std::filesystem::path file) {
  std::lock_guard lock(state().mutex);
  state().file = std::move(file);
}

std::optional<std::string> DistributionService::ReadStoreName() {
  std::ifstream in(attributesFile());
  if (!in) return std::nullopt;
  nlohmann::json attributes = nlohmann::json::parse(in, nullptr, false);
  if (!attributes.is_object() || !attributes.contains("store") || !attributes["store"].is_string())
    return std::nullopt;
  return attributes["store"].get<std::string>();
}

void DistributionService::StartStoreClient(StartDone done) {
  std::string failure;
  {
    std::lock_guard lock(state().mutex);
    failure = state().startFailure;
  }
  ServiceThread::Run([done = std::move(done), failure] { done(failure); });
}

void DistributionService::SetStartFailure(std::string error) {
  std::lock_guard lock(state().mutex);
  state().startFailure = std::move(error);
}

}  // namespace eng
