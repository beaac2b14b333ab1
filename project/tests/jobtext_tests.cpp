// Spillway job texts: the builder against golden texts laid out from the
// record columns, build -> parse -> build, the parser's records, limits and
// sampling-block messages, and the marking of the dam run report.
#include <gtest/gtest.h>

#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/file_times.h"
#include "tests/support/test_files.h"
#include "project/deck.h"
#include "project/jobtext.h"
#include "project/project.h"

namespace fs = std::filesystem;
using namespace quelda;

namespace {

using quelda::testsupport::readFile;

using quelda::testsupport::TempDir;

// Root of the golden texts, which are opened by file name below it. NewProject also derives the
// install path it hands to InitializeDataModel from this directory.
const fs::path kData = fs::path(QUELDA_TEST_DATA) / "jobtext";
// A deck that does not exist: texts built for comparison from it carry no
// MODIFIED record and touch nothing.
const std::string kDeck = "/projects/lake/LAKE.QLC";

// Splits on the CR LF pair alone, so a lone CR or LF stays inside its line. Empty lines between
// records are kept as empty strings, but a closing CR LF adds no extra entry: "A\r\n\r\nB\r\n"
// gives "A", "", "B". Text after the last pair is kept as a line of its own.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string rest = text;
  std::size_t p;
  while ((p = rest.find("\r\n")) != std::string::npos) {
    out.push_back(rest.substr(0, p));
    rest.erase(0, p + 2);
  }
  if (!rest.empty()) out.push_back(rest);
  return out;
}

// Drops the lines that begin with MODIFIED. Their time comes from the dam run report, which a real
// save rewrites, so two builds of equal data can differ there and nowhere else. Use this wherever
// two real saves, or a save and a later build, are compared.
std::vector<std::string> WithoutModified(const std::string& text) {
  std::vector<std::string> out;
  for (auto& l : Lines(text))
    if (l.rfind("MODIFIED", 0) != 0) out.push_back(l);
  return out;
}

// Whole lines compared, so that a failure shows the line that differs.
void ExpectSameLines(const std::string& actual, const std::string& expected) {
  const auto a = Lines(actual), e = Lines(expected);
  for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string al = i < a.size() ? a[i] : "<none>";
    const std::string el = i < e.size() ? e[i] : "<none>";
    EXPECT_EQ(al, el) << "line " << i + 1;
    // One inserted line would make every later line differ too, so only the first difference is
    // reported.
    if (al != el) break;
  }
  // Lines gives the same result with and without a closing CR LF, so the whole strings are
  // compared as well to catch a difference there.
  EXPECT_EQ(actual, expected);
}

// Name of one element of a control array, as the inputs are keyed: El("frmAuxSpillways.txtsway",
// 0) gives "frmAuxSpillways.txtsway(0)". The index is the zero-based spillway.
std::string El(const std::string& control, int i) { return control + "(" + std::to_string(i) + ")"; }

// A project with its start-up values (material order, counts).
Project NewProject() {
  Project p;
  InitializeDataModel(p, kData / "no-install");
  return p;
}

using Points = std::vector<std::pair<std::string, std::string>>;

// A template because it fills both a spillway's profile and a material's points, which share one
// layout: row 1 holds stations, row 2 elevations, and columns count from 1. Columns past the end
// of the list keep what they held.
template <typename Table>
void SetPoints(Table& table, const Points& points) {
  for (std::size_t k = 0; k < points.size(); ++k) {
    table(1, static_cast<long>(k + 1)) = points[k].first;
    table(2, static_cast<long>(k + 1)) = points[k].second;
  }
}

// Sets rows 2 to 5 of one reach and leaves row 1 alone. Reaches count from 1, and reach k lies
// between profile points k and k + 1, so a value set for a reach without its second point does not
// get into the job text.
void SetReach(AuxSpillwayRecord& r, int reach, const char* rci, const char* vcf, const char* code,
              const char* root) {
  r.conditions(2, reach) = rci;
  r.conditions(3, reach) = vcf;
  r.conditions(4, reach) = code;
  r.conditions(5, reach) = root;
}

// Fills everything of a material but its points and distributions. Percent clay and detachment
// rate are alternatives: byClay sets exactly one of the two chosen flags to -1 and the other to 0.
// The parser keeps the same pairing, so a material with both flags equal would not match anything
// it produces.
void SetMaterial(MaterialRecord& m, const char* description, const char* pi, const char* diameter,
                 const char* clay, const char* rate, bool byClay, const char* density,
                 const char* headcut) {
  m.description = description;
  m.plasticityIndex = pi;
  m.representativeDiameter = diameter;
  m.percentClay = clay;
  m.detachmentRate = rate;
  m.percentClayChosen = byClay ? -1 : 0;
  m.detachmentRateChosen = byClay ? 0 : -1;
  m.dryDensity = density;
  m.headcutIndex = headcut;
}

// Leaves the third parameter, the tag, the base value and the kind name as they were. A case that
// needs the third parameter sets it afterwards.
void SetDistribution(DistributionRecord& d, int kind, const char* p1, const char* p2) {
  d.kind = static_cast<std::int16_t>(kind);
  d.parameter1 = p1;
  d.parameter2 = p2;
}

// The spillway's screen values: label, input type, analysis type.
void SetSpillwayScreen(Project& p, int i, const char* label, bool rating, const char* analysis) {
  // The index i is zero-based here and throughout the project arrays, while the job files and the
  // messages number the spillways from 1. The analysis argument is the bare option name, such as
  // optVosk, and gets the form name put in front of it.
  p.inputs.SetText(El("frmAuxSpillways.txtsway", i), label);
  p.inputs.SelectOption(El(rating ? "frmAuxSpillways.optRating" : "frmAuxSpillways.optProfile", i));
  p.inputs.SelectOption(El(std::string("frmAuxSpillways.") + analysis, i));
}

// --- the spillways of the golden texts

// Stability spillway 1: four profile points, three reaches; its materials and
// the Orlec model are set but a Stability job carries neither.
int StabilityFour(Project& p) {
  SetSpillwayScreen(p, 0, "EAST", true, "optStability");
  auto& r = p.auxSpillwayRecords[0];
  r.valleyFloorElevation = "1020.5";
  r.topsoilDepth = "2.5";
  SetPoints(r.profile, {{"0", "1050"}, {"50", "1049.5"}, {"120", "1048"}, {"300", "1030"}});
  r.exitChannelEnd = "250";
  SetReach(r, 1, "5", "0.8", "1", "1.5");
  SetReach(r, 2, "4", "0.7", "1", "2.0");
  SetReach(r, 3, "3", "0.6", "2", "0.5");
  SetReach(r, 4, "9", "9", "9", "9");  // no profile point 5: not written
  r.sideSlope = "3";
  // Three alternative widths in one string, each in a ten-column field. The record holds them as
  // one text, not as a list.
  r.bottomWidth = "100       150       200";
  p.materialCount[0] = 1;
  SetMaterial(p.materialRecords(0, 1), "CLAY", "12", "0.05", "20", "", true, "105", "0.3");
  p.inputs.SelectOption("frmHeadcut.optOrlec");
  p.inputs.SetText("frmHeadcut.txta1", "1");
  // Each fill function returns the zero-based spillway it filled, and the callers use that number
  // both to build and to pick the text out of spillwayJobTexts.
  return 0;
}

std::string Station(int k) { return std::to_string(10 * k); }
// Falls by half a unit per point from 1100, in integer arithmetic so that the text is exact. Point
// 1 gives 1100 - 1 and ".5", so 1099.5; point 2 gives 1099; point 3 gives 1098.5; point 100 gives
// 1050. Even points have no decimals, so fields of different widths alternate.
std::string Elevation(int k) {
  return k % 2 ? std::to_string(1100 - (k + 1) / 2) + ".5" : std::to_string(1100 - k / 2);
}

// Integrity spillway 2: 100 profile points, more reaches than the grid shows,
// one material of 100 points, the Brix model, no fills.
int Profile100(Project& p) {
  SetSpillwayScreen(p, 1, "NORTH", true, "optVosk");
  auto& r = p.auxSpillwayRecords[1];
  r.valleyFloorElevation = "1000";
  r.topsoilDepth = "1.0";
  // Fills the profile to its limit of 100 points. The last point stands alone on the 34th line of
  // the table, because a line holds three points and 33 lines end at point 99.
  for (int k = 1; k <= 100; ++k) {
    r.profile(1, k) = Station(k);
    r.profile(2, k) = Elevation(k);
  }
  r.exitChannelEnd = "400";
  // The 100 points bound 99 reaches, of which only the first 30 get values here. The rest stay as
  // NewProject left them.
  for (int reach = 1; reach <= 30; ++reach) SetReach(r, reach, "5", "0.9", "1", "2");
  r.sideSlope = "2.5";
  r.bottomWidth = "80";
  p.materialCount[1] = 1;
  auto& m = p.materialRecords(1, 1);
  SetMaterial(m, "CLAY", "12", "0.05", "20", "", true, "105", "0.3");
  // Elevations run from 901 at point 1 to 1000 at point 100. The profile lies between 1050 and
  // 1099.5, so no elevation occurs in both tables and a mix-up of the two would show, although the
  // stations are the same.
  for (int k = 1; k <= 100; ++k) {
    m.points(1, k) = Station(k);
    m.points(2, k) = std::to_string(900 + k);
  }
  return 1;
}

