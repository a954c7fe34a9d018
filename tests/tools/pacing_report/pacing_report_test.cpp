// The pacing report over hand-written session files: the figures and sentences of pacing.md,
// the merge of several sessions, measured against projected times, bad files, and the plots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pacing_report.h"
#include "platform/engine.h"
#include "platform/tools.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace vandrell {
namespace {

std::string Fixture(const std::string& name) { return std::string(PACING_FIXTURES) + "/" + name; }

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The section of pacing.md under a "## " heading, up to the next one.
std::string Section(const std::string& markdown, const std::string& heading) {
  const size_t start = markdown.find("\n## " + heading + "\n");
  if (start == std::string::npos) return {};
  const size_t end = markdown.find("\n## ", start + 4);
  return markdown.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Report {
  bool ok = false;
  std::string error, markdown;
};

Report ReportOn(const std::vector<std::string>& fixtures, const std::filesystem::path& outDir) {
  std::vector<std::string> files;
  for (const std::string& name : fixtures) files.push_back(Fixture(name));
  Report r;
  r.ok = WritePacingReport(files, outDir.string(), &r.error);
  r.markdown = ReadText(outDir / "pacing.md");
  return r;
}

const std::string kMap0 = "Map 0 (first city), careful";
const std::string kMap1 = "Map 1 (second city), reckless";

TEST(PacingReport, MergesSessionsPerMapAndSkill) {
  eng::test::TempFolder out;
  const Report r = ReportOn({"session-m0-s1.json", "session-m1-s3.json", "session-m0-s2.json"}, out.path());
  EXPECT_TRUE(r.ok) << r.error;
  const std::string map0 = Section(r.markdown, kMap0);
  ASSERT_FALSE(map0.empty()) << r.markdown;
  ASSERT_FALSE(Section(r.markdown, kMap1).empty()) << r.markdown;
  for (const char* row : {"| sessions | 2 (seeds 1, 2) |", "| minutes played | 40.0 in all |",
                          "| cash earned per minute | 13300 (600-26000) |",
                          "| donuts per minute | 0.10 |", "| stunt jumps per minute | 0.08 (0.05-0.10) |",
                          "| crashes per hour | 4.5 (3.0-6.0) |", "| fuel stops per hour | 1.5 (0.0-3.0) |",
                          "| adverts seen per hour | 3.0 (0.0-6.0) |", "| rewarded adverts taken per hour | 1.5 (0.0-3.0) |",
                          "| time to the first purchase | 4.2 min (2 of 2) |",
                          "| time to bike: Patrol 250 | 4.2 min (2 of 2) |",
                          "| time to rider: Officer Hale | 11.7 min (1 of 2) |"})
    EXPECT_NE(map0.find(row), std::string::npos) << row << "\n" << map0;
  // The second city's own map asks nothing of it; its session bought nothing.
  const std::string map1 = Section(r.markdown, kMap1);
  EXPECT_EQ(map1.find("time to the second city"), std::string::npos) << map1;
  EXPECT_NE(map1.find("No session bought anything in its 3.0 minutes"), std::string::npos) << map1;
  EXPECT_NE(map1.find("| sessions ended by an error | 1 (first: seed 3: error: traffic lane 12 has no successor) |"),
            std::string::npos)
      << map1;
}

// A thousand-session run: seeds fold into ranges and the plots drop their legends, yet draw.
TEST(PacingReport, ManySessionsFoldTheirSeeds) {
  eng::test::TempFolder out;
  const std::string text = ReadText(Fixture("session-m0-s1.json"));
  std::vector<std::string> files;
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 30, 31}) {
    std::string copy = text;
    copy.replace(copy.find("\"seed\": 1,"), 10, "\"seed\": " + std::to_string(seed) + ",");
    files.push_back((out / ("s" + std::to_string(seed) + ".json")).string());
    std::ofstream(files.back()) << copy;
  }
  std::string error;
  EXPECT_TRUE(WritePacingReport(files, (out / "report").string(), &error)) << error;
  const std::string markdown = ReadText(out / "report" / "pacing.md");
  EXPECT_NE(markdown.find("| sessions | 16 (seeds 1-13, 20, 30, 31) |"), std::string::npos) << markdown;
  EXPECT_EQ(eng::Png::Read((out / "report" / "cash-m0.png").string()).width, 1000);
}

