#include "platform/io/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/io/data_folder.h"
#include "platform/io/user_folders.h"

namespace eng::Files {

namespace {

constexpr size_t kMaxFileNameBytes = 255;

std::filesystem::path Resolve(const std::filesystem::path& path) {
  return path.is_relative() ? PersistentDataPath() / path : path;
}

template <typename Container>
std::optional<Container> ReadAll(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path resolved = Resolve(path);
  if (!std::filesystem::is_regular_file(resolved, error)) return std::nullopt;
  std::ifstream in(resolved, std::ios::binary);
  if (!in) return std::nullopt;
  Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

bool WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A rename is only durable once the folder entry itself is on disk.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = target;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

bool WriteAtomically(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  const std::filesystem::path target = Resolve(path);
  const std::filesystem::path temporary = TemporaryBeside(target);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteFully(fd, data, size) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());
  return true;
}

}  // namespace

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(Resolve(path), error);
}

std::optional<std::string> ReadAllText(const std::filesystem::path& path) {
  return ReadAll<std::string>(path);
}

std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path) {
  return ReadAll<std::vector<uint8_t>>(path);
}

bool WriteAllText(const std::filesystem::path& path, std::string_view text) {
  return WriteAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  return WriteAtomically(path, bytes.data(), bytes.size());
}

bool Delete(const std::filesystem::path& path) {
  // An empty path would resolve to the data folder itself.
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::remove(Resolve(path), error);
  return !error;
}

std::optional<std::string> SafeFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxFileNameBytes) return std::nullopt;
  if (name == "." || name.find("..") != std::string_view::npos) return std::nullopt;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return std::nullopt;
  }
  return std::string(name);
}

namespace {

template <class Folder>
std::optional<std::filesystem::path> InFolder(Folder folder, std::string_view name) {
  std::optional<std::string> safe = SafeFileName(name);
  if (!safe) return std::nullopt;
  return folder() / *safe;
}

}  // namespace

std::optional<std::filesystem::path> InDataFolder(std::string_view name) {
  return InFolder(PersistentDataPath, name);
}

std::optional<std::filesystem::path> InCacheFolder(std::string_view name) { return InFolder(CacheFolder, name); }

}  // namespace eng::Files
