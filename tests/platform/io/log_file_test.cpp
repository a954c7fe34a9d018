/*
 * Checks the log file kept on disk: its first line, what each log level lets through, how older
 * files are renamed and dropped, and what happens when no file can be opened. LogFile::Open starts
 * a new vandrell.log in the given folder and moves earlier ones to numbered names; lines sent to
 * Log then land in it until Close. Tests close the file before reading it back. The open file,
 * level and echo belong to the whole process, so the fixture's teardown resets them.
 */
#include "platform/io/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/version.h"
#include "support/temp_folder.h"

namespace eng::test {
namespace {

// A file that cannot be opened reads as empty text, so a search in it finds nothing.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override {
    // Teardown runs before the fixture's members are destroyed, so the file is closed while its
    // folder still exists.
    LogFile::Close();
    Log::SetLevel(LogLevel::Normal);
    Log::SetEchoToStderr(true);
  }
  TempFolder folder_;
};

TEST_F(LogFileTest, FirstLineNamesTheVersionAndEachLevelKeepsItsLines) {
  struct Case {
    LogLevel level;
    bool info, trace;
  };
  for (const Case& c : {Case{LogLevel::Quiet, false, false}, Case{LogLevel::Normal, true, false},
                        Case{LogLevel::Verbose, true, true}}) {
    SCOPED_TRACE(int(c.level));
    Log::SetLevel(c.level);
    // All three levels use one folder, so the checks for missing lines also rely on Open starting
    // a fresh file, not adding to the last one.
    ASSERT_TRUE(LogFile::Open(folder_.path()));
    EXPECT_EQ(LogFile::Path(), folder_ / "vandrell.log");
    Log::Info("an info line");
    Log::Warning("a warning line");
    Log::Error("an error line");
    LogFile::Close();
    const std::string text = Read(folder_ / "vandrell.log");
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // file begins with.
    EXPECT_EQ(text.rfind("vandrell " + VersionText() + " started ", 0), 0u) << text;
    EXPECT_EQ(text.find("an info line") != std::string::npos, c.info) << text;
    EXPECT_NE(text.find("[warning] a warning line"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] an error line"), std::string::npos) << text;
    // The error is the last line written; only a stack trace follows it.
    const std::string afterError = text.substr(text.find("an error line\n") + 14);
    // The 14 skipped is the length of "an error line\n". What remains is the stack trace, which
    // only Verbose writes.
    EXPECT_EQ(!afterError.empty(), c.trace) << "the error's stack trace\n" << text;
  }
  Log::Info("after closing");
  EXPECT_EQ(Read(folder_ / "vandrell.log").find("after closing"), std::string::npos);
}

TEST_F(LogFileTest, EarlierRunsMoveDownAndTheOldestGoes) {
  for (int run = 0; run < LogFile::kKeptFiles + 2; ++run) {
    // Opened again without a Close between, so Open itself has to finish the file before it.
    ASSERT_TRUE(LogFile::Open(folder_.path()));
    Log::Info("run " + std::to_string(run));
  }
  LogFile::Close();
  // If kKeptFiles were 5, runs 0 to 6 would be made: vandrell.log holds run 6, vandrell.1.log run
  // 5 and vandrell.4.log run 2, while runs 0 and 1 are gone and no vandrell.5.log exists.
  const int last = LogFile::kKeptFiles + 1;
  EXPECT_NE(Read(folder_ / "vandrell.log").find("run " + std::to_string(last)), std::string::npos);
  EXPECT_NE(Read(folder_ / "vandrell.1.log").find("run " + std::to_string(last - 1)), std::string::npos);
  const std::string oldest = "vandrell." + std::to_string(LogFile::kKeptFiles - 1) + ".log";
  EXPECT_NE(Read(folder_ / oldest).find("run " + std::to_string(last - LogFile::kKeptFiles + 1)), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ / ("vandrell." + std::to_string(LogFile::kKeptFiles) + ".log")));
}

TEST_F(LogFileTest, ALongRunMovesDownAgainAndStaysWithinItsLimit) {
  ASSERT_TRUE(LogFile::Open(folder_.path()));
  const std::string line(1000, 'x');
  for (uintmax_t written = 0; written < LogFile::kMaxBytes + 10000; written += line.size()) Log::Info(line);
  LogFile::Close();
  // The margin leaves room for the line that crosses the limit, as a line is about 1000 bytes.
  EXPECT_LE(std::filesystem::file_size(folder_ / "vandrell.1.log"), LogFile::kMaxBytes + 2000);
  const std::string current = Read(folder_ / "vandrell.log");
  EXPECT_NE(current.find("log continued"), std::string::npos);
  EXPECT_LT(current.size(), 100000u);
}

TEST_F(LogFileTest, AnUnwritableFolderLeavesTheGameRunningWithoutAFile) {
  // A plain file stands where the folder should be, so opening fails whatever rights the user
  // running the test has.
  std::ofstream(folder_ / "a_file") << "x";
  EXPECT_FALSE(LogFile::Open(folder_ / "a_file"));
  EXPECT_TRUE(LogFile::Path().empty());
  // Nothing is checked after this: the call only has to return with no file open.
  Log::Info("still logging");
}

}  // namespace
}  // namespace eng::test