// Integrity spillway 1: three materials listed in the order records 2, 1, 3;
// topsoil fill in place (material 2), general fill external; barrier and
// crest barrier; the Orlec model with a log-log rate equation.
int MaterialsThree(Project& p) {
  SetSpillwayScreen(p, 0, "SPILLWAY1", true, "optVosk");
  auto& r = p.auxSpillwayRecords[0];
  r.valleyFloorElevation = "950.25";
  r.topsoilDepth = "1.5";
  SetPoints(r.profile, {{"0", "1000"}, {"100", "999"}, {"200", "980"}});
  r.exitChannelEnd = "150";
  SetReach(r, 1, "5", "0.9", "1", "2");
  SetReach(r, 2, "4", "0.8", "2", "1");
  r.sideSlope = "3";
  r.bottomWidth = "60";
  p.materialCount[0] = 3;
  // The first index is the zero-based spillway, the second the position in the list counted from
  // 1, and the value the record shown there. The topsoil in record 2 therefore comes first in the
  // job text and is material 1 there.
  p.materialOrder(0, 1) = 2;
  p.materialOrder(0, 2) = 1;
  p.materialOrder(0, 3) = 3;
  SetMaterial(p.materialRecords(0, 2), "TOPSOIL", "15", "0.1", "25", "", true, "110", "0.5");
  SetPoints(p.materialRecords(0, 2).points, {{"0", "999"}, {"200", "979"}});
  // The rate has a blank on each side and is the chosen value, so the golden text also settles how
  // a value with blanks around it is laid out. Percent clay is filled in too but not chosen.
  SetMaterial(p.materialRecords(0, 1), "SILTY SAND", "8", "0.02", "33", " 0.75 ", false, "98.5",
              "0.05");
  SetPoints(p.materialRecords(0, 1).points, {{"0", "995"}, {"200", "975"}});
  SetMaterial(p.materialRecords(0, 3), "ROCK", "30", "0.001", "40", "", true, "112", "2.25");
  SetPoints(p.materialRecords(0, 3).points, {{"0", "990"}, {"200", "970"}});
  // Record 4 would be an external topsoil: the topsoil fill is in place.
  SetMaterial(p.materialRecords(0, 4), "UNUSED", "1", "1", "1", "", true, "1", "1");
  // With m = 3 listed materials, record m + 1 = 4 belongs to an external topsoil fill and record m
  // + 2 = 5 to an external general fill. That position is fixed, so the general fill uses record 5
  // even though no external topsoil exists. Its description and percent clay are blank, and it is
  // given by detachment rate.
  SetMaterial(p.materialRecords(0, 5), "", "10", "0.2", "", "1.2", false, "100", "0.8");
  // Index 0 is the topsoil fill and index 1 the general fill. None, in place and external are
  // three separate flags with -1 for set and 0 for not set. Assigning one does not clear the
  // others, so fillNone has to be cleared by hand along with each choice.
  r.fillNone[0] = 0;
  r.fillInPlace[0] = -1;
  r.fillMaterialNumber[0] = "2";
  r.fillNone[1] = 0;
  r.fillExternal[1] = -1;
  r.fillMaterialNumber[1] = "7";  // not used for an external fill
  // The barrier fields use 1 for yes, unlike the fill and chosen flags, which use -1. The parser
  // stores 1 here as well.
  r.hasBarrier = 1;
  r.barrierStation = "120";
  r.hasCrestBarrier = 1;
  r.breachDepth = "4.5";
  p.inputs.SelectOption("frmHeadcut.optOrlec");
  p.inputs.SetText("frmHeadcut.txta1", "0.5");
  p.inputs.SetText("frmHeadcut.txtb1", "1.2");
  p.inputs.SetText("frmHeadcut.txta2", "3");
  p.inputs.SetText("frmHeadcut.txtb2", "0.25");
  p.inputs.SetText("frmHeadcut.txtc2", "8");
  p.inputs.SelectOption("frmHeadcut.optLogLog");
  return 0;
}

// Integrity spillway 3 with distributions: the hydrograph peak, the
// plasticity index of material 1, the detachment rate of material 2 (given by
// its detachment rate) and a percent-clay distribution of material 2 that is
// not written.
int Sampling(Project& p) {
  SetSpillwayScreen(p, 2, "WEST", true, "optVosk");
  auto& r = p.auxSpillwayRecords[2];
  r.valleyFloorElevation = "900";
  r.topsoilDepth = "0.5";
  SetPoints(r.profile, {{"0", "930"}, {"40", "929"}, {"90", "915"}});
  r.exitChannelEnd = "80";
  SetReach(r, 1, "5", "0.9", "1", "2");
  SetReach(r, 2, "5", "0.9", "1", "2");
  r.sideSlope = "4";
  r.bottomWidth = "30";
  p.materialCount[2] = 2;
  auto& m1 = p.materialRecords(2, 1);
  SetMaterial(m1, "FILL", "20", "0.04", "35", "", true, "108", "0.7");
  SetPoints(m1.points, {{"0", "929"}, {"90", "914"}});
  SetDistribution(m1.distributions[kPlasticityIndex], 10, "15", "25");
  auto& m2 = p.materialRecords(2, 2);
  SetMaterial(m2, "SAND", "5", "0.3", "", "2.5", false, "95", "0.02");
  SetPoints(m2.points, {{"0", "920"}, {"90", "905"}});
  SetDistribution(m2.distributions[kPercentClay], 1, "30", "5");
  SetDistribution(m2.distributions[kDetachmentRate], 4, "2.5", "3");
  // Slot 1 is the peak, whose variable is tagged "PK"; slot 2 is the one tagged "DU". These
  // records belong to the project and not to one spillway, so they put a sampling block into the
  // job of every spillway.
  SetDistribution(p.hydrographDistributions[1], 1, "5000", "500");
  p.sampleInstances = "50";
  p.sampleSeed = "1234";
  // These flags hold -1 for yes and 0 for no in the project, and are written to the sampling
  // header as 1 and 0. The two differ here so that an exchange of them would show.
  p.useLatinHypercube = -1;
  p.restrictedPairing = 0;
  return 2;
}

// A golden file and the function that fills a project to match it. The digit at the end of the
// file's extension is the index that fill returns plus one.
struct GoldenCase {
  const char* file;
  int (*fill)(Project&);
};

// Both the golden comparison and the build, parse, build round trip run over this table. A new
// entry therefore needs a file under kData and must also come back unchanged through the parser.
const GoldenCase kGolden[] = {
    {"stability4.AS1", StabilityFour},
    {"profile100.AS2", Profile100},
    {"materials3.AS1", MaterialsThree},
    {"sampling.AS3", Sampling},
};

// What a freshly opened project holds before a job text is parsed into it:
// the screens' choices of the spillways stay, the records are empty.
void ForgetSpillwayData(Project& p) {
  // The option for rating table or surface profile has to survive this, because the parser takes
  // conditions and side slope from a job only for a rating-table spillway. Clearing it too would
  // make the round trip lose those values.
  ClearSpillwayData(p);
  for (int s = 0; s <= 2; ++s) p.materialCount[s] = 1;
  p.hydrographDistributions.fill(DistributionRecord{});
  // These values differ from those of the Sampling case: 50 instances, seed 1234 and pairing 0. If
  // the parser skipped the sampling header, the second build would show 1, 1 and 1 in their place.
  p.sampleInstances = "1";
  p.sampleSeed = "1";
  p.useLatinHypercube = -1;
  p.restrictedPairing = -1;
  p.inputs.ResetScreen("frmHeadcut");
}

// The defaulted comparison lets whole vectors of messages be compared at once, so the order, the
// title and the icon count as well as the text.
struct Message {
  std::string text, title;
  MessageIcon icon;
  bool operator==(const Message&) const = default;
};

// Collects what the parser shows.
struct MessageLog {
  std::vector<Message> shown;
  void Attach(Project& p) {
    // The callback holds a pointer to this log, so the log must stay where it is, neither moved
    // nor destroyed, for as long as the project can still show a message. Copies of the project
    // made after this call report to the same log.
    p.windows.message = [this](const std::string& t, const std::string& title, MessageIcon i) {
      shown.push_back({t, title, i});
    };
  }
};

// A job text of the given lines (CR LF joined) for spillway 1.
std::string Job(const std::vector<std::string>& lines) {
  // Each entry gets its own CR LF, the last one included, so an empty string in the list becomes
  // an empty line of the job.
  std::string t;
  for (const auto& l : lines) t += l + "\r\n";
  return t;
}

// `text` placed at `column` of `line` (blank-filled up to there).
std::string Col(int column, const std::string& text, std::string line = "") {
  // Columns count from 1: Col(61, "Y", line) fills the line to 60 characters and puts the Y after
  // them. A line that already reaches past the column is not cut; the text then simply goes to its
  // end, so nested calls have to run from the lowest column to the highest.
  if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(column - 1, ' ');
  return line + text;
}

