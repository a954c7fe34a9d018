#include "platform/io/content_folder.h"

#include "platform/io/data_reader.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace eng {
namespace {

constexpr const char* kContentDirVariable = "VANDRELL_CONTENT_DIR";
constexpr const char* kMarkerFile = "session.json";

std::mutex gMutex;
std::filesystem::path gExplicit;
std::filesystem::path gFound;  // the walk's answer, kept: the program does not move

// An installed program finds ../share/vandrell beside its bin/; a build inside the checkout
// finds the nearest data/ above it.
std::filesystem::path FindNearExecutable() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  if (error) return {};
  const std::filesystem::path installed = folder.parent_path() / "share" / "vandrell";
  if (IsContentFolder(installed)) return installed;
  for (; !folder.empty(); folder = folder.parent_path()) {
    if (IsContentFolder(folder / "data")) return folder / "data";
    if (folder == folder.root_path()) break;
  }
  return {};
}

}  // namespace

bool IsContentFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / kMarkerFile, error);
}

std::filesystem::path ContentFolder() {
  std::lock_guard lock(gMutex);
  if (!gExplicit.empty()) return gExplicit;
  if (const char* env = std::getenv(kContentDirVariable); env && *env) {
    if (!IsContentFolder(env)) {
      throw DataError(std::string(kContentDirVariable) + " " + env + " holds no game content (no " + kMarkerFile + ")");
    }
    return env;
  }
  if (gFound.empty()) gFound = FindNearExecutable();
  if (gFound.empty()) {
    throw DataError(
        "The game's content folder was not found beside the program (../share/vandrell, or a data "
        "folder above it): pass --content-dir DIR or set VANDRELL_CONTENT_DIR to the content folder");
  }
  return gFound;
}

void SetContentFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(gMutex);
  gExplicit = folder;
}

}  // namespace eng
