// The soak's reading of session files: a CSV row a minute and the verdict on memory and errors.
#include <gtest/gtest.h>

#include "session_file.h"
#include "soak_csv.h"

namespace vandrell {
namespace {

Session Read(const std::string& name) {
  std::string error;
  auto session = ReadSessionFile(std::string(PACING_FIXTURES) + "/" + name, &error);
  EXPECT_TRUE(session) << error;
  return session ? *session : Session{};
}

TEST(SoakCsv, OneRowAMinute) {
  // Samples at 10 s and 60 s fall in minute 1; minute 1's frame median is their median.
  const std::string csv =
      "minute,rssKiB,frameMsMedian,frameMsWorst,errors\n"
      "1,102000,1.50,5.00,0\n"
      "2,103000,1.50,4.00,0\n"
      "10,104000,1.20,6.00,0\n"
      "20,104000,1.10,4.50,0\n";
  Session session = Read("session-m0-s1.json");
  EXPECT_EQ(SoakCsv(session), csv);
  // The game's samples run a frame past their marks: that does not move them a minute on.
  for (SessionSample& sample : session.samples) sample.t += 0.0165;
  EXPECT_EQ(SoakCsv(session), csv);
  EXPECT_NEAR(JudgeSoak(session).growthPercent, 100.0 * 2000 / 102000, 1e-9);
}

TEST(SoakCsv, VerdictOnGrowthAndErrors) {
  struct Case {
    std::string file;
    bool pass;
    double growth;
    int errors;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"session-m0-s1.json", true, 100.0 * 2000 / 102000, 0, "map 0: pass after 20.0 min"},
      {"session-m1-s3.json", false, 100.0 * 40000 / 200000, 1, "first: traffic lane 12 has no successor"},
  };
  for (const Case& c : cases) {
    const SoakVerdict v = JudgeSoak(Read(c.file));
    EXPECT_EQ(v.pass, c.pass) << c.file;
    EXPECT_NEAR(v.growthPercent, c.growth, 1e-9) << c.file;
    EXPECT_EQ(v.errors, c.errors) << c.file;
    EXPECT_NE(v.text.find(c.text), std::string::npos) << v.text;
  }
  // Growth in the second half alone fails it (a leak keeps growing to the end); memory taken
  // once in the first half and kept flat after does not; an error alone fails it.
  Session grows = Read("session-m0-s1.json");
  grows.samples.back().rssKiB = 104000 * 102 / 100;
  EXPECT_FALSE(JudgeSoak(grows).pass);
  EXPECT_NEAR(JudgeSoak(grows).lateGrowthPercent, 2.0, 1e-9);
  Session stepsOnce = Read("session-m0-s1.json");
  for (SessionSample& sample : stepsOnce.samples)
    if (sample.t >= 600) sample.rssKiB = 102000 * 110 / 100;
  EXPECT_TRUE(JudgeSoak(stepsOnce).pass) << JudgeSoak(stepsOnce).text;
  Session errs = Read("session-m0-s1.json");
  errs.ended = "error: shader failed";
  EXPECT_FALSE(JudgeSoak(errs).pass);
  EXPECT_NE(JudgeSoak(errs).text.find("first: error: shader failed"), std::string::npos);
}

}  // namespace
}  // namespace vandrell