// A data line: columns 1-10 blank, then ten-column fields.
std::string Row(const std::vector<std::string>& fields) {
  std::string line(10, ' ');
  // Each field is padded or cut to exactly ten characters, so six fields end at column 70. A value
  // that has to be longer than its field cannot go through here: "1048.123456" would come out as
  // "1048.12345". Such cases append it to the finished row instead.
  for (const auto& f : fields) line += (f + std::string(10, ' ')).substr(0, 10);
  return line;
}

}  // namespace

// ------------------------------------------------------------ the builder

TEST(JobTextBuild, GoldenTexts) {
  for (const auto& c : kGolden) {
    SCOPED_TRACE(c.file);
    Project p = NewProject();
    const int i = c.fill(p);
    std::string message;
    // The flag in braces asks for a comparison build, which leaves the dam report alone. ASSERT
    // leaves the whole test, so after a case that fails to build the later ones are not tried.
    ASSERT_TRUE(BuildSpillwayJobText(p, i, kDeck, {true}, &message)) << message;
    ExpectSameLines(p.spillwayJobTexts[i], readFile(kData / c.file));
  }
}

TEST(JobTextBuild, BuildParseBuildGivesTheSameText) {
  for (const auto& c : kGolden) {
    SCOPED_TRACE(c.file);
    // Both builds here are real saves, which write the report beside the deck, so each case gets a
    // directory of its own.
    TempDir dir{"quelda-jobtext-"};
    const std::string deck = (dir.path / "LAKE.QLC").string();
    Project p = NewProject();
    const int i = c.fill(p);
    ASSERT_TRUE(BuildSpillwayJobText(p, i, deck));
    const std::string first = p.spillwayJobTexts[i];
    // Taking the MODIFIED lines out must shorten the text by exactly one line. This guards the
    // comparison below, which would otherwise hide a second or absent record.
    EXPECT_EQ(WithoutModified(first).size() + 1, Lines(first).size()) << "one MODIFIED record";

    // The copy keeps the screen choices that the parser depends on, and the next call empties the
    // records. Whatever the second build then writes has to come from the parsed text, not from
    // the original data.
    Project q = p;
    ForgetSpillwayData(q);
    ParseSpillwayJobText(q, first, i);
    ASSERT_TRUE(BuildSpillwayJobText(q, i, deck));
    EXPECT_EQ(WithoutModified(q.spillwayJobTexts[i]), WithoutModified(first));
  }
}

TEST(JobTextBuild, ARealSaveMarksTheDamReportAndStampsItsTime) {
  TempDir dir{"quelda-jobtext-"};
  const fs::path report = dir.path / "LAKE.OUT";
  std::ofstream(report, std::ios::binary) << "old report\r\n";
  Project p = NewProject();
  const int i = StabilityFour(p);
  // Without the options argument this is a real save: the existing report is replaced by the
  // single line "Error", so an old result cannot pass for one of the new input.
  ASSERT_TRUE(BuildSpillwayJobText(p, i, (dir.path / "LAKE.QLC").string()));
  EXPECT_EQ(readFile(report), "Error\r\n");

  DateTime c, a, written;
  // The time is read after the build, so the MODIFIED record is held against the report as the
  // save left it and not against the old one.
  ASSERT_TRUE(GetFileTimes(report.string(), c, a, written, true));
  const auto lines = Lines(p.spillwayJobTexts[i]);
  // The job closes with four fixed records: the link to the report, its time, ENDJOB and ENDRUN.
  // Without a sampling block nothing else comes near the end.
  const std::vector<std::string> tail(lines.end() - 4, lines.end());
  const std::vector<std::string> expected = {
      "QUELDA    1         " + report.string(), "MODIFIED  " + FormatDateTime(written), "ENDJOB",
      "ENDRUN"};
  EXPECT_EQ(tail, expected);
  // The expected line went through FormatDateTime itself, so the pattern checks the form
  // independently: four digits for the year and two for each other part.
  EXPECT_TRUE(std::regex_match(tail[1], std::regex("MODIFIED  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")));
}

TEST(JobTextBuild, ModifiedCarriesTheReportTimeInOneFixedForm) {
  TempDir dir{"quelda-jobtext-"};
  const fs::path report = dir.path / "LAKE.OUT";
  std::ofstream(report, std::ios::binary) << "dam run report\r\n";
  // 5 March 2024, 14:05:09 local time.
  std::tm tm{};
  // The year counts from 1900 and the month from 0, so 124 and 2 are no slips. The single-digit
  // day, minute and second check that the record pads them with zeros.
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  // Lets mktime find out whether daylight saving time applies. A fixed value could move the hour
  // in some time zones, and the record has to show the local hour 14.
  tm.tm_isdst = -1;
  utimbuf times{std::mktime(&tm), std::mktime(&tm)};
  ASSERT_EQ(::utime(report.c_str(), &times), 0);

  Project p = NewProject();
  const int i = StabilityFour(p);
  // A comparison build still carries a MODIFIED record when the report exists. It takes the file's
  // present time and leaves both content and time alone.
  ASSERT_TRUE(BuildSpillwayJobText(p, i, (dir.path / "LAKE.QLC").string(), {true}));
  EXPECT_EQ(readFile(report), "dam run report\r\n") << "a comparison build touches no file";
  const auto lines = Lines(p.spillwayJobTexts[i]);
  // Third line from the end, since ENDJOB and ENDRUN follow it.
  EXPECT_EQ(lines[lines.size() - 3], "MODIFIED  2024-03-05 14:05:09");
}

TEST(JobTextBuild, OnlyADeckCanHaveItsReportMarked) {
  TempDir dir{"quelda-jobtext-"};
  // The link record names <deck without extension>.OUT; only a .QLC or .P2D
  // deck (any letter case) has that report replaced on a save.
  const struct {
    const char* deck;
    bool marks;
  } cases[] = {{"LAKE.QLC", true}, {"lake.qlc", true}, {"RUN.P2D", true},
               {"NOTES.TXT", false}, {"LAKE", false}, {"LAKE.OUT", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    const fs::path deck = dir.path / c.deck;
    // The extension is replaced, or added when there is none, and always in capitals: "lake.qlc"
    // gives "lake.OUT" and "LAKE" gives "LAKE.OUT". For the deck "LAKE.OUT" the report is the deck
    // itself, so marking it would overwrite the user's own file.
    const fs::path report = fs::path(deck).replace_extension(".OUT");
    std::ofstream(report, std::ios::binary) << "keep\r\n";
    Project p = NewProject();
    const int i = StabilityFour(p);
    ASSERT_TRUE(BuildSpillwayJobText(p, i, deck.string()));
    EXPECT_EQ(readFile(report), c.marks ? "Error\r\n" : "keep\r\n");
    // The link record is written for every deck name. The extension decides only whether the file
    // is replaced.
    EXPECT_NE(p.spillwayJobTexts[i].find("QUELDA    1         " + report.string() + "\r\n"),
              std::string::npos);
    fs::remove(report);
  }
}

TEST(JobTextBuild, FailuresKeepThePreviousText) {
  TempDir dir{"quelda-jobtext-"};
  // A directory under the report's name makes opening the file for writing fail, whatever rights
  // the user running the tests has.
  fs::create_directories(dir.path / "BLOCKED.OUT");  // the report cannot be written
  const struct {
    const char* what;
    std::string deck;
    int spillway;
    int materials;
  } cases[] = {
      {"no deck", "", 0, 1},
      {"deck path too short", "a", 0, 1},
      {"report not writable", (dir.path / "BLOCKED.QLC").string(), 0, 1},
      {"no such spillway", kDeck, 3, 1},
      {"material count past 100", kDeck, 0, 101},
      {"negative material count", kDeck, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = NewProject();
    MaterialsThree(p);
    // Records exist for 100 listed materials plus the two external fills, so a count of 101 would
    // push the fills past the last record, 102.
    p.materialCount[0] = static_cast<std::int16_t>(c.materials);
    p.spillwayJobTexts[0] = "previous\r\n";
    std::string message;
    EXPECT_FALSE(BuildSpillwayJobText(p, c.spillway, c.deck, {}, &message));
    EXPECT_FALSE(message.empty());
    // The text in the project may change only once the build has succeeded. A builder that wrote
    // into it step by step would lose the previous job here.
    EXPECT_EQ(p.spillwayJobTexts[0], "previous\r\n");
  }
}

TEST(JobTextBuild, MaterialRecordOfEveryFillCombination) {
  // topsoil fill, general fill -> the ASMATERIAL record (3 listed materials).
  enum Fill { None, InPlace, External };
  // The topsoil number stands in columns 11-20 and the general fill's in 21-30. In-place fills
  // write the number typed for them, here 2 and 3. External ones write m + 1 = 4 and m + 2 = 5,
  // and the general fill keeps 5 without an external topsoil, so the numbers do not close up. Only
  // the record with both fills external is blank-filled to column 30.
  const struct {
    Fill top, general;
    const char* record;
  } cases[] = {
      {None, None, "ASMATERIAL"},
      {None, InPlace, "ASMATERIAL          3"},
      {None, External, "ASMATERIAL          5"},
      {InPlace, None, "ASMATERIAL2"},
      {InPlace, InPlace, "ASMATERIAL2         3"},
      {InPlace, External, "ASMATERIAL2         5"},
      {External, None, "ASMATERIAL4"},
      {External, InPlace, "ASMATERIAL4         3"},
      {External, External, "ASMATERIAL4         5         "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    Project p = NewProject();
    MaterialsThree(p);
    auto& r = p.auxSpillwayRecords[0];
    const Fill fills[2] = {c.top, c.general};
    for (int f = 0; f <= 1; ++f) {
      r.fillNone[f] = fills[f] == None ? -1 : 0;
      r.fillInPlace[f] = fills[f] == InPlace ? -1 : 0;
      r.fillExternal[f] = fills[f] == External ? -1 : 0;
      // A number is set for every combination, also where there is no fill or an external one. The
      // records expected above show that it counts only for a fill in place.
      r.fillMaterialNumber[f] = f == 0 ? "2" : "3";
    }
    ASSERT_TRUE(BuildSpillwayJobText(p, 0, kDeck, {true}));
    const auto lines = Lines(p.spillwayJobTexts[0]);
    auto at = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("ASMATERIAL", 0) == 0; });
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*at, c.record);
    // The material lines: 1-3, then the external fills 4 and 5.
    std::vector<std::string> numbers;
    // Columns 11-20 hold the material number. The loop compares with "ENDTABLE" exactly, without
    // the two trailing blanks that close a sampling block.
    for (auto l = at + 1; l != lines.end() && *l != "ENDTABLE"; ++l) numbers.push_back(l->substr(10, 10));
    std::vector<std::string> expected = {"1         ", "2         ", "3         "};
    if (c.top == External) expected.push_back("4         ");
    if (c.general == External) expected.push_back("5         ");
    EXPECT_EQ(numbers, expected);

    // Parsed back, the fills are what they were.
    Project q = p;
    ForgetSpillwayData(q);
    ParseSpillwayJobText(q, p.spillwayJobTexts[0], 0);
    // The parser gets the kind of fill back from the number alone, by comparing it with the count
    // of listed materials. The count must therefore be right before the fill header is
    // interpreted.
    for (int f = 0; f <= 1; ++f) {
      EXPECT_EQ(q.auxSpillwayRecords[0].fillNone[f], r.fillNone[f]);
      EXPECT_EQ(q.auxSpillwayRecords[0].fillInPlace[f], r.fillInPlace[f]);
      EXPECT_EQ(q.auxSpillwayRecords[0].fillExternal[f], r.fillExternal[f]);
    }
  }
}

