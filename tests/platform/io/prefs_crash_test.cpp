#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/prefs_database.h"
#include "support/temp_folder.h"

namespace eng::test {
namespace {

using PrefsCrashTest = TempDataFolder;

constexpr size_t kReportsBeforeKill = 2000;

std::string BurstKey(int32_t i) {
  return "burst_" + std::to_string(i);
}

// Writes keys until killed, telling the parent each index whose Set has returned.
[[noreturn]] void WriteBurstForever(const std::filesystem::path& file, int reportFd) {
  PlayerPrefs::Open(file);
  for (int32_t i = 0;; ++i) {
    PlayerPrefs::SetInt(BurstKey(i), i);
    PlayerPrefs::SetString("last", BurstKey(i));
    if (i % 7 == 0) PlayerPrefs::EndOfFrame();
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
  }
}

TEST_F(PrefsCrashTest, EverySetThatReturnedSurvivesKillNine) {
  const std::filesystem::path file = folder_ / "prefs.sqlite";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    WriteBurstForever(file, pipeFds[1]);
  }
  close(pipeFds[1]);

  std::vector<int32_t> reported;
  int32_t index = 0;
  while (reported.size() < kReportsBeforeKill &&
         read(pipeFds[0], &index, sizeof index) == sizeof index) {
    reported.push_back(index);
  }
  ASSERT_EQ(kill(child, SIGKILL), 0);
  // Reports already in the pipe were also confirmed before the kill.
  while (read(pipeFds[0], &index, sizeof index) == sizeof index) reported.push_back(index);
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died mid-burst";
  ASSERT_GE(reported.size(), kReportsBeforeKill);

  PlayerPrefs::Open(file);
  for (int32_t i : reported) {
    ASSERT_EQ(PlayerPrefs::GetInt(BurstKey(i), -1), i) << "lost a confirmed write";
  }
  const std::string last = PlayerPrefs::GetString("last");
  EXPECT_TRUE(last == BurstKey(reported.back()) || last == BurstKey(reported.back() + 1)) << last;
}

// A first start killed at any moment leaves no store or a whole empty one: never a file the
// next start takes for damage. The kill lands later each round, sweeping the creation.
TEST_F(PrefsCrashTest, AFirstStartKilledAtAnyPointLeavesNoStoreOrAValidOne) {
  const std::filesystem::path file = folder_ / "prefs.sqlite";
  int stores = 0;
  for (int delayUs = 0; delayUs < 80000; delayUs += 2000) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      { PrefsDatabase store(file); }
      _exit(0);
    }
    usleep(useconds_t(delayUs));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (std::filesystem::exists(file)) ++stores;
    ErrorCapture capture;
    PrefsDatabase again(file);
    ASSERT_EQ(again.health().state, PrefsHealth::State::Writable)
        << "killed after " << delayUs << " us: " << again.health().why;
    ASSERT_TRUE(capture.errors.empty()) << capture.errors[0];
  }
  EXPECT_GT(stores, 0) << "no kill came after the store was made";
}

struct Damage {
  const char* name;
  bool keepHeader;  // damage the pages after a valid first page instead of the whole file
};

class CorruptStore : public PrefsCrashTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CorruptStore, IsMovedAsideKeptAndReplacedByAFreshStore) {
  const std::filesystem::path file = folder_ / "prefs.sqlite";
  std::vector<uint8_t> bytes(16384, 0);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  if (GetParam().keepHeader) {
    PlayerPrefs::Open(file);
    for (int i = 0; i < 400; ++i)
      PlayerPrefs::SetString("key" + std::to_string(i), std::string(64, 'v'));
    PlayerPrefs::Close();
    std::vector<uint8_t> real = *Files::ReadAllBytes(file);
    ASSERT_GT(real.size(), 3u * 4096u);
    std::copy(bytes.begin(), bytes.begin() + 4096, real.begin() + 4096);
    bytes = real;
  }
  ASSERT_TRUE(Files::WriteAllBytes(file, bytes));

  ErrorCapture capture;
  PlayerPrefs::Open(file);
  PlayerPrefs::SetInt("fresh", 1);

  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
      aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].filename().string().size(),
            std::string("prefs.sqlite.corrupt-20261222-195500").size());
  EXPECT_EQ(Files::ReadAllBytes(aside[0]), bytes) << "the old file is kept byte for byte";

  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find(aside[0].filename().string()), std::string::npos)
      << capture.errors[0];
  EXPECT_EQ(capture.errors[0].find(folder_.string()), std::string::npos)
      << "no machine path in the log";

  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1) << "the fresh store is a real file";
}

INSTANTIATE_TEST_SUITE_P(Damages, CorruptStore,
                         ::testing::Values(Damage{"Garbage", false}, Damage{"DamagedPages", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::test
