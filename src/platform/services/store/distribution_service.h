#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace eng {

// The multi-store distribution client. Its attributes file (JSON {"store": "<NAME>"}) names the
// store the build was installed from; its store client starts asynchronously and answers on the
// service thread.
class DistributionService {
 public:
  // The "store" of the attributes file; nullopt when the file is missing or unreadable.
  static std::optional<std::string> ReadStoreName();
  // Defaults to the data folder's "distribution_attributes.json".
  static std::filesystem::path attributesFile();
  static void SetAttributesFile(std::filesystem::path file);

  // error is empty on success.
  using StartDone = std::function<void(const std::string& error)>;
  static void StartStoreClient(StartDone done);
  // Failure switch: a non-empty error makes every start fail with it.
  static void SetStartFailure(std::string error);
};

}  // namespace eng