// Each way to the second city is measured where a session got there and projected from the
// session's own pace where it did not; the median over sessions says which it holds.
TEST(PacingReport, SecondCityMeasuredOrProjected) {
  struct Case {
    std::vector<std::string> files;
    std::string objectives, cash, answer;
  };
  const std::vector<Case> cases = {
      // Seed 2 had every objective at 16.7 min and the price at 18.3 min.
      {{"session-m0-s2.json"}, "16.7 min (measured in 1 of 1)", "18.3 min (measured in 1 of 1)",
       "Yes, the second city can be earned by play within 2.0 h: by objectives in 16.7 min (measured)."},
      // Seed 1 has one stunt jump of two in 20 min, and 7000 saved of 500000.
      {{"session-m0-s1.json"}, "~40.0 min (projected; measured in 0 of 1)", "~23.8 h (projected; measured in 0 of 1)",
       "Yes, the second city can be earned by play within 2.0 h: by objectives in ~40.0 min (projected)."},
      {{"session-m0-s1.json", "session-m0-s2.json"}, "~28.3 min (projected; measured in 1 of 2)",
       "~12.1 h (projected; measured in 1 of 2)", "by objectives in ~28.3 min (projected)."},
  };
  for (const Case& c : cases) {
    eng::test::TempFolder out;
    const Report r = ReportOn(c.files, out.path());
    const std::string map0 = Section(r.markdown, kMap0);
    EXPECT_NE(map0.find("| time to the second city by objectives | " + c.objectives + " |"), std::string::npos) << map0;
    EXPECT_NE(map0.find("| time to the second city by cash | " + c.cash + " |"), std::string::npos) << map0;
    EXPECT_NE(map0.find(c.answer), std::string::npos) << map0;
  }
}

// The report on seed 1's session with its second city's stunt-jump terms replaced.
std::string ReportWithTerms(const std::string& terms) {
  eng::test::TempFolder out;
  std::string text = ReadText(Fixture("session-m0-s1.json"));
  const std::string old = "\"needStuntJumps\": 2";
  text.replace(text.find(old), old.size(), terms);
  std::ofstream(out / "session.json") << text;
  std::string error;
  EXPECT_TRUE(WritePacingReport({(out / "session.json").string()}, (out / "report").string(), &error)) << error;
  return ReadText(out / "report" / "pacing.md");
}

TEST(PacingReport, SecondCityOutOfReachIsSaidSo) {
  // Ask for more stunt jumps than the map has: no projection can get there.
  const std::string markdown = ReportWithTerms("\"needStuntJumps\": 9");
  EXPECT_NE(markdown.find("| time to the second city by objectives | not reachable in 1 of 1: the map has 2 reachable "
                          "stunt jumps, 9 are asked |"),
            std::string::npos)
      << markdown;
  EXPECT_NE(markdown.find("No, the second city is not earned by play within 2.0 h: the sooner way, by cash, takes "
                          "~23.8 h (projected)."),
            std::string::npos)
      << markdown;
}

// The objectives also ask for bikes owned: seed 1 bought one bike (its second) in 20 min, so a
// fourth owned comes two more such spells later, after the jumps' 40 min.
TEST(PacingReport, SecondCityObjectivesCountBikes) {
  const std::string markdown = ReportWithTerms("\"needStuntJumps\": 2, \"needBikes\": 4");
  EXPECT_NE(markdown.find("| time to the second city by objectives | ~1.0 h (projected; measured in 0 of 1) |"),
            std::string::npos)
      << markdown;
}

TEST(PacingReport, AnswersTheFirstHourFromData) {
  eng::test::TempFolder out;
  const Report r = ReportOn({"session-m0-s1.json", "session-m0-s2.json"}, out.path());
  const std::string map0 = Section(r.markdown, kMap0);
  for (const char* sentence :
       {"The first purchase comes after 4.2 min (median; 2 of 2 sessions bought something).",
        "A player reaches 5 of the map's 6 collectables (collected in at least one session): badges 1 of 2, donuts 2 "
        "of 2, stunt jumps 2 of 2.",
        "1 collectable is unreachable:", "| 40 | badge | (120.5, 0.0, -33.2) | no lane within 30 m | 2 of 2 |"})
    EXPECT_NE(map0.find(sentence), std::string::npos) << sentence << "\n" << map0;
  EXPECT_NE(ReportOn({"session-m0-s2.json"}, out / "one").markdown.find(
                "| 40 | badge | (120.5, 0.0, -33.2) | given up by the autopilot | 1 of 1 |"),
            std::string::npos);
}

