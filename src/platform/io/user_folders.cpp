/*
 * Works out which per-user folders the game writes to, from environment variables with home-based
 * fallbacks. The cache, state and pictures functions first ask whether the data folder was chosen
 * explicitly, and only otherwise look at the desktop's locations. Their result passes through
 * Made, which creates the folder, while DesktopPicturesFolder only reads a setting and creates
 * nothing. Nothing is cached, so each call reads the environment again.
 */
#include "platform/io/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/io/data_folder.h"

namespace eng {
namespace {

constexpr const char* kGameFolder = "vandrell";
constexpr const char* kPicturesSubfolder = "Vandrell";  // beside the player's own pictures

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

std::filesystem::path Home() {
  const char* home = NonEmptyEnv("HOME");
  return home ? std::filesystem::path(home) : std::filesystem::current_path();
}

// $VARIABLE/vandrell, else ~/<fallback>/vandrell, as the XDG base directories name them.
std::filesystem::path BaseDirectory(const char* variable, const char* fallback) {
  if (const char* dir = NonEmptyEnv(variable); dir && std::filesystem::path(dir).is_absolute()) {
    return std::filesystem::path(dir) / kGameFolder;
  }
  return Home() / fallback / kGameFolder;
}

// The error_code overload keeps a failed creation from throwing; the path comes back either way,
// so it may not exist.
std::filesystem::path Made(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

}  // namespace

std::filesystem::path DesktopPicturesFolder() {
  const char* config = NonEmptyEnv("XDG_CONFIG_HOME");
  std::ifstream file((config ? std::filesystem::path(config) : Home() / ".config") / "user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  std::string line;
  while (std::getline(file, line)) {
    // rfind with position 0 is a starts-with test, so commented-out entries are skipped; it also
    // rejects empty lines before back() runs.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    std::filesystem::path folder;
    if (value.rfind("$HOME", 0) == 0) {
      // relative_path drops the leading slash, since joining an absolute path would replace
      // Home(): "$HOME/Pictures" gives "/Pictures", then "Pictures".
      folder = Home() / std::filesystem::path(value.substr(5)).relative_path();
    } else if (!value.empty() && value[0] == '/') {
      folder = value;
    } else {
      return {};
    }
    folder = folder.lexically_normal();
    // Normalizing keeps a trailing slash, so "$HOME/" and "$HOME" need separate comparisons.
    if (folder == Home().lexically_normal() || folder == (Home() / "").lexically_normal()) return {};
    return folder;
  }
  return {};
}

std::filesystem::path CacheFolder() {
  if (PersistentDataPathChosen()) return Made(PersistentDataPath() / "cache");
  return Made(BaseDirectory("XDG_CACHE_HOME", ".cache"));
}

std::filesystem::path StateFolder() {
  if (PersistentDataPathChosen()) return Made(PersistentDataPath() / "logs");
  return Made(BaseDirectory("XDG_STATE_HOME", ".local/state"));
}

std::filesystem::path PicturesFolder() {
  if (!PersistentDataPathChosen()) {
    if (const std::filesystem::path desktop = DesktopPicturesFolder(); !desktop.empty()) {
      return Made(desktop / kPicturesSubfolder);
    }
  }
  return Made(PersistentDataPath() / "pictures");
}

}  // namespace eng
