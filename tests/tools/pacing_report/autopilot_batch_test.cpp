// The batch hands its sessions to GNU parallel: a stand-in for the game writes the session
// files, so no game runs here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "autopilot_batch.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace vandrell {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Markdown(const std::filesystem::path& outDir) {
  std::ifstream in(outDir / "pacing.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

AutopilotBatch Batch(const std::filesystem::path& outDir) {
  AutopilotBatch batch;
  batch.sessions = 4;
  batch.minutes = 0.5f;
  batch.seed = 5;
  batch.map = 1;
  batch.skill = "reckless";
  batch.outDir = outDir.string();
  batch.realTime = true;
  return batch;
}

TEST(AutopilotBatch, RunsEverySeedAndReports) {
  eng::test::TempFolder temp;
  // Characters a shell would act on reach the sessions as they are.
  const std::filesystem::path out = temp / "out $HOME; {} 'q'";
  const AutopilotBatch batch = Batch(out);
  ASSERT_EQ(RunAutopilotBatch(batch, FAKE_AUTOPILOT), 0);
  for (uint32_t seed = 5; seed <= 8; ++seed) {
    EXPECT_TRUE(std::filesystem::exists(out / ("session-m1-reckless-s" + std::to_string(seed) + ".json"))) << seed;
    const std::vector<std::string> expected = {"--autopilot", "1", "--minutes", std::to_string(0.5f), "--seed",
                                               std::to_string(seed), "--map", "1", "--skill", "reckless",
                                               "--out", out.string(), "--no-report", "--real-time"};
    EXPECT_EQ(Lines(out / ("args-m1-s" + std::to_string(seed) + ".txt")), expected) << seed;
  }
  const std::string markdown = Markdown(out);
  EXPECT_NE(markdown.find("| sessions | 4 (seeds 5-8) |"), std::string::npos) << markdown;
}

TEST(AutopilotBatch, AFailedSessionFailsTheBatchButTheRestIsReported) {
  eng::test::TempFolder temp;
  eng::test::ScopedEnv fail("FAKE_AUTOPILOT_FAIL_SEED", "6");
  ASSERT_EQ(RunAutopilotBatch(Batch(temp.path()), FAKE_AUTOPILOT), 1);
  const std::string markdown = Markdown(temp.path());
  EXPECT_NE(markdown.find("| sessions | 3 (seeds 5, 7, 8) |"), std::string::npos) << markdown;
}

TEST(AutopilotBatch, WithoutParallelItSaysSo) {
  eng::test::TempFolder temp;
  eng::test::ScopedEnv path("PATH", temp.path().c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunAutopilotBatch(Batch(temp / "out"), FAKE_AUTOPILOT), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("GNU parallel is not installed"), std::string::npos);
}

}  // namespace
}  // namespace vandrell