TEST(JobTextBuild, IntegrityWithoutMaterialsHasAnEmptyTable) {
  Project p = NewProject();
  MaterialsThree(p);
  p.materialCount[0] = 0;
  auto& r = p.auxSpillwayRecords[0];
  r.fillNone.fill(-1);
  r.fillInPlace.fill(0);
  r.fillExternal.fill(0);
  // MaterialsThree chose the Orlec model, which writes a record of its own. With Brix chosen
  // instead, GRAPHICS follows the empty table directly, which the four consecutive lines below
  // rely on.
  p.inputs.SelectOption("frmHeadcut.optBrix");
  ASSERT_TRUE(BuildSpillwayJobText(p, 0, kDeck, {true}));
  const auto lines = Lines(p.spillwayJobTexts[0]);
  const std::vector<std::string> middle = {"BTMWIDTH  FEET      60", "ASMATERIAL", "ENDTABLE",
                                           "GRAPHICS  I"};
  auto at = std::find(lines.begin(), lines.end(), middle[0]);
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 4), middle);
}

// The last field of a table line ends the line unfilled, within the ten
// columns that the parser and the spillway engine read: a value typed longer
// is written as they read it, so the job agrees with the deck's own surface
// table (which cuts it too) and reads back as it was written.
TEST(JobTextBuild, TheLastFieldOfATableLineKeepsItsTenColumns) {
  Project p = NewProject();
  MaterialsThree(p);
  auto& r = p.auxSpillwayRecords[0];
  // Point 3 closes the first profile line, because a line holds three pairs of station and
  // elevation. Its elevation has 11 characters for the ten columns 61-70.
  r.profile(2, 3) = "1048.123456";
  r.conditions(5, 1) = "1.50000000009";
  // Goes through the list order because the first line of the material table is the first listed
  // material, which is record 2 here and not record 1.
  p.materialRecords(0, p.materialOrder(0, 1)).headcutIndex = "0.12345678901";
  ASSERT_TRUE(BuildSpillwayJobText(p, 0, kDeck, {true}));
  const auto lines = Lines(p.spillwayJobTexts[0]);
  auto after = [&](const std::string& record) {
    auto at = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(record, 0) == 0; });
    return at == lines.end() || at + 1 == lines.end() ? std::string("<none>") : *(at + 1);
  };
  // From column 51 the line holds the last station, padded to ten, and the cut elevation: "200",
  // seven blanks and "1048.12345". Row supplies the padding, and its ten leading blanks are taken
  // off.
  EXPECT_EQ(after("ASSPRFL").substr(50), Row({r.profile(1, 3)}).substr(10) + "1048.12345");
  EXPECT_EQ(after("ASSURFACE").substr(60), "1.50000000");
  EXPECT_EQ(after("ASMATERIAL").substr(60), "0.12345678");
  // Read back, each is what was written.
  Project q = p;
  ForgetSpillwayData(q);
  std::vector<std::string> notes;
  ParseSpillwayJobText(q, p.spillwayJobTexts[0], 0, &notes);
  // No note is expected: the builder has already cut the values, so the parser finds nothing
  // longer than its columns.
  EXPECT_EQ(notes, std::vector<std::string>{});
  EXPECT_EQ(q.auxSpillwayRecords[0].profile(2, 3), "1048.12345");
}

TEST(JobTextBuild, SamplingBlockRules) {
  // A percent-clay distribution of a material given by detachment rate
  // makes a block that holds only its record and closing line.
  Project p = NewProject();
  MaterialsThree(p);
  // Record 1 is given by detachment rate, so its percent-clay distribution gets no row.
  // HasAnyDistribution counts it all the same, and that alone decides whether there is a block.
  SetDistribution(p.materialRecords(0, 1).distributions[kPercentClay], 1, "1", "2");
  EXPECT_TRUE(HasAnyDistribution(p, 0));
  ASSERT_TRUE(BuildSpillwayJobText(p, 0, kDeck, {true}));
  auto lines = Lines(p.spillwayJobTexts[0]);
  std::vector<std::string> tail(lines.end() - 4, lines.end());
  // The four numbers are instances, seed, Latin hypercube and restricted pairing at their start-up
  // values. The two flags are -1 in the project and come out as 1.
  std::vector<std::string> expected = {"LHS       1         1         1         1         ",
                                       "ENDTABLE  ", "ENDJOB", "ENDRUN"};
  EXPECT_EQ(tail, expected);

  // A hydrograph distribution puts a block into every spillway's job, a
  // Stability one included.
  Project q = NewProject();
  StabilityFour(q);
  EXPECT_FALSE(HasAnyDistribution(q, 0));
  SetDistribution(q.hydrographDistributions[2], 12, "10", "20");
  q.hydrographDistributions[2].parameter3 = "30";
  EXPECT_TRUE(HasAnyDistribution(q, 0));
  // Spillway 2 has no data at all here, yet it counts as having a distribution because the
  // hydrograph is shared by all spillways.
  EXPECT_TRUE(HasAnyDistribution(q, 1));
  ASSERT_TRUE(BuildSpillwayJobText(q, 0, kDeck, {true}));
  lines = Lines(q.spillwayJobTexts[0]);
  tail.assign(lines.end() - 5, lines.end());
  // In the row, column 1 holds the group (1, the hydrograph), column 11 the property, and column
  // 21 the kind. Columns 31-40 stay blank, and four parameter fields follow from column 41, so the
  // row is 80 columns wide.
  expected = {"LHS       1         1         1         1         ",
              "1         2         12                  10        20        30                  ",
              "ENDTABLE  ", "ENDJOB", "ENDRUN"};
  EXPECT_EQ(tail, expected);
}

TEST(JobTextBuild, MaterialsKeepTheirNumbersAfterReordering) {
  // The list order decides the numbers of the material lines, the ASCOORD
  // tables and the sampling rows alike, so a distribution stays with its
  // material when the text is read back.
  Project p = NewProject();
  MaterialsThree(p);
  SetDistribution(p.materialRecords(0, 3).distributions[kDryDensity], 10, "100", "120");
  ASSERT_TRUE(BuildSpillwayJobText(p, 0, kDeck, {true}));
  const auto lines = Lines(p.spillwayJobTexts[0]);
  // Group 3 is a material. The material number starts at column 6, the property (5, dry density)
  // at 11 and the kind (10) at 21. The 18 blanks after "10" bring the first parameter to column
  // 41.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "3    3    5         10" + std::string(18, ' ') + Row({"100", "120", "", ""}).substr(10)),
            lines.end());
  Project q = p;
  ForgetSpillwayData(q);
  ParseSpillwayJobText(q, p.spillwayJobTexts[0], 0);
  EXPECT_EQ(q.materialRecords(0, 3).description, "ROCK");
  EXPECT_EQ(q.materialRecords(0, 3).distributions[kDryDensity].kind, 10);
  EXPECT_EQ(q.materialRecords(0, 3).distributions[kDryDensity].tag, "GD(3)");
  // The parser sets the list order back to 1, 2, 3, so the records come back in the order they
  // were listed. The topsoil moves from record 2 to record 1, and the text built from it stays the
  // same.
  EXPECT_EQ(q.materialRecords(0, 1).description, "TOPSOIL");
}

