#include "platform/io/data_folder.h"

#include "platform/io/data_reader.h"

#include <cstdlib>
#include <string>
#include <mutex>
#include <system_error>

namespace eng {

namespace {

constexpr const char* kGameFolder = "vandrell";
constexpr const char* kDataDirVariable = "VANDRELL_DATA_DIR";

std::mutex gMutex;
std::filesystem::path gExplicitPath;

// An unset or empty variable counts as absent.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

std::filesystem::path ChoosePath() {
  if (!gExplicitPath.empty()) return gExplicitPath;
  if (const char* dir = NonEmptyEnv(kDataDirVariable)) return dir;
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"))
    return std::filesystem::path(xdg) / kGameFolder;
  if (const char* home = NonEmptyEnv("HOME")) {
    return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
  }
  return std::filesystem::current_path() / kGameFolder;
}

}  // namespace

std::filesystem::path PersistentDataPath() {
  std::lock_guard lock(gMutex);
  std::filesystem::path path = ChoosePath();
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return path;
}

bool PersistentDataPathChosen() {
  std::lock_guard lock(gMutex);
  return !gExplicitPath.empty() || NonEmptyEnv(kDataDirVariable) != nullptr;
}

void RequireUsableDataPath() {
  std::lock_guard lock(gMutex);
  const std::filesystem::path path = ChoosePath();
  const std::string where = !gExplicitPath.empty()           ? "the data folder"
                            : NonEmptyEnv(kDataDirVariable) ? kDataDirVariable
                                                            : "the default data folder";
  std::error_code error;
  if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error))
    throw DataError(where + " '" + path.string() + "' is not a folder");
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path, error)) {
    throw DataError(where + " '" + path.string() + "' cannot be made: " +
                    (error ? error.message() : std::string("not a folder")));
  }
}

void SetPersistentDataPath(const std::filesystem::path& path) {
  std::lock_guard lock(gMutex);
  gExplicitPath = path;
}

}  // namespace eng
