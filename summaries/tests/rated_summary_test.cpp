// The summary of a spillway rated in the dam run, against a file written by
// hand, and its parts: flow duration, bottom width, what writes nothing.
#include <gtest/gtest.h>

#include "runs/rated_spillway_summary.h"
#include "summaries/run_files.h"
#include "tests/support/test_files.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;
const fs::path kData = fs::path(QUELDA_TEST_DATA) / "summaries";

TEST(RatedSpillwaySummary, FlowDurations) {
  struct Case {
    std::vector<double> times, flows;
    double hours;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4}, {0, 0, 5, 7, 0}, 3},
      {{0, 1, 2, 3}, {0, 0, 5, 7}, 2},  // open at the end: closes at the last row
      {{0, 1, 2}, {0, 3, 8}, 2},
      {{0, 1, 2}, {0, 0, 0}, 0},
      {{0, 1, 2, 3, 4, 5}, {0, 4, 0, 0, 2, 0}, 4},  // two flows: 0-2 and 3-5
      {{}, {}, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FlowDurationOf(c.times, c.flows), c.hours);
}

TEST(RatedSpillwaySummary, ReportValues) {
  const std::string report = (kData / "project" / "ALPHA.OUT").string();
  // The 45-character width line is not taken, the longer one after it is.
  EXPECT_EQ(ReadAuxSpillwayBottomWidth(2, report), std::optional<std::string>("25.00"));
  EXPECT_EQ(ReadAuxSpillwayBottomWidth(1, report), std::nullopt);
  EXPECT_EQ(ReadAuxSpillwayLabel(2, report), std::optional<std::string>("SPWY B"));
  EXPECT_EQ(ComputeAuxSpillwayFlowDuration(2, report), std::optional<double>(3));
  EXPECT_EQ(ComputeAuxSpillwayFlowDuration(1, report), std::optional<double>(5));
  EXPECT_EQ(ComputeAuxSpillwayFlowDuration(1, (kData / "project" / "BETA.OUT").string()), std::nullopt);
  EXPECT_EQ(ComputeAuxSpillwayFlowDuration(1, (kData / "nothing.OUT").string()), std::nullopt);
}

class RatedSummaryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kData / "project", dir_.path / "p", fs::copy_options::recursive);
    project_ = (dir_.path / "p").string();
  }
  testsupport::TempDir dir_{"quelda-rated-"};
  std::string project_;
};

TEST_F(RatedSummaryFile, MatchesTheFileWrittenByHand) {
  ASSERT_TRUE(WriteRatedInstance(project_, "ALPHA", 2));
  EXPECT_EQ(testsupport::readFile(project_ + "/ALPHA/ALPHA2_0.DIS"), testsupport::readFile(kData / "golden" / "ALPHA2_0.DIS"));
  EXPECT_EQ(testsupport::readFile(project_ + "/ALPHA/ALPHA2_0.OUT"), testsupport::readFile(project_ + "/ALPHA.OUT"));
}

TEST_F(RatedSummaryFile, GivenLabelAndRatingTable) {
  RatedSpillwayRequest rq;
  rq.spillway = 2;
  rq.damBasePath = project_ + "/ALPHA";
  rq.summaryPath = project_ + "/x.DIS";
  rq.label = "  Rated  ";
  rq.ratingGiven = true;
  const auto lines = RatedSpillwaySummaryLines(rq);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 35u);
  EXPECT_EQ((*lines)[0], "Rated");
  for (std::size_t k = 1; k < 35; ++k) EXPECT_EQ((*lines)[k], "N/A") << k;
  // Without a report the label is the spillway number and the duration N/A.
  fs::remove(project_ + "/ALPHA.OUT");
  rq.label.reset();
  rq.ratingGiven = false;
  const auto bare = RatedSpillwaySummaryLines(rq);
  ASSERT_TRUE(bare);
  EXPECT_EQ((*bare)[0], "2");
  EXPECT_EQ((*bare)[1], "  310.25");
  EXPECT_EQ((*bare)[2], "N/A");
  EXPECT_EQ((*bare)[3], "106.50");
  EXPECT_EQ((*bare)[4], "N/A");
}

TEST_F(RatedSummaryFile, AShortDamSummaryWritesNothing) {
  const std::string target = project_ + "/ALPHA/ALPHA2_0.DIS";
  testsupport::writeFile(target, "earlier\r\n");
  // 14 lines: spillway 1 needs 14, spillway 2 needs 15.
  std::string dis;
  for (int k = 1; k <= 14; ++k) dis += "v" + std::to_string(k) + "\r\n";
  testsupport::writeFile(project_ + "/ALPHA.DIS", dis);
  std::string error;
  EXPECT_FALSE(WriteRatedInstance(project_, "ALPHA", 2, &error));
  EXPECT_NE(error.find("fewer than 15 lines"), std::string::npos) << error;
  EXPECT_EQ(testsupport::readFile(target), "earlier\r\n");
  EXPECT_TRUE(WriteRatedInstance(project_, "ALPHA", 1));
  EXPECT_EQ(testsupport::readLines(project_ + "/ALPHA/ALPHA1_0.DIS").size(), 35u);
  // No run folder: nothing.
  EXPECT_FALSE(WriteRatedInstance(project_, "BETA", 1));
}

}  // namespace
}  // namespace quelda