TEST(JobTextBuild, DefaultHeadersAndTags) {
  Project p = NewProject();
  p.inputs.SetText("frmProjectInformation.txtWatershedID",
                   "A PROJECT ID THAT IS LONGER THAN FIFTY CHARACTERS IN ALL");
  InitSpillwayHeaders(p);
  // The project ID fills exactly 50 columns after the first 20. The long one is cut behind
  // "CHARACTERS " and "LAKE" is padded with 46 blanks, so both headers have the same length.
  const std::string header =
      "VOSK      10/06/2022A PROJECT ID THAT IS LONGER THAN FIFTY CHARACTERS \r\n";
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(p.spillwayJobTexts[i], header);
  p.inputs.SetText("frmProjectInformation.txtWatershedID", "LAKE");
  InitSpillwayHeaders(p);
  EXPECT_EQ(p.spillwayJobTexts[1], "VOSK      10/06/2022LAKE" + std::string(46, ' ') + "\r\n");

  // Group, property and material number, then the tag. Group 1 leaves the material number out, so
  // {1, 2, 7} is plain "DU". A combination without a tag becomes "Sample" with the three numbers
  // run together: 2, 1, 5 gives "Sample215". Number 102 is the last record, that of an external
  // general fill among 100 materials.
  const std::tuple<int, int, int, const char*> tags[] = {
      {1, 1, 0, "PK"},       {1, 2, 7, "DU"},       {3, 1, 12, "IW(12)"}, {3, 2, 7, "RD(7)"},
      {3, 3, 1, "PC(1)"},    {3, 4, 2, "DR(2)"},    {3, 5, 3, "GD(3)"},   {3, 6, 102, "KH(102)"},
      {2, 1, 5, "Sample215"}, {1, 3, 0, "Sample130"}, {3, 7, 4, "Sample374"},
  };
  for (const auto& [g, prop, m, tag] : tags) EXPECT_EQ(LhsVariableName(g, prop, m), tag);
}

// ------------------------------------------------------------ the parser

TEST(JobTextParse, ReadsRecordsIntoTheSpillway) {
  Project p = NewProject();
  SetSpillwayScreen(p, 1, "S2", true, "optVosk");
  p.inputs.SetText("frmProjectInformation.txtComments", "first\r\n");
  // The indent before POOLDATA does not move its value, which still starts at column 61: the
  // keyword is found behind leading blanks, but fields are read by fixed column. WSDATA, GO,DESIGN
  // and UNKNOWN pass without an error and do not disturb the records before them.
  const std::string text = Job({
      "VOSK      10/06/20222         S2",
      "COMMENT   a comment line",
      "*",
      "  POOLDATA          " + std::string(40, ' ') + "812.5",  // indented keyword
      "ASSPRFL   41        3.5                 S2",
      "          0         820       10        819",
      "ENDTABLE",
      "ASDATA    41                            2.75",
      "BTMWIDTH  FEET      40        60",
      "ORLEC     1         2         3         4         5         0",
      "WSDATA    1",
      "GO,DESIGN",
      "UNKNOWN   1         2",
  });
  ParseSpillwayJobText(p, text, 1);
  const auto& r = p.auxSpillwayRecords[1];
  EXPECT_EQ(r.valleyFloorElevation, "812.5");
  EXPECT_EQ(r.topsoilDepth, "3.5");
  EXPECT_EQ(r.profile(1, 1), "0");
  EXPECT_EQ(r.profile(2, 2), "819");
  EXPECT_EQ(r.profile(1, 3), "");
  EXPECT_EQ(r.sideSlope, "2.75");
  EXPECT_EQ(r.bottomWidth, "40        60");  // every alternative width kept
  // Comment text is added to what the box already held and does not replace it.
  EXPECT_EQ(p.inputs.Text("frmProjectInformation.txtComments"), "first\r\na comment line\r\n\r\n");
  EXPECT_TRUE(p.inputs.IsSet("frmHeadcut.optOrlec"));
  EXPECT_EQ(p.inputs.Text("frmHeadcut.txta1"), "1");
  EXPECT_EQ(p.inputs.Text("frmHeadcut.txtc2"), "5");
  EXPECT_TRUE(p.inputs.IsSet("frmHeadcut.optSemiLog"));
  // The count comes from the number of ASCOORD headers, and this job has none. It becomes 0 in the
  // spillway and in the current count shown with it.
  EXPECT_EQ(p.materialCount[1], 0);
  EXPECT_EQ(p.currentMaterialCount, 0);
}

TEST(JobTextParse, ProfileSpillwaysTakeConditionsAndSideSlopeFromTheDeck) {
  const std::string text = Job({
      "ASSURFACE 41        300",
      "          0         50        5         0.9       1         2",
      "          50        90        4",
      "ENDTABLE",
      "ASDATA    41                            2.75",
  });
  // The same job is parsed for both input types. The exit channel end is taken in both cases,
  // while conditions and side slope are taken only for a rating table, since a surface-profile
  // spillway has them from the deck. The values set before the parse show which ones were left
  // alone.
  for (bool rating : {true, false}) {
    SCOPED_TRACE(rating ? "rating table" : "surface profile");
    Project p = NewProject();
    SetSpillwayScreen(p, 0, "S1", rating, "optVosk");
    auto& r = p.auxSpillwayRecords[0];
    r.sideSlope = "old";
    SetReach(r, 2, "a", "b", "c", "d");
    ParseSpillwayJobText(p, text, 0);
    EXPECT_EQ(r.exitChannelEnd, "300");
    EXPECT_EQ(r.sideSlope, rating ? "2.75" : "old");
    EXPECT_EQ(r.conditions(2, 1), rating ? "5" : "");
    EXPECT_EQ(r.conditions(5, 1), rating ? "2" : "");
    // A line too short for a field leaves that field as it was.
    EXPECT_EQ(r.conditions(2, 2), rating ? "4" : "a");
    EXPECT_EQ(r.conditions(3, 2), "b");
  }
}

TEST(JobTextParse, MaterialsBarriersAndFills) {
  Project p = NewProject();
  SetSpillwayScreen(p, 0, "S1", true, "optVosk");
  auto& r = p.auxSpillwayRecords[0];
  r.breachDepth = "7";
  p.materialRecords(0, 2).points(1, 50) = "stale";
  // Columns 41-50 of a material line hold either percent clay or the detachment rate, and the sign
  // tells which: -0.25 is a rate, stored as "0.25" with its flag set, and 12 is percent clay. The
  // second line ends after column 50, so density and headcut index are not reached.
  const std::string text = Job({
      "ASMATERIAL          3",
      "          1         15        0.1       -0.25     110       0.5",
      "          2         8         0.02      12",
      "ENDTABLE",
      Col(61, "Y", Col(41, "120", "ASCOORD   1         TOP       N")),
      "          0         999       200",
      "ENDTABLE",
      "ASCOORD   2         MID",
      "          0         990",
      "ENDTABLE",
      Col(61, "N", "ASCOORD   2         LOW"),
      "          5         980       6         970",
      "ENDTABLE",
  });
  ParseSpillwayJobText(p, text, 0);
  // The number on a header says which record it fills, not how many there are: 1, 2, 2 gives a
  // count of three with record 3 left without a name or points.
  EXPECT_EQ(p.materialCount[0], 3);  // both headers numbered 2 count
  EXPECT_EQ(p.currentMaterialCount, 3);
  const auto& m1 = p.materialRecords(0, 1);
  EXPECT_EQ(m1.description, "TOP");
  EXPECT_EQ(m1.detachmentRate, "0.25");
  EXPECT_EQ(m1.detachmentRateChosen, -1);
  EXPECT_EQ(m1.percentClayChosen, 0);
  EXPECT_EQ(m1.headcutIndex, "0.5");
  EXPECT_EQ(m1.points(1, 2), "200");
  EXPECT_EQ(m1.points(2, 2), "");  // the line ends before the elevation
  const auto& m2 = p.materialRecords(0, 2);
  EXPECT_EQ(m2.percentClay, "12");
  EXPECT_EQ(m2.percentClayChosen, -1);
  EXPECT_EQ(m2.detachmentRateChosen, 0);
  EXPECT_EQ(m2.dryDensity, "");  // not reached
  // The second header numbered 2 replaces the first one's name and points.
  EXPECT_EQ(m2.description, "LOW");
  EXPECT_EQ(m2.points(1, 1), "5");
  EXPECT_EQ(m2.points(2, 2), "970");
  // Point 50 was set before the parse. A header clears all points of its material, so a shorter
  // table leaves no old points behind the new ones.
  EXPECT_EQ(m2.points(1, 50), "");
  // Barrier and crest from the first header alone, as the spillway engine
  // reads them (the last header's "N" is not read): a crest barrier whose
  // blank breach depth is 0 to the engine, not the depth held before.
  EXPECT_EQ(r.hasBarrier, 1);
  EXPECT_EQ(r.barrierStation, "120");
  EXPECT_EQ(r.hasCrestBarrier, 1);
  EXPECT_EQ(r.breachDepth, "");
  // Fill header: topsoil none, general fill in place of material 3 (3 is
  // neither m+1 nor m+2 for m = 3).
  EXPECT_EQ(r.fillNone[0], -1);
  EXPECT_EQ(r.fillInPlace[1], -1);
  EXPECT_EQ(r.fillMaterialNumber[1], "3");
}