TEST(PacingReport, EconomyCheckNamesTheSessionThatDisagrees) {
  eng::test::TempFolder out;
  const Report r = ReportOn({"session-m0-s1.json", "session-m1-s3.json"}, out.path());
  const std::string check = Section(r.markdown, "Economy check");
  EXPECT_NE(check.find("1 of 2 sessions' own tallies agree with the saved progress."), std::string::npos) << check;
  EXPECT_NE(check.find("session-m1-s3.json: start 0 + earned 3000 - spent 0 = 3000, saved 2500"), std::string::npos)
      << check;
}

// A file that is not a session, or of another format version, is named and skipped; the rest
// is reported all the same.
TEST(PacingReport, BadFilesAreNamedAndSkipped) {
  eng::test::TempFolder out;
  std::ofstream(out / "other.json") << R"({"format": "something-else", "formatVersion": 1})";
  const std::vector<std::string> files = {Fixture("malformed.json"), Fixture("session-m0-s1.json"),
                                          Fixture("other-version.json"), (out / "other.json").string(),
                                          (out / "absent.json").string()};
  std::string error;
  EXPECT_FALSE(WritePacingReport(files, (out / "report").string(), &error));
  for (const std::string& named : {Fixture("malformed.json") + ": unexpected end",
                                   Fixture("other-version.json") + ": session format version 2",
                                   (out / "other.json").string() + ": not a session file",
                                   (out / "absent.json").string() + ": cannot be read"})
    EXPECT_NE(error.find(named), std::string::npos) << named << "\n" << error;
  EXPECT_EQ(error.find("session-m0-s1.json"), std::string::npos) << error;
  const std::string markdown = ReadText(out / "report" / "pacing.md");
  EXPECT_NE(markdown.find("| sessions | 1 (seed 1) |"), std::string::npos) << markdown;
  EXPECT_NE(Section(markdown, "Skipped files").find("other-version.json"), std::string::npos) << markdown;
}

TEST(PacingReport, TableThatCannotBeWrittenFails) {
  eng::test::TempFolder out;
  std::ofstream(out / "a file") << "";
  std::string error;
  EXPECT_FALSE(WritePacingReport({Fixture("session-m0-s1.json")}, (out / "a file").string(), &error));
  EXPECT_NE(error.find("pacing.md: cannot be written"), std::string::npos) << error;
}

TEST(PacingReport, PlotsAreDrawnAsPictures) {
  ASSERT_FALSE(eng::FindProgram("gnuplot").empty()) << "gnuplot is not installed (scripts/packages.txt lists gnuplot-nox)";
  eng::test::TempFolder out;
  const Report r = ReportOn({"session-m0-s1.json", "session-m0-s2.json", "session-m1-s3.json"}, out.path());
  EXPECT_TRUE(r.ok) << r.error;
  for (const char* name : {"cash-m0.png", "cash-m1.png", "unlocks-m0.png", "unlocks-m1.png", "spread.png"}) {
    const eng::Image image = eng::Png::Read((out / name).string());
    EXPECT_EQ(image.width, 1000) << name;
    EXPECT_EQ(image.height, 600) << name;
    EXPECT_NE(Section(r.markdown, "Plots").find(std::string("(") + name + ")"), std::string::npos) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(out / "pacing.gp"));
}

TEST(PacingReport, WithoutGnuplotTheTableStillComes) {
  eng::test::TempFolder out;
  eng::test::ScopedEnv path("PATH", out.path().c_str());
  const Report r = ReportOn({"session-m0-s1.json"}, out.path());
  EXPECT_TRUE(r.ok) << "the files were all read";
  EXPECT_NE(r.error.find("gnuplot is not installed"), std::string::npos) << r.error;
  EXPECT_NE(Section(r.markdown, "Plots").find("gnuplot is not installed (Debian package gnuplot-nox)"), std::string::npos);
  EXPECT_NE(r.markdown.find("| sessions | 1 (seed 1) |"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out / "cash-m0.png"));
  EXPECT_TRUE(std::filesystem::exists(out / "pacing.gp"));
}

}  // namespace
}  // namespace vandrell
