// What the store does with a file it may not write or read: it never moves an intact file,
// never loses what it could read, and says why. The cases run in a child process as the player;
// under root the child drops to the "nobody" user, so files owned by root are another user's.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "support/temp_folder.h"

namespace eng::test {
namespace {

constexpr uid_t kNobody = 65534;

bool IsRoot() { return geteuid() == 0; }

class PrefsAccessTest : public TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    // The player's own folder, inside the test's folder (which only root may enter).
    chmod(folder_.c_str(), 0755);
    home_ = folder_ / "player";
    std::filesystem::create_directory(home_);
    OwnByPlayer(home_);
    file_ = home_ / "prefs.sqlite";
  }

  void TearDown() override {
    chmod(home_.c_str(), 0755);
    TempDataFolder::TearDown();
  }

  static void OwnByPlayer(const std::filesystem::path& path) {
    if (IsRoot()) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
  }

  // A store with the player's progress in it, written and closed.
  void WriteProgress(const std::filesystem::path& file) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetString("SavedData_Analytics", "progress");
    PlayerPrefs::Close();
  }

  // Opens the store as the player in a child process; the child reports the state, the reason,
  // the stored progress, whether a set reads back, and the error lines.
  std::string OpenAsPlayer() {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      if (IsRoot() && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
      std::string errors;
      int listener = Log::AddListener([&](LogType type, std::string_view message, std::string_view) {
        if (type == LogType::Error) errors += std::string(message) + "\n";
      });
      PlayerPrefs::Open(file_);
      PrefsHealth health = PlayerPrefs::Health();
      std::string progress = PlayerPrefs::GetString("SavedData_Analytics", "none");
      PlayerPrefs::SetInt("CameraAngle", 2);
      const bool setReadsBack = PlayerPrefs::GetInt("CameraAngle") == 2;
      PlayerPrefs::Close();
      Log::RemoveListener(listener);
      const std::string report = std::to_string(int(health.state)) + "|" + health.why + "|" + progress + "|" +
                                 (setReadsBack ? "set" : "lost") + "|" + errors;
      ssize_t written = write(pipeEnds[1], report.data(), report.size());
      _exit(written == ssize_t(report.size()) ? 0 : 4);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return report;
  }

  static std::string State(PrefsHealth::State state) { return std::to_string(int(state)) + "|"; }

  bool AnythingMovedAside() const {
    for (const auto& entry : std::filesystem::directory_iterator(home_))
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
  }

  std::filesystem::path home_, file_;
};

TEST_F(PrefsAccessTest, AReadOnlyFolderIsReadAndNothingIsMovedOrWritten) {
  WriteProgress(file_);
  OwnByPlayer(file_);
  const auto before = Files::ReadAllBytes(file_);
  ASSERT_EQ(chmod(home_.c_str(), 0555), 0);
  const std::string report = OpenAsPlayer();
  EXPECT_EQ(report.rfind(State(PrefsHealth::State::ReadOnly) + "the save folder is read-only|progress|set|", 0), 0u)
      << report;
  EXPECT_NE(report.find("cannot be written"), std::string::npos) << report;
  EXPECT_FALSE(AnythingMovedAside());
  EXPECT_EQ(Files::ReadAllBytes(file_), before);
}

TEST_F(PrefsAccessTest, AnotherUsersReadableFileIsReadButNotWritten) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to make a file that belongs to another user";
  WriteProgress(file_);  // owned by root, mode 644
  chmod(file_.c_str(), 0644);
  const auto before = Files::ReadAllBytes(file_);
  const std::string report = OpenAsPlayer();
  EXPECT_EQ(report.rfind(State(PrefsHealth::State::ReadOnly) +
                             "the save file is write-protected or belongs to another user|progress|set|",
                         0),
            0u)
      << report;
  EXPECT_FALSE(AnythingMovedAside());
  EXPECT_EQ(Files::ReadAllBytes(file_), before);
}

TEST_F(PrefsAccessTest, AnotherUsersPrivateFileIsLeftUntouched) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to make a file that belongs to another user";
  WriteProgress(file_);  // as after one run under sudo: root's, mode 600
  chmod(file_.c_str(), 0600);
  const auto before = Files::ReadAllBytes(file_);
  const std::string report = OpenAsPlayer();
  EXPECT_EQ(report.rfind(State(PrefsHealth::State::Unavailable) + "the save file cannot be opened", 0), 0u) << report;
  EXPECT_NE(report.find("|none|set|"), std::string::npos) << "the session runs on defaults in memory: " << report;
  EXPECT_NE(report.find("left untouched"), std::string::npos) << report;
  EXPECT_FALSE(AnythingMovedAside());
  EXPECT_EQ(Files::ReadAllBytes(file_), before);
}

TEST_F(PrefsAccessTest, ADamagedFileThatCannotBeMovedIsReportedAsNotMoved) {
  ASSERT_TRUE(Files::WriteAllBytes(file_, std::vector<uint8_t>(8192, 0x5A)));
  OwnByPlayer(file_);
  ASSERT_EQ(chmod(home_.c_str(), 0555), 0);
  const std::string report = OpenAsPlayer();
  EXPECT_EQ(report.rfind(State(PrefsHealth::State::Unavailable) + "the save file is damaged and could not be moved aside", 0), 0u)
      << report;
  EXPECT_NE(report.find("could not be moved aside"), std::string::npos);
  EXPECT_EQ(report.find("kept it as"), std::string::npos) << "no claim of a move that failed: " << report;
  EXPECT_FALSE(AnythingMovedAside());
  EXPECT_TRUE(std::filesystem::exists(file_));
}

TEST_F(PrefsAccessTest, AnEmptyFileIsDamageKeptAsideAndSaidSo) {
  ASSERT_TRUE(Files::WriteAllBytes(file_, {}));
  OwnByPlayer(file_);
  const std::string report = OpenAsPlayer();
  EXPECT_EQ(report.rfind(State(PrefsHealth::State::Replaced) + "the save file was damaged|none|set|", 0), 0u) << report;
  EXPECT_NE(report.find("the file is empty"), std::string::npos) << report;
  EXPECT_TRUE(AnythingMovedAside());
}

// A folder where the store belongs can never be opened: every start would run in memory and
// never save again.
TEST_F(PrefsAccessTest, AFolderInPlaceOfTheStoreIsSetAsideAndSaidSo) {
  std::filesystem::create_directory(file_);
  std::ofstream(file_ / "inside") << "kept";
  OwnByPlayer(file_);
  const std::string report = OpenAsPlayer();
  EXPECT_EQ(report.rfind(State(PrefsHealth::State::Replaced) + "the save file was damaged|none|set|", 0), 0u) << report;
  EXPECT_NE(report.find("it is not a file"), std::string::npos) << report;
  EXPECT_TRUE(AnythingMovedAside());
  EXPECT_TRUE(std::filesystem::is_regular_file(file_));
}

TEST_F(PrefsAccessTest, AWritableStoreIsHealthy) {
  WriteProgress(file_);
  OwnByPlayer(file_);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    if (std::filesystem::exists(side)) OwnByPlayer(side);
  }
  EXPECT_EQ(OpenAsPlayer(), State(PrefsHealth::State::Writable) + "|progress|set|");
}

}  // namespace
}  // namespace eng::test
