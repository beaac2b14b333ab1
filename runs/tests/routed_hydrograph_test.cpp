// The routed outflow through an auxiliary spillway, read from a dam listing's
// routing table, and the job preparation that puts it into a spillway job.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "project/jobtext.h"
#include "runs/spillway_job.h"
#include "tests/support/test_files.h"

using namespace quelda;
using namespace quelda::testsupport;
namespace fs = std::filesystem;

namespace {

std::string Field(const char* format, double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

// A dam listing whose routing table has rows at `times`; the outflow of
// auxiliary spillway n in row k is n + k / 100 (columns 10n+21 to 10n+30).
std::vector<std::string> Listing(const std::vector<double>& times) {
  std::vector<std::string> l = {"Some report line", "",
                                std::string(54, ' ') + "Hydrograph Routing",
                                "                     Principal Auxiliary Auxiliary Auxiliary",
                                "      Time    Inflow    Outflow   Outflow   Outflow   Outflow",
                                "     (hrs)     (cfs)     (cfs)     (cfs)     (cfs)     (cfs)"};
  for (std::size_t k = 0; k < times.size(); ++k) {
    std::string row = Field("%10.4f", times[k]) + Field("%10.2f", 99) + Field("%10.2f", 0);
    for (int n = 1; n <= 3; ++n) row += Field("%10.2f", n + static_cast<double>(k) / 100);
    l.push_back(row);
  }
  l.push_back("");
  l.push_back("    12.000 after the table: never a row");
  return l;
}

std::vector<double> Every(double step, double last) {
  std::vector<double> t;
  for (int k = 0; k * step <= last + 1e-9; ++k) t.push_back(k * step);
  return t;
}

struct RoutedCase {
  const char* name;
  std::vector<double> times;
  int spillway;
  std::string stepLine;            // line 2 of the block
  std::vector<std::string> first;  // the first flow line(s), or all of them
  std::size_t flowLines;
  std::size_t flows;
};

TEST(RoutedHydrograph, EdgeCasesOfTheRoutingTable) {
  std::vector<double> split = {0, 0.5, 1.0, 1.125, 1.25, 1.375, 1.5, 2.0};
  std::vector<double> many = Every(0.01, 60);  // 6001 rows
  const std::string pad(20, ' ');
  const std::vector<RoutedCase> cases = {
      {"half hours 0-10", Every(0.5, 10), 1, pad + "0.5       0.000",
       {pad + "      1.00      1.01      1.02      1.03      1.04"}, 5, 21},
      {"a split interval is skipped", split, 1, pad + "0.5       0.000",
       {pad + "      1.00      1.01      1.02      1.06      1.07"}, 1, 5},
      {"no rows", {}, 1, pad + "0         0.000", {}, 0, 0},
      {"0.99 step is taken", {0, 0.4995, 1.0}, 1, pad + "0.501     0.000", {pad + "      1.00      1.01      1.02"},
       1, 3},
      {"spillway 3", {1, 2, 3}, 3, pad + "1         1.000", {pad + "      3.00      3.01      3.02"}, 1, 3},
      {"ten flows, two lines", Every(1, 9), 2, pad + "1         0.000",
       {pad + "      2.00      2.01      2.02      2.03      2.04", pad + "      2.05      2.06      2.07      2.08      2.09"},
       2, 10},
      {"at most 5000 flows", many, 1, pad + "0.01      0.000", {}, 1000, 5000},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path listing = dir.path / "DAM.OUT";
    writeFile(listing, joinCrLf(Listing(c.times)));
    const RoutedHydrograph r = ExtractRoutedHydrograph(listing.string(), c.spillway);
    EXPECT_FALSE(r.unreadable);
    ASSERT_EQ(r.block.size(), c.flowLines + 3);
    EXPECT_EQ(r.block.front(), "HYD       9                   C         Aux Hyd");
    EXPECT_EQ(r.block[1], c.stepLine);
    EXPECT_EQ(r.block.back(), "ENDTABLE");
    for (std::size_t k = 0; k < c.first.size(); ++k) EXPECT_EQ(r.block[2 + k], c.first[k]);
    std::size_t flows = 0;
    for (std::size_t k = 2; k + 1 < r.block.size(); ++k) {
      EXPECT_EQ((r.block[k].size() - 20) % 10, 0u);
      flows += (r.block[k].size() - 20) / 10;
      if (k + 2 < r.block.size()) {
        EXPECT_EQ(r.block[k].size(), 70u) << "only the last line is short";
      }
    }
    EXPECT_EQ(flows, c.flows);
  }
}

TEST(RoutedHydrograph, MissingTableAndUnreadableListing) {
  TempDir dir;
  writeFile(dir.path / "NONE.OUT", joinCrLf({"a report", "without a routing table"}));
  auto r = ExtractRoutedHydrograph((dir.path / "NONE.OUT").string(), 1);
  EXPECT_TRUE(r.block.empty());
  EXPECT_FALSE(r.unreadable);

  r = ExtractRoutedHydrograph((dir.path / "MISSING.OUT").string(), 1);
  EXPECT_TRUE(r.block.empty());
  EXPECT_TRUE(r.unreadable);

  auto lines = Listing({0, 1, 2});
  lines[7] = "      1.x0" + lines[7].substr(10);
  writeFile(dir.path / "BAD.OUT", joinCrLf(lines));
  r = ExtractRoutedHydrograph((dir.path / "BAD.OUT").string(), 1);
  EXPECT_TRUE(r.block.empty());
  EXPECT_TRUE(r.unreadable);
}

const std::vector<std::string> kJob = {
    "VOSK      10/06/20221         RIGHT AUX",
    "HYD       9         1         C",
    "                    1.0       0.0",
    "                          1.00      2.00",
    "ENDTABLE",
    "BTMWIDTH  FEET      30.",
    "QUELDA    2         D:/somewhere/DAM",
    "MODIFIED  2026-12-16 21:50:52",
    "ENDJOB",
    "ENDRUN",
};

TEST(JobPreparation, RoutedOutflowReplacesTheBlockAndLinkRecordsGo) {
  TempDir dir;
  // The link record's folder is not used: the listing is looked for in the
  // project folder, ".OUT" appended.
  writeFile(dir.path / "DAM.OUT", joinCrLf(Listing({0, 0.5})));
  const PreparedJob p = PrepareSpillwayJob(kJob, dir.path.string());
  EXPECT_FALSE(p.routedMissing);
  EXPECT_EQ(p.lines, (std::vector<std::string>{
                         "VOSK      10/06/20221         RIGHT AUX",
                         "HYD       9                   C         Aux Hyd",
                         "                    0.5       0.000",
                         "                          2.00      2.01",
                         "ENDTABLE",
                         "BTMWIDTH  FEET      30.",
                         "ENDJOB",
                         "ENDRUN",
                     }));
}

TEST(JobPreparation, TheBlockStaysWithoutLinkHydOrSpillwayNumber) {
  TempDir dir;
  writeFile(dir.path / "DAM.OUT", joinCrLf(Listing({0, 0.5})));
  std::vector<std::string> expected = kJob;
  expected.erase(expected.begin() + 6, expected.begin() + 8);
  for (const auto& [line, text] : std::vector<std::pair<std::size_t, std::string>>{
           {6, "QUELDA    0         DAM.OUT"}, {6, "QUELDAS   2         DAM.OUT"}, {6, "*"}}) {
    auto job = kJob;
    job[line] = text;
    std::vector<std::string> want = expected;
    if (text == "*" || text.rfind("QUELDAS", 0) == 0) want.insert(want.begin() + 6, text);
    const PreparedJob p = PrepareSpillwayJob(job, dir.path.string());
    EXPECT_EQ(p.lines, want) << text;
    EXPECT_FALSE(p.routedMissing);
  }
  auto job = kJob;
  job.erase(job.begin() + 1, job.begin() + 5);  // no HYD block
  EXPECT_EQ(PrepareSpillwayJob(job, dir.path.string()).lines.size(), 4u);
}

// The link, MODIFIED and the hydrograph block are found by the spillway
// engine's word rule, the link at any length, and a linked job is refreshed
// whatever its MODIFIED record holds: as its save, which always writes one,
// runs. The run relinks each job to its own deck's report first.
TEST(JobPreparation, ALinkedJobIsRefreshedAsItsSaveIsWhateverItsSpelling) {
  TempDir dir;
  writeFile(dir.path / "DAM.OUT", joinCrLf(Listing({0, 0.5})));
  const std::vector<std::string> refreshed = PrepareSpillwayJob(kJob, dir.path.string()).lines;
  ASSERT_EQ(refreshed.size(), 8u);
  struct Case {
    const char* what;
    std::size_t line;
    std::string text;  // empty: the line is left out
  };
  const Case cases[] = {
      {"MODIFIED without a date", 7, "MODIFIED"},
      {"no MODIFIED record", 7, ""},
      {"MODIFIED spaced", 7, "MODI FIED 2026-12-16 21:50:52"},
      {"the link word spaced", 6, "QUEL DA   2         OTHER.OUT"},
      {"the link word indented", 6, "  QUELDA  2         OTHER.OUT"},
      {"a link record of exactly 20 characters", 6, "QUELDA    2         "},
      {"a link record ending with its spillway number", 6, "QUELDA    2"},
      {"the block ended by ENDTA", 4, "ENDTA"},
      {"the hydrograph word spaced", 1, "H Y D     9         1         C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto job = kJob;
    if (c.text.empty()) job.erase(job.begin() + static_cast<long>(c.line));
    else job[c.line] = c.text;
    const PreparedJob p = PrepareSpillwayJob(LinkedToReport(job, "DAM.OUT"), dir.path.string());
    EXPECT_FALSE(p.error);
    EXPECT_FALSE(p.routedMissing);
    EXPECT_EQ(p.lines, refreshed);
  }
}

TEST(JobPreparation, AMissingRoutedOutflowOrABadSpillwayNumberIsReported) {
  TempDir dir;
  PreparedJob p = PrepareSpillwayJob(kJob, dir.path.string());
  EXPECT_TRUE(p.routedMissing);
  EXPECT_TRUE(p.routedUnreadable);
  writeFile(dir.path / "DAM.OUT", joinCrLf({"no routing table"}));
  p = PrepareSpillwayJob(kJob, dir.path.string());
  EXPECT_TRUE(p.routedMissing);
  EXPECT_FALSE(p.routedUnreadable);

  auto job = kJob;
  job[6] = "QUELDA    two       DAM.OUT";
  p = PrepareSpillwayJob(job, dir.path.string());
  ASSERT_TRUE(p.error);
  EXPECT_NE(p.error->find("two"), std::string::npos);
}

}  // namespace

namespace {

// The link's spillway number, as the run reads it, against the spillways
// whose routed outflow a dam run reports (1-3): a number past them, or one
// no whole number stands for, is a link no run can follow and stops the
// job; the rest are the spillway rounded, or no link at all.
TEST(JobPreparation, TheLinksSpillwayNumberIsReadWithinTheSpillwaysOfTheRoutingTable) {
  struct Case {
    const char* field;
    int spillway;  // -1: no run can follow it
  };
  const Case cases[] = {
      {"1", 1},          {"3", 3},           {"2.4", 2},        {"0.6", 1},       {"0", 0},
      {"-5", 0},         {"0.4", 0},         {"-1e300", 0},     {"4", -1},        {"3.6", -1},
      {"1000000000", -1}, {"2147483648", -1}, {"1e300", -1},     {"9999999999", -1},
  };
  TempDir dir;
  writeFile(dir.path / "DAM.OUT", joinCrLf(Listing({0, 0.5})));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto job = kJob;
    job[6] = "QUELDA    " + std::string(c.field) + std::string(10 - std::string(c.field).size(), ' ') + "DAM.OUT";
    const JobLink link = ReadJobLink(job);
    EXPECT_TRUE(link.present);
    EXPECT_EQ(link.spillway, c.spillway);
    const PreparedJob p = PrepareSpillwayJob(job, dir.path.string());
    if (c.spillway < 0) {
      ASSERT_TRUE(p.error);
      EXPECT_EQ(*p.error, "the link record names spillway " + std::string(c.field) +
                              "; a dam run reports the routed outflow of auxiliary spillways 1 to 3 only");
      EXPECT_TRUE(p.lines.empty());
    } else {
      EXPECT_FALSE(p.error);
      EXPECT_FALSE(p.lines.empty());
    }
  }
}

}  // namespace
