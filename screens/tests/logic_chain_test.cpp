// The wizard chain and the principal spillway's type code, on a project
// without any window.
#include <gtest/gtest.h>

#include "project/deck.h"
#include "project/project.h"
#include "screens/chain.h"

using namespace quelda;

namespace {

// GoogleTest builds a new fixture for each test, so options and cells set in one test never reach
// another. `in` refers to the inputs inside `p`, so what a test writes there is what the chain
// functions read from `p`.
struct Chain : ::testing::Test {
  Project p;
  InputStore& in = p.inputs;
  void Discharge(const std::string& text, int row = 7) {
    in.SetCell("frmStructureTable.grdTable", row, 2, text);
  }
};

}  // namespace

TEST_F(Chain, DefaultProjectWalksEveryScreen) {
  in.SelectOption("frmPSType.optSingleCir");
  int s = 1;
  std::vector<int> forward{s};
  while (s != kAuxSpillwaysScreen) forward.push_back(s = NextScreen(p, s));
  EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The walk back starts at 8, not at the 9 where the forward walk ended, and runs on to the home
  // screen, 0.
  std::vector<int> back{8};
  for (s = 8; s != kHomeScreen;) back.push_back(s = PreviousScreen(p, s));
  EXPECT_EQ(back, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(Chain, NoBreachAnalysisSkipsModelPropertiesBothWays) {
  in.SelectOption("frmProjectInformation.optNoBreachAnalysis");
  EXPECT_EQ(NextScreen(p, 1), 3);
  EXPECT_EQ(PreviousScreen(p, 3), 1);
  in.SelectOption("frmProjectInformation.optInternalErosionBreachAnalysis");
  EXPECT_EQ(NextScreen(p, 1), 2);
  EXPECT_EQ(PreviousScreen(p, 3), 2);
}

TEST_F(Chain, StructureTableDischargesSkipThePrincipalSpillwayScreens) {
  for (const char* type : {"optSingleCir", "optHood", "optNone"}) {
    in.SelectOption(std::string("frmPSType.") + type);
    // Row 7 is reused, so this overwrites the blanks left by the previous type. With a discharge
    // present, 5 goes straight to 8 for each type, passing over 6 and 7.
    Discharge("12");
    EXPECT_EQ(NextScreen(p, 5), 8) << type;
    EXPECT_EQ(PreviousScreen(p, 8), 5) << type;
    Discharge("   ");  // blanks only: no discharge
    EXPECT_FALSE(StructureTableHasData(p));
    EXPECT_EQ(NextScreen(p, 5), 6) << type;
  }
  // Row 7 still holds only blanks from the loop, so row 50 alone causes this jump.
  Discharge("1", 50);  // the last row counts too
  EXPECT_EQ(NextScreen(p, 5), 8);
}

TEST_F(Chain, NoPrincipalSpillwaySkipsTheConduitScreen) {
  in.SelectOption("frmPSType.optNone");
  EXPECT_EQ(NextScreen(p, 6), 8);
  EXPECT_EQ(PreviousScreen(p, 8), 6);
  in.SelectOption("frmPSType.optTwoRec");
  EXPECT_EQ(NextScreen(p, 6), 7);
  EXPECT_EQ(PreviousScreen(p, 8), 7);
}

TEST_F(Chain, TypeCodeFollowsTheFixedTestOrder) {
  // Must come before the first SelectOption, while no type is chosen yet.
  EXPECT_EQ(PrincipalSpillwayType(in), 5);  // nothing chosen: hood
  // Code 5 covers optHood, optNone and no choice alike, so the code alone cannot show that there
  // is no principal spillway.
  const std::pair<const char*, int> cases[] = {{"optSingleCir", 1}, {"optSingleRec", 2},
                                               {"optTwoCir", 3},    {"optTwoRec", 4},
                                               {"optHood", 5},      {"optNone", 5}};
  for (const auto& [option, code] : cases) {
    in.SelectOption(std::string("frmPSType.") + option);
    EXPECT_EQ(PrincipalSpillwayType(in), code) << option;
  }
  EXPECT_STREQ(PrincipalSpillwayDeckCode(1), "SC");
  EXPECT_STREQ(PrincipalSpillwayDeckCode(4), "TR");
  EXPECT_STREQ(PrincipalSpillwayDeckCode(5), "HD");
  EXPECT_STREQ(ConduitHelpTopic(2), "html\\SingleStageInletRectangularConduit.htm");
  EXPECT_STREQ(ConduitHelpTopic(5), "html\\HoodInletCircularConduit.htm");
  EXPECT_THROW(PrincipalSpillwayDeckCode(0), std::out_of_range);
}

TEST(ChainTable, ScreensByNumberAndName) {
  EXPECT_STREQ(ScreenInfo(2).form, "Properties");
  EXPECT_STREQ(ScreenInfo(8).caption, "Tailwater Rating Table");
  EXPECT_STREQ(ScreenInfo(3).helpTopic, "html\\DamSurfaceDescription.htm");
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(ScreenNumberOf(ScreenInfo(n).form), n);
  EXPECT_EQ(ScreenNumberOf("frmQuelda"), 0);
  // Screen 9 ends the forward walk but has no entry here, so looking it up throws.
  EXPECT_THROW(ScreenInfo(9), std::out_of_range);
  Project p;
  EXPECT_THROW(NextScreen(p, 0), std::out_of_range);
}