TEST(JobTextParse, FillHeaderCases) {
  // 4 materials: 5 in columns 11-20 is the external topsoil, 6 in 21-30 the
  // external general fill.
  const struct {
    const char* header;
    int top, general;  // 0 none, 1 in place, 2 external
  } cases[] = {{"ASMATERIAL", 0, 0},
               {"ASMATERIAL          3", 0, 1},
               {"ASMATERIAL5         6", 2, 2},
               {"ASMATERIAL6         5", 1, 1},
               {"ASMATERIAL2", 1, 0},
               {"ESMATERIAL          6", 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Project p = NewProject();
    std::vector<std::string> lines = {c.header, "ENDTABLE"};
    // The coordinate tables come after the fill header, yet their number decides how that header
    // is read. The parser therefore has to count them in a pass of its own before it reads the
    // records.
    for (int j = 1; j <= 4; ++j) {
      lines.push_back("ASCOORD   " + std::to_string(j));
      lines.push_back("ENDTABLE");
    }
    ParseSpillwayJobText(p, Job(lines), 0);
    const auto& r = p.auxSpillwayRecords[0];
    const int want[2] = {c.top, c.general};
    for (int f = 0; f <= 1; ++f) {
      EXPECT_EQ(r.fillNone[f], want[f] == 0 ? -1 : 0) << f;
      EXPECT_EQ(r.fillInPlace[f], want[f] == 1 ? -1 : 0) << f;
      EXPECT_EQ(r.fillExternal[f], want[f] == 2 ? -1 : 0) << f;
    }
  }
}

TEST(JobTextParse, HeadcutModelRecord) {
  // Blank and 0 give the semi-logarithmic form, and any other content of columns 61-70, the letter
  // x included, gives the log-log form.
  const struct {
    const char* record;
    bool logLog;
  } cases[] = {{"ORLEC     1         2         3         4         5         1", true},
               {"ORLEC     1         2         3         4         5         0", false},
               // The form is read from columns 61-70 wherever it stands.
               {"ORLEC     1         2         3         4         5                  1", true},
               {"ORLEC     1         2         3         4         5                  0", false},
               {"ORLEC     1         2         3         4         5", false},
               {"ORLEC     1         2         3         4         5         x", true}};
  for (const auto& c : cases) {
    Project p = NewProject();
    ParseSpillwayJobText(p, Job({c.record}), 0);
    EXPECT_TRUE(p.inputs.IsSet("frmHeadcut.optOrlec"));
    EXPECT_EQ(p.inputs.IsSet("frmHeadcut.optLogLog"), c.logLog) << c.record;
    EXPECT_EQ(p.inputs.IsSet("frmHeadcut.optSemiLog"), !c.logLog) << c.record;
  }
  // Too short to reach column 61: a blank form, 0 to the spillway engine,
  // the semi-logarithmic form, whatever was chosen before.
  Project p = NewProject();
  p.inputs.SelectOption("frmHeadcut.optLogLog");
  // The record ends after the second coefficient. The boxes it does not reach are empty
  // afterwards.
  ParseSpillwayJobText(p, Job({"ORLEC     1         2"}), 0);
  EXPECT_TRUE(p.inputs.IsSet("frmHeadcut.optSemiLog"));
  EXPECT_EQ(p.inputs.Text("frmHeadcut.txtb1"), "2");
  EXPECT_EQ(p.inputs.Text("frmHeadcut.txta2"), "");
  // Without an ORLEC record the job of an Integrity spillway leaves the Brix
  // model and empty boxes.
  p.inputs.SetText("frmHeadcut.txta1", "9");
  p.inputs.SelectOption("frmAuxSpillways.optVosk(0)");
  ParseSpillwayJobText(p, Job({"POOLDATA"}), 0);
  EXPECT_TRUE(p.inputs.IsSet("frmHeadcut.optBrix"));
  EXPECT_EQ(p.inputs.Text("frmHeadcut.txta1"), "");
}

// The spillway engine passes over an empty line between records and reads
// the records after it: so does the reader, in both of its passes.
TEST(JobTextParse, AnEmptyLineBetweenRecordsIsPassedOver) {
  Project p = NewProject();
  const std::string text = Job({"POOLDATA  ELEV" + std::string(46, ' ') + "700", "", "ASCOORD   1",
                                "ENDTABLE", "", "BTMWIDTH  FEET      99"});
  // If the reader took the empty line for the end of the job, this value would still be here after
  // the parse.
  p.auxSpillwayRecords[0].bottomWidth = "keep";
  ParseSpillwayJobText(p, text, 0);
  EXPECT_EQ(p.auxSpillwayRecords[0].valleyFloorElevation, "700");
  EXPECT_EQ(p.auxSpillwayRecords[0].bottomWidth, "99");
  EXPECT_EQ(p.materialCount[0], 1) << "the counting pass reads on too";
}

TEST(JobTextParse, LineEndsOfAnyKind) {
  // The last value of a line also shows that no stray CR or LF stays attached to it, since "12"
  // has to match exactly.
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    Project p = NewProject();
    const std::string text = std::string("BTMWIDTH  FEET      12") + eol + "POOLDATA  ELEV" +
                             std::string(46, ' ') + "700" + eol;
    ParseSpillwayJobText(p, text, 0);
    EXPECT_EQ(p.auxSpillwayRecords[0].bottomWidth, "12");
    EXPECT_EQ(p.auxSpillwayRecords[0].valleyFloorElevation, "700");
  }
}

TEST(JobTextParse, ResetBeforeReading) {
  Project p = NewProject();
  p.materialOrder(1, 1) = 3;
  p.materialOrder(1, 3) = 1;
  // Record 7 is not named in the job, so whatever changes in it comes from the reset alone.
  auto& m = p.materialRecords(1, 7);
  m.description = "KEPT";
  m.distributions[2].kind = 5;
  m.distributions[2].parameter1 = "text stays";
  m.percentClayChosen = 0;
  m.detachmentRateChosen = -1;
  SetDistribution(p.hydrographDistributions[1], 3, "1", "2");
  p.hydrographDistributions[1].tag = "PK";
  p.hydrographDistributions[1].baseValue = "100";
  ParseSpillwayJobText(p, Job({"POOLDATA"}), 1);
  // Covers the 100 listed materials and the two external fills. ASSERT stops at the first wrong
  // entry instead of reporting all 102.
  for (int n = 1; n <= 102; ++n) ASSERT_EQ(p.materialOrder(1, n), n);
  EXPECT_EQ(m.description, "KEPT");
  // The reset puts the kind to 0, which means no distribution, and leaves a material's parameters.
  // The hydrograph distributions below lose parameters and base value too and keep only the tag.
  EXPECT_EQ(m.distributions[2].kind, 0);
  EXPECT_EQ(m.distributions[2].parameter1, "text stays");
  // Percent clay becomes the choice again, until a negative value in a material line selects the
  // detachment rate.
  EXPECT_EQ(m.percentClayChosen, -1);
  EXPECT_EQ(m.detachmentRateChosen, 0);
  const auto& h = p.hydrographDistributions[1];
  EXPECT_EQ(h.kind, 0);
  EXPECT_EQ(h.parameter1, "");
  EXPECT_EQ(h.baseValue, "");
  EXPECT_EQ(h.tag, "PK");
}

