// The deck and job-text columns seen from both sides: what the writer puts in
// a column the reader must take back into the same field (a deck opened and
// saved again is unchanged), and what the engines read there must mean what
// the screens say.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "project/deck.h"
#include "tests/support/test_files.h"
#include "project/fields.h"
#include "project/jobtext.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using quelda::testsupport::TempDir;

using quelda::testsupport::readFile;

// A project as the New command leaves it: start-up values, and the
// single-stage circular inlet chosen.
Project NewProject() {
  Project p;
  InitializeDataModel(p, fs::path(QUELDA_TEST_DATA) / "no-install");
  p.inputs.SelectOption("frmPSType.optSingleCir");
  return p;
}

// The deck's lines (without their CR LF).
std::vector<std::string> DeckLines(const std::string& deck) {
  std::vector<std::string> out;
  for (auto& l : SplitLines(deck)) out.push_back(l);
  return out;
}

std::string SaveTo(Project& p, const std::string& path) {
  std::string message;
  EXPECT_TRUE(WriteInputRecords(p, path, path, {}, &message)) << message;
  EXPECT_TRUE(WriteInputFile(p, path, &message)) << message;
  return readFile(path);
}

// The lines of a deck or job text but its MODIFIED records (their time
// stamp follows the dam report, which every real save renews).
std::vector<std::string> WithoutModified(const std::string& text) {
  std::vector<std::string> out;
  for (auto& l : SplitLines(text))
    if (l.rfind("MODIFIED", 0) != 0) out.push_back(l);
  return out;
}

std::string El(const std::string& control, int i) { return control + "(" + std::to_string(i) + ")"; }

}  // namespace

// ------------------------------------------------------------ comments

