#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whole-file access. A relative path is taken as relative to the persistent data folder.
namespace eng::Files {

bool Exists(const std::filesystem::path& path);

// nullopt when the file is missing or cannot be read.
std::optional<std::string> ReadAllText(const std::filesystem::path& path);
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path);

// Atomic replace: the data goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the target, so a reader sees either the old file or the whole new one.
bool WriteAllText(const std::filesystem::path& path, std::string_view text);
bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// True when the file is gone afterwards (also when it never existed).
bool Delete(const std::filesystem::path& path);

// The name itself when it is a plain file name safe to join to a folder: not empty, at most
// 255 bytes, no '/' or '\\', no "..", no control characters. Names built from downloaded data
// go through this before they touch the disk.
std::optional<std::string> SafeFileName(std::string_view name);

// PersistentDataPath() / name, or nullopt when name is not a SafeFileName.
std::optional<std::filesystem::path> InDataFolder(std::string_view name);
// The same in CacheFolder() (user_folders.h), for what can be fetched again.
std::optional<std::filesystem::path> InCacheFolder(std::string_view name);

}  // namespace eng::Files