TEST(JobTextParse, ProfileLimits) {
  // 34 data lines reach point 100: the builder's own line of point 100
  // carries blank points 101 and 102, which are ignored.
  std::vector<std::string> lines = {"ASSPRFL   41"};
  // 33 lines with three points each: k runs 1, 4, ... 97 and the last line ends at point 99. With
  // the header at index 0, the line of point 100 is lines[34].
  for (int k = 1; k <= 97; k += 3)
    lines.push_back(Row({std::to_string(k), "e", std::to_string(k + 1), "e", std::to_string(k + 2), "e"}));
  lines.push_back(Row({"100", "X100", "", "", "", ""}));
  lines.push_back("ENDTABLE");
  {
    Project p = NewProject();
    ParseSpillwayJobText(p, Job(lines), 0);
    EXPECT_EQ(p.auxSpillwayRecords[0].profile(1, 99), "99");
    EXPECT_EQ(p.auxSpillwayRecords[0].profile(1, 100), "100");
    EXPECT_EQ(p.auxSpillwayRecords[0].profile(2, 100), "X100");
  }
  // A non-blank point 101 is an error; what was read before stays.
  lines[34] = Row({"100", "X100", "101", "", "", ""});
  {
    Project p = NewProject();
    // The line is taken from left to right, so point 100 is stored before point 101 raises the
    // error. A caller that catches it has a partly filled record, not the state before the parse.
    EXPECT_THROW(ParseSpillwayJobText(p, Job(lines), 0), JobTextParseError);
    EXPECT_EQ(p.auxSpillwayRecords[0].profile(1, 100), "100");
  }
  // Material points: the same limit.
  std::vector<std::string> coord = {"ASCOORD   1"};
  for (int line = 1; line <= 33; ++line) coord.push_back(Row({"1", "2", "3", "4", "5", "6"}));
  coord.push_back(Row({"100", "200", "", "", "", ""}));
  coord.push_back("ENDTABLE");
  {
    Project p = NewProject();
    ParseSpillwayJobText(p, Job(coord), 0);
    EXPECT_EQ(p.materialRecords(0, 1).points(1, 100), "100");
    EXPECT_EQ(p.materialRecords(0, 1).points(2, 99), "6");
  }
  // Only the elevation of point 101 is filled, its station being blank. Either half is enough for
  // the error.
  coord[34] = Row({"100", "200", "", "201", "", ""});
  {
    Project p = NewProject();
    EXPECT_THROW(ParseSpillwayJobText(p, Job(coord), 0), JobTextParseError);
  }
  // Reaches of a rating-table spillway past 100.
  std::vector<std::string> reaches = {"ASSURFACE 41"};
  for (int r = 1; r <= 101; ++r) reaches.push_back(Row({"", "", r <= 100 ? "5" : "", "1"}));
  reaches.push_back("ENDTABLE");
  {
    Project p = NewProject();
    // The conditions table is stored only for a rating table, so the limit needs this choice to be
    // reached.
    SetSpillwayScreen(p, 0, "S1", true, "optVosk");
    EXPECT_THROW(ParseSpillwayJobText(p, Job(reaches), 0), JobTextParseError);
    EXPECT_EQ(p.auxSpillwayRecords[0].conditions(2, 100), "5");
    reaches[101] = Row({"", "", "", ""});
    EXPECT_NO_THROW(ParseSpillwayJobText(p, Job(reaches), 0));
  }
}

TEST(JobTextParse, OutOfRangeNumbersStopTheParse) {
  // Each inner list is a job of its own. Numbers that would index past the records throw here,
  // while a sampling row with material 103 or property 7 is only answered with a message. A
  // property of 40000 is too large even for that.
  const std::vector<std::vector<std::string>> bad = {
      {"ASCOORD   103"},
      {"ASCOORD   -1"},
      {"ASMATERIAL", "          200       1"},
      {"ASMATERIAL99999"},
      // (The sampling header's instances and seed are only tested against 0:
      // large values read back, see JobTextReviewSampling.)
      {"LHS       1         1         1         1", "3    1    40000     1"},
  };
  for (const auto& lines : bad) {
    SCOPED_TRACE(lines.back());
    Project p = NewProject();
    EXPECT_THROW(ParseSpillwayJobText(p, Job(lines), 0), JobTextParseError);
  }
  std::vector<std::string> many;
  // Every header has the valid number 1, so it is the count of 101 headers that goes past the
  // limit.
  for (int j = 1; j <= 101; ++j) many.push_back("ASCOORD   1");
  Project p = NewProject();
  EXPECT_THROW(ParseSpillwayJobText(p, Job(many), 0), JobTextParseError);
  EXPECT_THROW(ParseSpillwayJobText(p, Job({"POOLDATA"}), 3), JobTextParseError);
}

