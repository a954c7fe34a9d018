#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/data_folder.h"
#include "platform/io/prefs.h"

namespace eng::test {

// Every test gets its own data folder, removed afterwards.
class TempDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrell-io-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    SetPersistentDataPath(folder_);
  }

  void TearDown() override {
    PlayerPrefs::Close();
    SetPersistentDataPath({});
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  std::filesystem::path folder_;
};

// Collects the error lines logged while it lives.
class ErrorCapture {
 public:
  ErrorCapture()
      : listener_(
            Log::AddListener([this](LogType type, std::string_view message, std::string_view) {
              if (type == LogType::Error) errors.emplace_back(message);
            })) {}
  ~ErrorCapture() { Log::RemoveListener(listener_); }

  std::vector<std::string> errors;

 private:
  int listener_;
};

}  // namespace eng::test