// Comments cut into records read back one record a line; a deck with a
// wrapped or a 60-character comment line must then save unchanged (else the
// unsaved-change check reports a change right after the deck was opened).
TEST(DeckReviewComments, WrappedAndSixtyCharacterLinesSaveUnchangedAfterOpening) {
  const std::string sixty(60, 'x');
  const std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk lllmm";  // 60
  ASSERT_EQ(words.size(), 60u);
  const struct {
    std::string comments;
    std::vector<std::string> records;
  } cases[] = {
      {sixty + "\nnext", {"*         " + sixty, "*         next"}},
      {words + "\nnext", {"*         " + words, "*         next"}},
      {sixty + "0123456789\nnext", {"*         " + sixty, "*         0123456789", "*         next"}},
      {words + " nn\nnext",
       {"*         " + words.substr(0, 55), "*         lllmm nn", "*         next"}},
      {std::string(59, 'y') + "\nnext", {"*         " + std::string(59, 'y'), "*         next"}},
      // Empty lines: between paragraphs, first, last, alone, with CR LF.
      {"a\n\nb", {"*         a", "*         ", "*         b"}},
      {"\n\na", {"*         ", "*         ", "*         a"}},
      {"a\r\n\r\n", {"*         a", "*         "}},
      {"\r\n", {"*         "}},
      {sixty + "\n\nnext", {"*         " + sixty, "*         ", "*         next"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comments);
    TempDir dir{"quelda-review-"};
    Project p = NewProject();
    p.inputs.SetText("frmProjectInformation.txtComments", c.comments);
    const std::string first = SaveTo(p, dir.file("C.QLC"));
    const auto lines = DeckLines(first);
    ASSERT_GE(lines.size(), 2 + c.records.size());
    std::vector<std::string> records(lines.begin() + 2, lines.begin() + 2 + c.records.size());
    EXPECT_EQ(records, c.records);
    // No headcut values typed: no HCMODEL record, the hydrograph follows.
    EXPECT_EQ(lines[2 + c.records.size()].rfind("HYD", 0), 0u);

    Project q = NewProject();
    ReadInputFile(q, dir.file("C.QLC"));
    EXPECT_EQ(SaveTo(q, dir.file("D.QLC")), first);
    q.currentInputFile = dir.file("C.QLC");
    EXPECT_TRUE(MatchesSavedDeck(q));
  }
}

// The writer gives an empty comment line as a record of the ten keyword
// columns alone; the reader takes such a record back as an empty line. A
// record shorter than its keyword columns adds nothing.
TEST(DeckReviewComments, ARecordOfTheKeywordColumnsAloneIsAnEmptyLine) {
  TempDir dir{"quelda-review-"};
  const std::string path = dir.file("E.QLC");
  std::ofstream(path, std::ios::binary) << "QUELDA    10/06/2022ID\r\n"
                                        << "*         first\r\n"
                                        << "*         \r\n"
                                        << "*\r\n"
                                        << "COMMENT\r\n"
                                        << "COMMENT   \r\n"
                                        << "  *       \r\n"
                                        << "*         last \r\n"
                                        << "ENDRUN\r\n";
  Project p = NewProject();
  ASSERT_NO_THROW(ReadInputFile(p, path));
  EXPECT_EQ(p.inputs.Text("frmProjectInformation.txtComments"), "first\r\n\r\n\r\n\r\nlast \r\n");
}

// ------------------------------------------------------------ sampling header

// The distribution editor takes seeds of up to seven digits and any number of
// instances: a job text carrying them must read back, not stop the open.
TEST(JobTextReviewSampling, LargeSeedsAndInstanceCountsReadBack) {
  const struct {
    const char* header;
    const char* instances;
    const char* seed;
    int latin, pairing;
  } cases[] = {
      {"LHS       40000     1234567   1         0", "40000", "1234567", -1, 0},
      {"LHS       100       9999999   99999     70000", "100", "9999999", -1, -1},
      {"LHS       5         32768     0         0", "5", "32768", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Project p = NewProject();
    p.hydrographDistributions[1].kind = 1;
    const std::string job = std::string("VOSK      10/06/20221         A\r\n") + c.header +
                            "\r\n1         1         1                   5000      500\r\n"
                            "ENDTABLE  \r\nENDJOB\r\nENDRUN\r\n";
    ASSERT_NO_THROW(ParseSpillwayJobText(p, job, 0));
    EXPECT_EQ(p.sampleInstances, c.instances);
    EXPECT_EQ(p.sampleSeed, c.seed);
    EXPECT_EQ(p.useLatinHypercube, c.latin);
    EXPECT_EQ(p.restrictedPairing, c.pairing);
    EXPECT_EQ(p.hydrographDistributions[1].kind, 1);
  }
}

TEST(JobTextReviewSampling, ADeckWithASevenDigitSeedOpensAndSavesUnchanged) {
  TempDir dir{"quelda-review-"};
  Project p = NewProject();
  p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 1);
  p.inputs.SelectOption(El("frmAuxSpillways.optStability", 0));
  p.inputs.SelectOption(El("frmAuxSpillways.optRating", 0));
  p.inputs.SetText(El("frmAuxSpillways.txtsway", 0), "EAST");
  p.sampleSeed = "7654321";
  p.sampleInstances = "50000";
  p.hydrographDistributions[2].kind = 10;
  p.hydrographDistributions[2].parameter1 = "10";
  p.hydrographDistributions[2].parameter2 = "20";
  const std::string deck = SaveTo(p, dir.file("S.QLC"));
  ASSERT_NE(deck.find("LHS       50000     7654321   1         1         \r\n"), std::string::npos);

  Project q = NewProject();
  ASSERT_NO_THROW(ReadInputFile(q, dir.file("S.QLC")));
  EXPECT_EQ(q.sampleSeed, "7654321");
  EXPECT_EQ(q.sampleInstances, "50000");
  EXPECT_EQ(WithoutModified(SaveTo(q, dir.file("S.QLC"))), WithoutModified(deck));
}

// ------------------------------------------------------------ headcut model

// The headcut model is one choice for the project and travels only in the
// jobs of Integrity spillways. A Stability job read after an Integrity one
// must not put the Brix model back and empty the Orlec coefficients: the
// next save would drop the ORLEC record from the Integrity job.
TEST(JobTextReviewHeadcut, TheModelSurvivesAStabilityJobReadAfterIt) {
  const struct {
    const char* what;
    const char* first;   // analysis of spillway 1
    const char* second;  // analysis of spillway 2
    bool orlec;          // model chosen when saving
  } cases[] = {
      {"Integrity with Orlec, then Stability", "optVosk", "optStability", true},
      {"Stability, then Integrity with Orlec", "optStability", "optVosk", true},
      {"Integrity with Brix, then Stability", "optVosk", "optStability", false},
      {"Stability, then Integrity with Brix", "optStability", "optVosk", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir{"quelda-review-"};
    const std::string path = dir.file("H.QLC");
    Project p = NewProject();
    p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 2);
    p.inputs.SelectOption(El(std::string("frmAuxSpillways.") + c.first, 0));
    p.inputs.SelectOption(El(std::string("frmAuxSpillways.") + c.second, 1));
    if (c.orlec) {
      p.inputs.SelectOption("frmHeadcut.optOrlec");
      p.inputs.SelectOption("frmHeadcut.optLogLog");
      const char* values[] = {"0.5", "1.2", "3", "0.25", "8"};
      const char* boxes[] = {"txta1", "txtb1", "txta2", "txtb2", "txtc2"};
      for (int k = 0; k < 5; ++k) p.inputs.SetText(std::string("frmHeadcut.") + boxes[k], values[k]);
    }
    const std::string deck = SaveTo(p, path);
    EXPECT_EQ(deck.find("ORLEC     0.5       1.2       3         0.25      8         1\r\n") !=
                  std::string::npos,
              c.orlec);

    // Opened into a project whose headcut screen shows the other choice:
    // the jobs alone decide the model.
    Project q = NewProject();
    q.inputs.SelectOption(c.orlec ? "frmHeadcut.optBrix" : "frmHeadcut.optOrlec");
    q.inputs.SetText("frmHeadcut.txta1", c.orlec ? "" : "stale");
    ReadInputFile(q, path);
    EXPECT_EQ(q.inputs.IsSet("frmHeadcut.optOrlec"), c.orlec);
    EXPECT_EQ(q.inputs.Text("frmHeadcut.txta1"), c.orlec ? "0.5" : "");
    EXPECT_EQ(q.inputs.Text("frmHeadcut.txtc2"), c.orlec ? "8" : "");
    EXPECT_EQ(WithoutModified(SaveTo(q, path)), WithoutModified(deck));
  }
}

// ------------------------------------------------------------ principal spillway

// The dam engine takes any PSpDATA record with a height in columns 31-40 for
// a box conduit, and the conduit screen keeps a height typed for a
// rectangular type after another type is chosen: only the rectangular types
// carry the height.
TEST(DeckReviewPrincipalSpillway, OnlyRectangularConduitsCarryAHeight) {
  const struct {
    const char* type;
    const char* expected;
  } cases[] = {
      {"optSingleCir", "PSpDATA   1    200  36                  0.013     85        80        SC"},
      {"optTwoCir", "PSpDATA   1    200  36                  0.013     85        80        TC"},
      {"optHood", "PSpDATA   1    200  36                  0.013     85        80        HD"},
      {"optSingleRec", "PSpDATA   1    200  36        3         0.013     85        80        SR"},
      {"optTwoRec", "PSpDATA   1    200  36        3         0.013     85        80        TR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TempDir dir{"quelda-review-"};
    Project p = NewProject();
    p.inputs.SelectOption(std::string("frmPSType.") + c.type);
    const std::string pc = "frmPSConduit.";
    p.inputs.SetText(pc + "txtNumOfConduit", "1");
    p.inputs.SetText(pc + "txtLengthOfConduit", "200");
    p.inputs.SetText(pc + "txtDiameterOfConduit", "36");
    p.inputs.SetText(pc + "txtHeight", "3");  // left from a rectangular choice
    p.inputs.SetText(pc + "txtManning", "0.013");
    p.inputs.SetText(pc + "txtInvertElevAtRiser", "85");
    p.inputs.SetText(pc + "txtInvertElevAtOutlet", "80");
    std::string data;
    for (const auto& line : DeckLines(SaveTo(p, dir.file("P.QLC"))))
      if (line.rfind("PSpDATA", 0) == 0) data = line;
    EXPECT_EQ(data, c.expected);
  }
}

// A conduit length typed before the type became a hood inlet stays in
// PSpDATA columns 16-20 (the record carries all its fields): it is read back,
// so the deck opens and saves unchanged and the length is still there when
// another type is chosen again.
TEST(DeckReviewPrincipalSpillway, AHoodInletKeepsTheConduitLengthTypedBefore) {
  for (const char* pipe : {"optBendInPipe", "optStraightPipe"}) {
    SCOPED_TRACE(pipe);
    TempDir dir{"quelda-review-"};
    const std::string path = dir.file("L.QLC");
    const std::string pc = "frmPSConduit.";
    Project p = NewProject();
    p.inputs.SetText(pc + "txtNumOfConduit", "1");
    p.inputs.SetText(pc + "txtLengthOfConduit", "180.5");
    p.inputs.SetText(pc + "txtDiameterOfConduit", "30");
    p.inputs.SelectOption("frmPSType.optHood");
    p.inputs.SelectOption(pc + pipe);
    p.inputs.SetText(pc + "txtHorizInToBen", "150");
    const std::string deck = SaveTo(p, path);
    ASSERT_NE(deck.find("\r\nPSpDATA   1    180.530"), std::string::npos) << deck;

    Project q = NewProject();
    q.inputs.SetText(pc + "txtLengthOfConduit", "stale");
    ASSERT_NO_THROW(ReadInputFile(q, path));
    EXPECT_TRUE(q.inputs.IsSet("frmPSType.optHood"));
    EXPECT_EQ(q.inputs.Text(pc + "txtLengthOfConduit"), "180.5");
    q.currentInputFile = path;
    EXPECT_TRUE(MatchesSavedDeck(q));
    EXPECT_EQ(SaveTo(q, dir.file("M.QLC")), deck);

    q.inputs.SelectOption("frmPSType.optSingleCir");
    std::string data;
    for (const auto& line : DeckLines(SaveTo(q, dir.file("N.QLC"))))
      if (line.rfind("PSpDATA", 0) == 0) data = line;
    EXPECT_EQ(data.substr(10, 10) + data.substr(70), "1    180.5SC");
  }
}

// ------------------------------------------------------------ rooting depth

// A spillway given by its surface profile reads its surface conditions back
// from the deck's rows, which leave the rooting depth of a Stability
// spillway blank (its screen has no rooting depth): its job leaves it blank
// too. A spillway given by its rating reads them back from its job, which
// keeps them all, as does the job of an Integrity spillway.
TEST(JobTextReviewRootDepth, AStabilityProfileSpillwayCarriesNoRootingDepth) {
  const struct {
    const char* input;     // input type option
    const char* analysis;  // analysis type option
    bool depthInJob;
  } cases[] = {
      {"optProfile", "optStability", false},
      {"optProfile", "optVosk", true},
      {"optRating", "optStability", true},
      {"optRating", "optVosk", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.analysis);
    TempDir dir{"quelda-review-"};
    const std::string path = dir.file("R.QLC");
    Project p = NewProject();
    p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 1);
    p.inputs.SelectOption(El(std::string("frmAuxSpillways.") + c.input, 0));
    p.inputs.SelectOption(El(std::string("frmAuxSpillways.") + c.analysis, 0));
    p.inputs.SetText(El("frmAuxSpillways.txtsway", 0), "EAST");
    p.inputs.SetCell(El("frmAuxRatingTable.grdTable", 0), 1, 1, "1050");
    p.inputs.SetCell(El("frmAuxRatingTable.grdTable", 0), 1, 2, "0");
    AuxSpillwayRecord& rec = p.auxSpillwayRecords[0];
    const char* stations[] = {"0", "50", "120"};
    for (int k = 1; k <= 3; ++k) {
      rec.profile(1, k) = stations[k - 1];
      rec.profile(2, k) = std::to_string(1051 - k);
      rec.conditions(2, k) = "5";
      rec.conditions(3, k) = "0.8";
      rec.conditions(4, k) = "1";
      rec.conditions(5, k) = std::to_string(k) + ".5";
    }
    SaveTo(p, path);
    const std::string job = readFile(dir.file("R.AS1"));
    const std::string reach = "          0         50        5         0.8       1         ";
    EXPECT_NE(job.find("\r\n" + reach + (c.depthInJob ? "1.5" : "") + "\r\n"), std::string::npos)
        << job;

    Project q = NewProject();
    ASSERT_NO_THROW(ReadInputFile(q, path));
    q.currentInputFile = path;
    EXPECT_TRUE(MatchesSavedDeck(q));
    const std::string deck = readFile(path);
    EXPECT_EQ(WithoutModified(SaveTo(q, path)), WithoutModified(deck));
    EXPECT_EQ(WithoutModified(readFile(dir.file("R.AS1"))), WithoutModified(job));
  }
}

// ------------------------------------------------------------ round trip

namespace {

// Fills a project with random values that fit their fields, in a state the
// screens can hold. Left out are the states in which the record tables
// themselves do not carry a value back (no round trip is possible there):
// the low-stage fields of single-stage types (not written), a drawdown
// together with a breach option (the OPTION record holds one of the two), an
// empty drawdown time or third tolerance (read back as their defaults), the
// root depth of a Stability spillway given by its surface profile (written
// nowhere: it is set here all the same, and must reach neither file), material
// distributions of a Stability spillway (its job lists no material) and
// distributions of the property a material is not given by.
class RandomProject {
 public:
  explicit RandomProject(unsigned seed) : rng_(seed) {}

  Project Make() {
    Project p = NewProject();
    auto& in = p.inputs;
    for (const auto& form : in.Forms())
      for (const auto& c : in.ControlsOf(form))
        if (in.KindOf(c) == ControlKind::Text && c.find("txtComments") == std::string::npos &&
            c.find("lblNo") == std::string::npos)
          in.SetText(c, Token(5));
    const std::string pi = "frmProjectInformation.";
    const std::string hd = "frmHydrographData.";
    Choose(in, {pi + "optNoBreachAnalysis", pi + "optOvertoppingBreachAnalysis",
                pi + "optInternalErosionBreachAnalysis"});
    Choose(in, {pi + "optEarth", pi + "optRipRap", pi + "optBare"});
    Choose(in, {pi + "optUser", pi + "optSimple"});
    Choose(in, {"Properties.optHcModel(1)", "Properties.optHcModel(2)"});
    Choose(in, {"frmStructureTable.optFEET", "frmStructureTable.optCFS"});
    if (in.Text(hd + "txtDrawdownTime").empty()) in.SetText(hd + "txtDrawdownTime", "240");
    if (in.Text(hd + "adjustText(2)").empty()) in.SetText(hd + "adjustText(2)", "0.02");
    const bool drawdown = Pick(2);
    in.SetCheck(hd + "chk10daydrawdown", drawdown);
    if (drawdown) in.SelectOption(pi + "optNoBreachAnalysis");
    Choose(in, {hd + "optPercent", hd + "optFeet"});
    Choose(in, {hd + "optConst", hd + "optVariable"});
    in.SetCheck(hd + "chkAdjustTimeIncrement", Pick(2));
    const int type = Choose(in, {"frmPSType.optNone", "frmPSType.optSingleCir", "frmPSType.optSingleRec",
                                 "frmPSType.optTwoCir", "frmPSType.optTwoRec", "frmPSType.optHood"});
    const std::string pc = "frmPSConduit.";
    if (type != 3 && type != 4)
      for (const char* box : {"txtLowStageCrest", "txtOrificeHeight", "txtOrificeWidth"}) in.SetText(pc + box, "");
    Choose(in, {pc + "optBendInPipe", pc + "optStraightPipe"});
    for (int r = 1, rows = Pick(5); r <= rows; ++r)
      for (int c = 1; c <= 4; ++c)
        in.SetCell("frmStructureTable.grdTable", r, c, c == 2 && Pick(2) ? "" : Lead('1', 3));
    for (int k = 1, n = Pick(5); k <= n; ++k) {
      in.SetCell("frmDamSurface.grdTable", 1, k, Lead('1', 4));
      in.SetCell("frmDamSurface.grdTable", 2, k, Lead('2', 4));
    }
    for (int r = 1, rows = Pick(5); r <= rows; ++r) {
      in.SetCell("frmPSRatingTable.grdTable", r, 1, Lead('3', 3));
      in.SetCell("frmPSRatingTable.grdTable", r, 2, Lead('4', 3));
    }
    for (int r = 1, rows = Pick(12); r <= rows; ++r) in.SetCell(hd + "grdTable", r, 1, Lead('5', 8));
    for (int r = 1, rows = Pick(6); r <= rows; ++r) {
      in.SetCell(hd + "varTable", r, 0, Lead('6', 8));
      in.SetCell(hd + "varTable", r, 1, Lead('7', 8));
    }
    Choose(in, {"frmHeadcut.optOrlec", "frmHeadcut.optBrix"});
    Choose(in, {"frmHeadcut.optSemiLog", "frmHeadcut.optLogLog"});
    for (int k = 1; k <= 2; ++k) Distribution(p.hydrographDistributions[k], Pick(3) == 0);
    p.sampleInstances = Lead('1', 3);
    p.sampleSeed = Lead('1', 3);
    const int count = Pick(4);
    in.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", count);
    for (int i = 0; i < count; ++i) Spillway(p, i);
    return p;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Up to maxLength characters, blanks inside but never at either end (the
  // reader trims its fields).
  std::string Token(int maxLength) {
    static const char kChars[] = "0123456789.-AB ,";
    std::string s;
    for (int k = 0, n = Pick(maxLength + 1); k < n; ++k) s += kChars[Pick(16)];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
  }
  // A token that starts with `first`, so that it is never blank.
  std::string Lead(char first, int maxLength) {
    std::string s(1, first);
    s += Token(maxLength);
    return s;
  }
  int Choose(InputStore& in, const std::vector<std::string>& options) {
    const int k = Pick(static_cast<int>(options.size()));
    in.SelectOption(options[static_cast<std::size_t>(k)]);
    return k;
  }
  void Distribution(DistributionRecord& d, bool given) {
    d.kind = static_cast<std::int16_t>(given ? Pick(26) : 0);
    d.parameter1 = Token(5);
    d.parameter2 = Token(5);
    d.parameter3 = Token(5);
    d.parameter4 = Token(5);
  }
  void Spillway(Project& p, int i) {
    auto& in = p.inputs;
    const std::string a = "frmAuxSpillways.";
    Choose(in, {El(a + "optProfile", i), El(a + "optRating", i)});
    const int analysis = Choose(in, {El(a + "optNone", i), El(a + "optVosk", i), El(a + "optStability", i)});
    const bool stability = analysis == 2;
    AuxSpillwayRecord& rec = p.auxSpillwayRecords[i];
    rec.sideSlope = Token(8);
    rec.bottomWidth = Token(8);
    rec.topsoilDepth = Token(8);
    rec.exitChannelEnd = Token(8);
    rec.valleyFloorElevation = Token(8);
    for (int k = 1, n = Pick(5); k <= n; ++k) {
      rec.profile(1, k) = Lead('1', 5);
      rec.profile(2, k) = Lead('2', 5);
      for (int c = 2; c <= 5; ++c) rec.conditions(c, k) = Token(6);
    }
    const int m = Pick(5);
    p.materialCount[i] = static_cast<std::int16_t>(m);
    for (int j = 1; j <= m + 2; ++j) {
      MaterialRecord& mat = p.materialRecords(i, j);
      mat.description = Token(5);
      mat.plasticityIndex = Lead('1', 4);
      mat.representativeDiameter = Lead('2', 4);
      mat.percentClay = Lead('3', 4);
      mat.detachmentRate = Lead('4', 4);
      mat.dryDensity = Token(5);
      mat.headcutIndex = Token(5);
      const bool byClay = Pick(2);
      mat.percentClayChosen = byClay ? -1 : 0;
      mat.detachmentRateChosen = byClay ? 0 : -1;
      for (int k = 1, n = Pick(7); k <= n; ++k) {
        mat.points(1, k) = Lead('1', 4);
        mat.points(2, k) = Lead('2', 4);
      }
      for (int prop = 1; prop <= 6; ++prop) {
        const bool unused = (prop == kPercentClay && !byClay) || (prop == kDetachmentRate && byClay);
        Distribution(mat.distributions[prop], Pick(3) == 0 && !stability && j <= m && !unused);
      }
    }
    for (int f = 0; f <= 1; ++f) {
      int kind = Pick(3);  // none, in place, external
      if (kind == 1 && m == 0) kind = 0;
      rec.fillNone[f] = kind == 0 ? -1 : 0;
      rec.fillInPlace[f] = kind == 1 ? -1 : 0;
      rec.fillExternal[f] = kind == 2 ? -1 : 0;
      rec.fillMaterialNumber[f] = kind == 1 ? std::to_string(1 + Pick(m)) : "";
    }
    rec.hasBarrier = static_cast<std::int16_t>(Pick(2));
    rec.barrierStation = rec.hasBarrier ? Lead('1', 4) : "";
    rec.hasCrestBarrier = static_cast<std::int16_t>(Pick(2));
    rec.breachDepth = rec.hasCrestBarrier ? Lead('1', 4) : "";
    for (int r = 1, rows = Pick(4); r <= rows; ++r) {
      in.SetCell(El("frmAuxRatingTable.grdTable", i), r, 1, Lead('8', 4));
      in.SetCell(El("frmAuxRatingTable.grdTable", i), r, 2, Lead('9', 4));
    }
  }

  std::mt19937 rng_;
};

}  // namespace

// Whatever the writer puts in a column the reader takes back from the same
// column into the same field: a deck just opened matches its file, and saved
// again it is unchanged.
TEST(DeckReviewRoundTrip, RandomProjectsSaveUnchangedAfterOpening) {
  RandomProject random(7);
  TempDir dir{"quelda-review-"};
  const std::string path = dir.file("R.QLC");
  for (int iteration = 0; iteration < 150; ++iteration) {
    SCOPED_TRACE("iteration " + std::to_string(iteration));
    Project p = random.Make();
    const std::string first = SaveTo(p, path);
    Project q = NewProject();
    ASSERT_NO_THROW(ReadInputFile(q, path));
    q.currentInputFile = path;
    EXPECT_TRUE(MatchesSavedDeck(q)) << "a deck just opened has no unsaved change";
    const auto a = WithoutModified(first), b = WithoutModified(SaveTo(q, path));
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
      const std::string x = k < a.size() ? a[k] : "<none>", y = k < b.size() ? b[k] : "<none>";
      ASSERT_EQ(y, x) << "line " << k + 1;
    }
  }
}