TEST(JobTextParse, SamplingHeader) {
  const struct {
    const char* header;
    const char* instances;
    const char* seed;
    int latin, pairing;
    std::vector<std::string> messages;
  } cases[] = {
      {"LHS       25        77        1         0", "25", "77", -1, 0, {}},
      {"LHS       0         77        0         1", "1", "77", 0, -1,
       {"Using default value for totalInstances"}},
      {"LHS                 abc       2.4       0.4", "1", "1", -1, 0,
       {"Using default value for totalInstances", "Using default value for Seed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Project p = NewProject();
    // A seed other than the default, so that the last case shows a real fall back to 1 and not a
    // value left over.
    p.sampleSeed = "5";
    MessageLog log;
    log.Attach(p);
    ParseSpillwayJobText(p, Job({c.header, "ENDTABLE  "}), 0);
    EXPECT_EQ(p.sampleInstances, c.instances);
    EXPECT_EQ(p.sampleSeed, c.seed);
    EXPECT_EQ(p.useLatinHypercube, c.latin);
    EXPECT_EQ(p.restrictedPairing, c.pairing);
    std::vector<Message> expected;
    for (const auto& m : c.messages) expected.push_back({m, "Warning", MessageIcon::Information});
    EXPECT_EQ(log.shown, expected);
  }
}

TEST(JobTextParse, SamplingRowsAndTheirMessages) {
  const std::string header = "LHS       10        1         1         1";
  const struct {
    std::string row;
    std::vector<Message> messages;
  } cases[] = {
      {"3    7    2         25                  1         2", {}},
      {"3    7    2         26                  1         2",
       {{"Using default value for distribution for material number 7", "warning",
         MessageIcon::Information}}},
      {"3    103  2         1", {{"Material 103 given for data generation for Probalbity distribution "
                                 "not recognized",
                                 "warning", MessageIcon::Information}}},
      {"3    0    2         1", {{"Material 0 given for data generation for Probalbity distribution "
                               "not recognized",
                               "warning", MessageIcon::Information}}},
      {"3    7    7         1", {{"Property Index 7for material 7 given for data generation for "
                               "Probalbity distribution not recognized",
                               "warning", MessageIcon::Information}}},
      {"4    7    2         1",
       {{"Invalid File Format with improper Probability Distribution Information", "Error",
         MessageIcon::Critical}}},
      {"0    7    2         1",
       {{"Invalid File Format with improper Probability Distribution Information", "Error",
         MessageIcon::Critical}}},
      {"1         3         1",
       {{"Invalid File Format with improper Probability Distribution Information", "Error",
         MessageIcon::Critical}}},
      {"1         2         30                  9",
       {{"Using default value for distribution for Hydrograph Data ", "warning",
         MessageIcon::Information}}},
      {"2    7    2         1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Project p = NewProject();
    MessageLog log;
    log.Attach(p);
    ParseSpillwayJobText(p, Job({header, c.row, "ENDTABLE  "}), 0);
    EXPECT_EQ(log.shown, c.messages);
  }

  // What the rows store.
  Project p = NewProject();
  p.materialRecords(0, 7).distributions[2].kindName = "kept";
  // The first two rows name the same material and property, so the second writes over the first,
  // but only in the fields it reaches. The other two show a hydrograph row whose kind is refused
  // and a row of group 2.
  ParseSpillwayJobText(p, Job({header, "3    7    2         25                  1         2",
                                "3    7    2         26                  4",
                                "1         2         30                  9         8",
                                "2    5    1         3                   1",
                                "ENDTABLE  "}),
                       0);
  const auto& d = p.materialRecords(0, 7).distributions[2];
  EXPECT_EQ(d.kind, 0);  // kind 26 fell back to 0 after kind 25
  EXPECT_EQ(d.parameter1, "4");
  EXPECT_EQ(d.parameter2, "2");  // the second row did not reach column 51
  EXPECT_EQ(d.tag, "RD(7)");
  EXPECT_EQ(d.kindName, "kept");
  const auto& h = p.hydrographDistributions[2];
  EXPECT_EQ(h.kind, 0);
  // The parameters are stored although the kind was refused, so only the kind tells whether a
  // distribution is in use.
  EXPECT_EQ(h.parameter1, "9");
  EXPECT_EQ(h.parameter2, "8");
  EXPECT_EQ(h.tag, "DU");
  EXPECT_EQ(p.materialRecords(0, 5).distributions[1].kind, 0);  // row kind 2 changes nothing

  // Rows are read as the sampler reads them: one that stops short of its
  // slot or property (columns 11-20) is refused, and a blank one stores
  // nothing; neither takes the row before it, whose distribution stays.
  for (const std::string& row : {std::string("3"), std::string("3    4"), std::string(), std::string(12, ' ')}) {
    SCOPED_TRACE("row \"" + row + "\"");
    Project q = NewProject();
    MessageLog log;
    log.Attach(q);
    // The tested row stands between two good ones, so the checks show both that the row before it
    // is left alone and that reading goes on after it.
    ParseSpillwayJobText(q, Job({header, "3    4    6         10                  1         2", row,
                                  "3    5    6         10                  3         4", "ENDTABLE  "}),
                         0);
    EXPECT_EQ(q.materialRecords(0, 4).distributions[6].kind, 10);
    EXPECT_EQ(q.materialRecords(0, 4).distributions[6].parameter1, "1");
    EXPECT_EQ(q.materialRecords(0, 4).distributions[6].tag, "KH(4)");
    EXPECT_EQ(q.materialRecords(0, 5).distributions[6].kind, 10);
    const std::vector<Message> refused = {{"Invalid File Format with improper Probability Distribution Information",
                                           "Error", MessageIcon::Critical}};
    EXPECT_EQ(log.shown, row.find_first_not_of(' ') == std::string::npos ? std::vector<Message>{} : refused);
  }
}

TEST(JobTextParse, EachSpillwayParsedClearsTheHydrographDistributions) {
  Project p = NewProject();
  const std::string withPeak =
      Job({"LHS       10        1         1         1", "1         1         4                   500       2",
           "ENDTABLE  "});
  ParseSpillwayJobText(p, withPeak, 0);
  EXPECT_EQ(p.hydrographDistributions[1].kind, 4);
  EXPECT_EQ(p.hydrographDistributions[1].tag, "PK");
  // A job for another spillway, without a sampling block, still clears the peak read from the
  // first one. When several jobs are parsed in turn, the hydrograph distributions are those of the
  // last.
  ParseSpillwayJobText(p, Job({"POOLDATA"}), 1);
  EXPECT_EQ(p.hydrographDistributions[1].kind, 0);
  EXPECT_EQ(p.hydrographDistributions[1].parameter1, "");
}

// A profile line the record cannot keep as stored is read as the spillway
// engine reads it, columns 11-70, and noted; nothing is refused.
TEST(JobTextParse, ProfileLinesAreReadAsTheEngineReadsThem) {
  const std::string head = "ASSPRFL table of auxiliary spillway 2: ";
  const struct {
    const char* what;
    std::string line;
    std::vector<std::string> points;  // station, elevation of points 1-3
    std::vector<std::string> notes;
  } cases[] = {
      {"third elevation past its field", Row({"0", "10", "5", "11", "9"}) + "1048.123456",
       {"0", "10", "5", "11", "9", "1048.12345"},
       {head + "point 3 has the elevation \"1048.123456\", longer than its columns 61-70; it is read as the "
               "spillway engine reads it, \"1048.12345\", and a save writes that."}},
      {"a note past column 70", Row({"0", "10", "5", "11", "9", "12"}) + "BM-1",
       {"0", "10", "5", "11", "9", "12"},
       {head + "the line \"0         10        5         11        9         12\" holds \"BM-1\" past column 70, "
               "which no program reads; a save leaves it out."}},
      {"a point without its station", Row({"0", "10", "", "11", "9", "12"}),
       {"0", "10", "0", "11", "9", "12"},
       {head + "point 2 has the elevation \"11\" but no station; it is read as the spillway engine reads it, "
               "station 0, and a save writes \"0\"."}},
      {"a long elevation and a note", Row({"0", "10", "5", "11", "9"}) + "1048.123456 BM-1",
       {"0", "10", "5", "11", "9", "1048.12345"},
       {head + "point 3 has the elevation \"1048.123456\", longer than its columns 61-70; it is read as the "
               "spillway engine reads it, \"1048.12345\", and a save writes that.",
        head + "the line \"0         10        5         11        9         1048.12345\" holds \"BM-1\" past "
               "column 70, which no program reads; a save leaves it out."}},
      {"a line a save keeps", Row({"0", "10", "5", "11", "9"}) + "12",
       {"0", "10", "5", "11", "9", "12"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = NewProject();
    std::vector<std::string> notes;
    ParseSpillwayJobText(p, Job({"ASSPRFL   41", c.line, "ENDTABLE"}), 1, &notes);
    EXPECT_EQ(notes, c.notes);
    const auto& r = p.auxSpillwayRecords[1];
    // The extra parentheses are needed: the commas inside the braces would otherwise split the
    // list into several macro arguments.
    EXPECT_EQ((std::vector<std::string>{r.profile(1, 1), r.profile(2, 1), r.profile(1, 2), r.profile(2, 2),
                                        r.profile(1, 3), r.profile(2, 3)}),
              c.points);
  }
}

// The last fields of the conditions and material lines, written within
// their columns 61-70 and read from them, are read the same way from a job
// that has them longer, and noted.
TEST(JobTextParse, LastFieldsLongerThanTheirColumnsAreNoted) {
  Project p = NewProject();
  // Without the rating-table choice the conditions line would not be stored, and its long last
  // field would bring no note.
  SetSpillwayScreen(p, 1, "S2", true, "optVosk");
  std::vector<std::string> notes;
  ParseSpillwayJobText(p,
                       Job({"ASSURFACE 41", Row({"0", "100", "5", "0.9", "1"}) + "1.50000000009", "ENDTABLE",
                            "ASMATERIAL", Row({"1", "15", "0.003", "30", "105"}) + "0.12345678901", "ENDTABLE"}),
                       1, &notes);
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "job's ASSURFACE table of auxiliary spillway 2: reach 1 has the rooting depth "
                       "\"1.50000000009\", longer than its columns 61-70; it is read as the spillway engine reads it, "
                       "\"1.50000000\", and a save writes that.",
                       "ASMATERIAL table of auxiliary spillway 2: material 1 has the headcut erodibility index "
                       "\"0.12345678901\", longer than its columns 61-70; it is read as the spillway engine reads it, "
                       "\"0.12345678\", and a save writes that."}));
  EXPECT_EQ(p.auxSpillwayRecords[1].conditions(5, 1), "1.50000000");
  EXPECT_EQ(p.materialRecords(1, 1).headcutIndex, "0.12345678");
}

TEST(JobTextParse, TableWithoutEndRunsToTheEndOfTheText) {
  Project p = NewProject();
  ParseSpillwayJobText(p, Job({"ASSPRFL   41        2", "          1         2"}), 0);
  EXPECT_EQ(p.auxSpillwayRecords[0].profile(2, 1), "2");
  // An empty line inside a table is a data line, not the end of the job.
  ParseSpillwayJobText(p, Job({"ASSPRFL   41", "", "          7         8", "ENDTABLE",
                                "BTMWIDTH  FEET      5"}),
                       0);
  // The empty line uses up the places of points 1 to 3, so the next line starts at point 4. Point
  // 1 is blank although the parse before this one had put a station there.
  EXPECT_EQ(p.auxSpillwayRecords[0].profile(1, 1), "");
  EXPECT_EQ(p.auxSpillwayRecords[0].profile(1, 4), "7");
  EXPECT_EQ(p.auxSpillwayRecords[0].bottomWidth, "5");
}

// ------------------------------------------------------------ in a deck

TEST(JobTextDeck, AJobSavedInADeckReadsBackTheSame) {
  // A rating-table spillway takes everything from its job; a surface-profile
  // one takes its profile, conditions and side slope from the deck's own
  // section and the rest from its job.
  const struct {
    const char* what;
    int (*fill)(Project&);
    bool rating;
  } cases[] = {{"rating table, materials", MaterialsThree, true},
               {"surface profile, 100 points", Profile100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir{"quelda-jobtext-"};
    const std::string deck = (dir.path / "LAKE.QLC").string();
    Project p = NewProject();
    p.inputs.SetText("frmProjectInformation.txtWatershedID", "LAKE");
    p.inputs.SetComboIndex("frmAuxSpillways.cmbAuxSpillways", 2);
    const int i = c.fill(p);
    // Profile100 chooses the rating table, so the choice is changed before anything is written.
    // Written later, the deck and the job would be built for different input types.
    if (!c.rating) p.inputs.SelectOption(El("frmAuxSpillways.optProfile", i));
    std::string message;
    // Builds the records, the job text included, and has to come before WriteInputFile puts them
    // on disk. It is a real save, so the report is marked as well.
    ASSERT_TRUE(WriteInputRecords(p, deck, deck, {}, &message)) << message;
    ASSERT_TRUE(WriteInputFile(p, deck, &message)) << message;
    const std::string written = p.spillwayJobTexts[i];
    EXPECT_EQ(readFile(dir.path / ("LAKE.AS" + std::to_string(i + 1))), written);
    EXPECT_EQ(readFile(dir.path / "LAKE.OUT"), "Error\r\n");

    // A fresh project, so everything checked below has come from the files and none of it from
    // memory.
    Project q = NewProject();
    ReadInputFile(q, deck);
    // The text is read from the file and not built again, so it must match in full, its MODIFIED
    // record included.
    EXPECT_EQ(q.spillwayJobTexts[i], written);
    EXPECT_EQ(q.materialCount[i], p.materialCount[i]);
    // The job lists the materials in the order of p, and reading numbers them from 1 again. Record
    // 1 of q is therefore the first listed material of p, which is record 2 in the three-material
    // case.
    EXPECT_EQ(q.materialRecords(i, 1).description, p.materialRecords(i, p.materialOrder(i, 1)).description);
    // A comparison build, so the check does not touch the files just written. If the parser had
    // lost a value or taken it from the wrong source, the rebuilt text would differ from the saved
    // one.
    ASSERT_TRUE(BuildSpillwayJobText(q, i, deck, {true}, &message)) << message;
    EXPECT_EQ(WithoutModified(q.spillwayJobTexts[i]), WithoutModified(written));
  }
}
