// The readers of a spillway run's files: the engine's files of three runs
// (the example and two test jobs, made by MarloSim) and hand-made files for
// the edge cases (job records, block counts, hydrograph lines, footnotes).
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "results/spill_run_files.h"
#include "tests/support/test_files.h"

using namespace quelda;
using quelda::testsupport::fields10;
using quelda::testsupport::TempDir;

namespace {

// Ends in a slash so that a run's name can be appended as it is; JobOf relies on this, as the job
// sits in a folder of its own name: pass_orlec/pass_orlec.P2D.
const std::string kRuns = std::string(QUELDA_TEST_DATA) + "/spillgraphs/";

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString JobOf(const std::string& name) { return Q(kRuns + name + "/" + name + ".P2D"); }

// CR LF also follows the last line, so a file built here ends with a finished line, and an empty
// string in the list gives an empty line.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace

TEST(SpillFiles, BaseAndFilesInAnyCase) {
  EXPECT_EQ(SpillwayJobBase("/p/R/R1_0.P2D"), "/p/R/R1_0.");
  EXPECT_EQ(SpillwayJobBase("/p/R/R1_0.p2D"), "/p/R/R1_0.");
  // The dot belongs to the folder R.d, not to the file name, so the path has no extension and no
  // base.
  EXPECT_EQ(SpillwayJobBase("/p/R.d/R1_0"), "");
  EXPECT_EQ(SpillwayJobBase("/p/R/R1_0.QLC"), "");

  TempDir dir;
  dir.write("R1_0.P2D", "x\r\n");
  // Stem and extension both differ in case from the job's name, and the lookup must return the
  // name as it stands on disk, since a rebuilt "R1_0.dg1" would not open on a case-sensitive file
  // system.
  dir.write("r1_0.Dg1", "y\r\n");
  const QString job = Q(dir.file("R1_0.P2D"));
  EXPECT_EQ(SpillwayRunFile(job, "dg1"), Q(dir.file("r1_0.Dg1")));
  EXPECT_EQ(SpillwayRunFile(job, "dg2"), "");
  // The run file does exist, but a job path that does not end in .P2D has no base to search with.
  EXPECT_EQ(SpillwayRunFile(Q(dir.file("R1_0.txt")), "dg1"), "");
}

TEST(SpillFiles, GetWord) {
  struct Case {
    const char* text;
    int n;
    // Words count from 1 and runs of blanks separate them. Number 0 and numbers past the last word
    // give an empty string, so a caller cannot tell a missing word from an empty line.
    const char* word;
  } cases[] = {{"   12.5     1020.0  x", 2, "1020.0"}, {"a b", 2, "b"}, {"a b", 5, "b"},
               {"", 1, ""},  {"   ", 1, ""},  {"a b", 0, ""},
               {"N          0.00        250.00        500.00         85.00", 5, "85.00"}};
  for (const auto& c : cases) EXPECT_EQ(GetWord(c.text, c.n), c.word) << c.text << " " << c.n;
}

TEST(SpillFiles, JobOfTheExampleAndTheOrlecRun) {
  auto job = ReadSpillwayJob(JobOf("EXAMPLE1_0"));
  ASSERT_TRUE(job);
  EXPECT_EQ(job->materialCount, 3);
  EXPECT_EQ(job->modelOption, 1);
  // Layers and materials are indexed by their number in the job, from 1; the series of
  // ReadGeologyData start at 0 instead, so this layer is series[0] there.
  EXPECT_EQ(job->layers[1].name, "Lean clay");
  // A fatal check, because the lines below index up to point 7 and would read past the end of a
  // shorter layer.
  ASSERT_EQ(job->layers[1].Count(), 8);
  EXPECT_EQ(job->layers[1].x[0], -350);
  EXPECT_EQ(job->layers[1].y[0], 1046.5);
  EXPECT_EQ(job->layers[1].x[7], 850);
  EXPECT_EQ(job->layers[1].y[7], 1018);
  EXPECT_EQ(job->layers[3].name, "Shale");
  EXPECT_EQ(job->layers[3].Count(), 5);
  const MaterialTexts& m1 = job->materials[1];
  EXPECT_EQ(m1.plasticityIndex, "15");
  EXPECT_EQ(m1.repDiameter, "0.003");
  EXPECT_EQ(m1.percentClay, "30");
  // "--" stands for a value the job does not give. Here the percent clay is given and the rate is
  // not; material 2 below is the other way round.
  EXPECT_EQ(m1.detachmentRate, "--");
  EXPECT_EQ(m1.dryDensity, "105");
  EXPECT_EQ(m1.headcutIndex, "0.5");
  EXPECT_EQ(job->materials[2].detachmentRate, "1.2");
  EXPECT_EQ(job->materials[2].percentClay, "--");

  auto orlec = ReadSpillwayJob(JobOf("pass_orlec"));
  ASSERT_TRUE(orlec);
  EXPECT_EQ(orlec->modelOption, 2);
  // The coefficients stay text as written, "2.0" and not 2; turning them into numbers is left to
  // LoadCoefficients.
  EXPECT_EQ(orlec->orlec.a1, "2.0");
  EXPECT_EQ(orlec->orlec.b1, "1.5");
  EXPECT_EQ(orlec->orlec.a2, "-1.0");
  EXPECT_EQ(orlec->orlec.b2, "5.0");
  EXPECT_EQ(orlec->orlec.c2, "0.5");
  EXPECT_EQ(orlec->orlec.scaleFlag, "0");

  EXPECT_FALSE(ReadSpillwayJob(Q(kRuns + "missing.P2D")));
}

TEST(SpillFiles, JobRecordCases) {
  TempDir dir;
  // A y without x moves the previous point; a short header keeps the
  // previous layer number; a table without ENDTABLE runs to the end.
  const std::string job = Lines({
      fields10({"ASCOORD", "2", "Clay"}),
      fields10({"", "1", "5", "2", "6"}),
      fields10({"", "", "7"}),
      "ENDTABLE",
      "",
      "   ",
      fields10({"ORLEC", "1", "2"}),
      fields10({"ASMATERIAL"}),
      fields10({"", "1", "", "", "-0.5"}),
      fields10({"", "2", "", "", "25"}),
      "ENDTABLE",
      "ESCOORD",
      fields10({"", "9", "9"}),
  });
  auto j = ReadSpillwayJob(Q(dir.write("J.P2D", job).string()));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->materialCount, 2);
  EXPECT_EQ(j->modelOption, 2);
  EXPECT_EQ(j->orlec.a1, "1");
  EXPECT_EQ(j->orlec.b1, "2");
  // A coefficient beyond the end of a short ORLEC record is an empty string, unlike a missing
  // material value, which is "--".
  EXPECT_EQ(j->orlec.a2, "");
  // Restarting a layer drops its points: the two read under ASCOORD are gone and just (9, 9)
  // remains.
  ASSERT_EQ(j->layers[2].Count(), 1);  // the short ESCOORD header restarted layer 2
  EXPECT_EQ(j->layers[2].x[0], 9);
  // One field serves two values and its sign decides: -0.5 is a detachment rate of 0.5 with the
  // minus removed, while 25 in the same field of material 2 is the percent clay. The value not
  // chosen becomes "--".
  EXPECT_EQ(j->materials[1].detachmentRate, "0.5");
  EXPECT_EQ(j->materials[1].percentClay, "--");
  EXPECT_EQ(j->materials[2].percentClay, "25");
  EXPECT_EQ(j->materials[2].detachmentRate, "--");

  const std::string bad = Lines({fields10({"ASCOORD", "1", "Clay"}),
                                 fields10({"", "1", "5", "2", "6"}), fields10({"", "x", "7"}),
                                 "ENDTABLE", fields10({"ASCOORD", "2", "Sand"})});
  auto b = ReadSpillwayJob(Q(dir.write("B.P2D", bad).string()));
  ASSERT_TRUE(b);
  // The count is 2 although the reading of layers stopped inside layer 1, so a layer number within
  // the count does not prove that the layer holds a name or points.
  EXPECT_EQ(b->materialCount, 2);
  EXPECT_EQ(b->layers[1].Count(), 2);  // read up to the bad point
  EXPECT_EQ(b->layers[2].name, "");    // nothing after it
  auto j2 = ReadSpillwayJob(Q(dir.write("C.P2D", Lines({fields10({"ASCOORD", "102", "X"})})).string()));
  ASSERT_TRUE(j2);
  EXPECT_EQ(j2->layers[102].name, "X");  // names reach 102, points stop at 101
}

TEST(SpillFiles, BarrierAndTopsoil) {
  // The result is an optional compared directly with a number: an empty one counts as unequal, so
  // a station that was not found fails the check without being dereferenced.
  EXPECT_EQ(ReadBarrierStation(JobOf("pass_barrier")), 200.0);
  EXPECT_FALSE(ReadBarrierStation(JobOf("EXAMPLE1_0")));
  TempDir dir;
  auto write = [&](const std::string& name, const std::string& text) {
    return Q(dir.write(name, text).string());
  };
  // One blank in front moves the record name out of the first column, and the record no longer
  // counts.
  EXPECT_FALSE(ReadBarrierStation(write("a.P2D", Lines({" " + fields10({"ASCOORD", "1", "x", "", "50"})}))));
  // The whole field has to be a number; "5x" is not cut down to 5.
  EXPECT_FALSE(ReadBarrierStation(write("b.P2D", Lines({fields10({"ASCOORD", "1", "x", "", "5x"})}))));
  // ESCOORD can carry the barrier too, and the first record with a station wins: 50, not the later
  // 70.
  EXPECT_EQ(ReadBarrierStation(write("c.P2D", Lines({fields10({"ESCOORD", "1", "x", "", "50"}),
                                                     fields10({"ASCOORD", "1", "x", "", "70"})}))),
            50.0);

  EXPECT_EQ(ReadTopsoilText(JobOf("pass_barrier")), "0.5");
  const std::string both = Lines({fields10({"ASSPRFL", "41", "1.5"}),
                                  fields10({"ASEXIT", "", "", "2.0"})});
  // Both records hold a thickness, and the 2.0 of ASEXIT is taken over the 1.5 of ASSPRFL before
  // it.
  EXPECT_EQ(ReadTopsoilText(write("t.P2D", both)), "2.0");
  // A STRUCTURE line discards the value even though it comes after both records.
  EXPECT_EQ(ReadTopsoilText(write("u.P2D", both + Lines({"STRUCTURE"}))), "");
  EXPECT_EQ(ReadTopsoilText(Q(dir.file("none.P2D"))), "");
}

TEST(SpillFiles, GeologyOfTheExample) {
  auto g = ReadGeologyData(JobOf("EXAMPLE1_0"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->materialCount, 3);
  // Three material layers, then the two profile lines named "Surface" and "AS Prof".
  ASSERT_EQ(g->series.size(), 5u);
  EXPECT_EQ(g->series[0].name, "Lean clay");
  EXPECT_EQ(g->series[0].Count(), 8);
  EXPECT_EQ(g->series[0].x[0], -350);
  EXPECT_EQ(g->series[0].y[0], 1046.5);
  EXPECT_EQ(g->series[3].name, "Surface");
  EXPECT_EQ(g->series[4].name, "AS Prof");
  EXPECT_EQ(ValleyFloorOf(g->header), 1020);
  EXPECT_TRUE(g->profileRead);
  EXPECT_EQ(g->stationFrom, "0.00");
  EXPECT_EQ(g->stationTo, "700.0");
  auto b = ReadGeologyData(JobOf("pass_barrier"));
  ASSERT_TRUE(b);
  // The same two stations, 150 and 500, bound the topsoil line in the erosion tab of the graph
  // tests. They are kept as text, so the decimals must match the file.
  EXPECT_EQ(b->stationFrom, "150.00");
  EXPECT_EQ(b->stationTo, "500.0");
}

TEST(SpillFiles, GeologyFileCases) {
  TempDir dir;
  const std::string header = Lines({"G", "S", "N          0.00          0.00        600.00       1020.00"});
  // The count text and the number of points written are separate, so a block can announce more
  // points than follow. The points lie at x = 0, 10, 20 and so on, at elevation 1000.
  auto block = [](const std::string& count, int n) {
    std::string out = count + "\r\n";
    for (int i = 0; i < n; ++i) out += "     " + std::to_string(10 * i) + ".00       1000.00\r\n";
    return out;
  };
  // dg1 and dg2 both present: only dg1; four blocks under a count of 3;
  // a ten-character name in columns 7-16 loses its last letter.
  dir.write("R1_0.P2D", "x\r\n");
  dir.write("R1_0.dg1", header + Lines({" 3"}) + block(" 2    Clay", 2) + block(" 2    Sand", 2) +
                            block(" 2    Abcdefghij", 2) + block(" 2    Rock", 2));
  dir.write("R1_0.DG2", header + Lines({" 1"}) + block(" 2    Other", 2));
  dir.write("R1_0.dg5", header + Lines({"x"}) + block(" 3", 3) + block(" 2", 2));
  auto g = ReadGeologyData(Q(dir.file("R1_0.P2D")));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->materialCount, 3);
  // Four blocks of dg1 and two of dg5; the stated count of 3 does not limit how many blocks are
  // read.
  ASSERT_EQ(g->series.size(), 6u);
  EXPECT_EQ(g->series[0].name, "Clay");
  EXPECT_EQ(g->series[2].name, "Abcdefghi");
  EXPECT_EQ(g->series[3].name, "Surface");  // the fourth block's name is overwritten
  // The two profile names go by position, materialCount and materialCount + 1, here 3 and 4. With
  // one block too many in dg1, "AS Prof" therefore lands on the first dg5 block, the one with 3
  // points.
  EXPECT_EQ(g->series[4].name, "AS Prof");
  EXPECT_EQ(g->series[4].Count(), 3);
  EXPECT_EQ(g->series[5].Count(), 2);

  // dg2 alone; no profile file: the layers stay, unnamed extras absent.
  dir.write("S1_0.P2D", "x\r\n");
  dir.write("S1_0.dg2", header + Lines({" 1"}) + block(" 2    Other", 2));
  auto s = ReadGeologyData(Q(dir.file("S1_0.P2D")));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->series.size(), 1u);
  EXPECT_EQ(s->series[0].name, "Other");
  EXPECT_FALSE(s->profileRead);

  // A block cut short keeps the points read; a count over the limit ends it.
  dir.write("T1_0.P2D", "x\r\n");
  dir.write("T1_0.dg1", header + Lines({" 2"}) + block(" 2    A", 2) + block("4000    B", 2));
  auto t = ReadGeologyData(Q(dir.file("T1_0.P2D")));
  ASSERT_TRUE(t);
  // The count of 4000 is above the default limit, so block B is left out and A stays.
  EXPECT_EQ(t->series.size(), 1u);
  // The larger limit admits the count of 4000; the file then ends after two points, and those two
  // are kept.
  auto wide = ReadGeologyData(Q(dir.file("T1_0.P2D")), kSpillWindowPoints);
  ASSERT_TRUE(wide);
  ASSERT_EQ(wide->series.size(), 2u);
  EXPECT_EQ(wide->series[1].Count(), 2);

  EXPECT_FALSE(ReadGeologyData(Q(dir.file("none.P2D"))));
}

TEST(SpillFiles, ErodedSection) {
  auto e = ReadErosionData(JobOf("EXAMPLE1_0"));
  ASSERT_TRUE(e);
  ASSERT_GE(e->series.size(), 5u);
  EXPECT_EQ(e->series[0].Count(), 7);
  EXPECT_EQ(e->series[0].x[0], -300);
  EXPECT_EQ(e->series[1].Count(), 17);
  EXPECT_EQ(e->series[1].y[4], 1038.11);
  // The fourth header line is passed empty and the floor is still 1020, so it must come from the
  // first three lines.
  EXPECT_EQ(ValleyFloorOf({e->header[0], e->header[1], e->header[2], ""}), 1020);
  // The layer-count line is passed over: the layers follow as series 2...
  EXPECT_EQ(e->series.back().x.back(), 671.43);
  // The folder holds a complete run, but files are looked up by the job's own base name, so
  // another name in the same folder finds nothing.
  EXPECT_FALSE(ReadErosionData(Q(kRuns + "EXAMPLE1_0/other.P2D")));
}

TEST(SpillFiles, HydrographFile) {
  TempDir dir;
  const std::string head = Lines({"h1", "h2", "h3", "h4"});
  auto write = [&](const std::string& name, const std::string& text) {
    return Q(dir.write(name, text).string());
  };
  auto h = ReadHydrographFile(write("a.dg4", head + Lines({" 0.25000      4", "0", "10", "20", "10", "", "99"})));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->t, (std::vector<double>{0, 0.25, 0.5, 0.75}));
  EXPECT_EQ(h->q, (std::vector<double>{0, 10, 20, 10}));

  // Line 5 of 14 or 16 characters: a step of 0.
  for (const char* line : {" 0.25000     4", " 0.25000       4"}) {
    auto s = ReadHydrographFile(write("b.dg4", head + Lines({line, "1", "2"})));
    ASSERT_TRUE(s);
    // Only the step is lost: both discharges are still read, and their points share time 0.
    EXPECT_EQ(s->t, (std::vector<double>{0, 0})) << line;
  }
  // A blank line 6 is a point and the reading goes on.
  auto blank = ReadHydrographFile(write("c.dg4", head + Lines({" 0.25000      4", "", "5", "", "7"})));
  ASSERT_TRUE(blank);
  // The blank first discharge counts as 0, but the later blank ends the reading, so 7 is left out
  // although the count says 4.
  EXPECT_EQ(blank->q, (std::vector<double>{0, 5}));
  // 6000 discharges: 5001 points.
  std::string many = head + Lines({" 1.00000   6000"});
  for (int i = 0; i < 6000; ++i) many += "5\r\n";
  auto m = ReadHydrographFile(write("d.dg4", many));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->t.size(), 5001u);
  EXPECT_EQ(m->t.back(), 5000);
  // Starting time of the spillway window, added in double precision.
  auto started = ReadHydrographFile(write("e.dg4", head + Lines({" 0.10000      2", "1", "2"})), 1.2, false);
  ASSERT_TRUE(started);
  EXPECT_DOUBLE_EQ(started->t[1], 1.3);
  EXPECT_FALSE(ReadHydrographFile(Q(dir.file("none.dg4"))));

  auto run = ReadHydrographFile(SpillwayRunFile(JobOf("pass_barrier"), "dg4"));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->q.size(), 38u);
  EXPECT_EQ(run->q[1], 50);
  EXPECT_EQ(run->t[1], 0.5);
}

TEST(SpillFiles, DamReportHydrographStartAndRoutingColumn) {
  TempDir dir;
  // The report echoes the record with one blank in front, so its fields stand one column further
  // right than in a job file.
  const std::string hyd = " " + fields10({"HYD", "TRI", "0.10", "1.00"});
  const std::string routing = Lines({
      "                 Hydrograph Routing", "heads", "heads", "heads", "     (hrs)     (cfs)",
      "       0.0      0.00      1.00      2.00      3.00      4.00",
      "       0.5    100.00     11.00     12.00     13.00     14.00", ""});
  const QString report = Q(dir.write("D.OUT", Lines({"title", hyd}) + routing).string());
  // The start is the record's time plus two steps: 1.00 + 2 x 0.10 = 1.2.
  EXPECT_DOUBLE_EQ(HydrographStartTime(report), 1.2);
  EXPECT_EQ(HydrographStartTime(Q(dir.write("E.OUT", Lines({" " + fields10({"HYD", "TRI", "x", "1"})})).string())), 0);
  // A blank or unreadable step gives 0, not the 1 of the next field, and a missing report gives 0
  // as well.
  EXPECT_EQ(HydrographStartTime(Q(dir.write("F.OUT", Lines({" " + fields10({"HYD", "TRI", "", "1"})})).string())), 0);
  EXPECT_EQ(HydrographStartTime(Q(dir.file("none.OUT"))), 0);

  // Number 2 means columns 41-50 here, while RatingSpillwayColumn reaches the same columns with
  // number 3, so a column number cannot be carried from one reader to the other.
  auto col = RoutingSpillwayColumn(report, 2);  // columns 41-50
  ASSERT_TRUE(col);
  EXPECT_EQ(col->t, (std::vector<double>{0, 0.5}));
  EXPECT_EQ(col->q, (std::vector<double>{3, 13}));
  EXPECT_FALSE(RoutingSpillwayColumn(Q(dir.write("G.OUT", Lines({"x"})).string()), 1));
}

TEST(SpillFiles, Footnotes) {
  TempDir dir;
  dir.write("X1_0.P2D", Lines({"VOSK      10/06/2022SPW1      Test run"}));
  // Crest and width are taken from the fourth and fifth lines, and the lower-case x is found for
  // the job X1_0.
  dir.write("x1_0.DIS", Lines({"a", "b", "c", "    105.00", "      50.0"}));
  const QString job = Q(dir.file("X1_0.P2D"));
  const FootnoteData d = ReadFootnoteData(job);
  // The identifier is the first job line from column 21 on, with its inner blanks kept.
  EXPECT_EQ(d.identifier, "SPW1      Test run");
  auto two = MakeFootnote(2, job, d);
  ASSERT_TRUE(two);
  // The numbers lose their leading blanks but keep their decimals, and the file is named without
  // folder and extension.
  EXPECT_EQ(two->line1, "Crest = 105.00,   BW = 50.0,   FILE = X1_0");
  EXPECT_EQ(two->line2, "Identifier = SPW1      Test run");
  // Forms 2 and 3 share their text and differ in position, x = 15 against 20; form 1 names just
  // the file, and form 4 gives no footnote.
  EXPECT_EQ(two->x, 15);
  auto three = MakeFootnote(3, job, d);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->line1, two->line1);
  EXPECT_EQ(three->x, 20);
  auto one = MakeFootnote(1, job, d);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->line1, "FILE = X1_0");
  EXPECT_FALSE(MakeFootnote(4, job, d));

  // No summary file, a short first line: empty values.
  dir.write("Y1_0.P2D", Lines({"VOSK"}));
  const FootnoteData none = ReadFootnoteData(Q(dir.file("Y1_0.P2D")));
  // The footnote is still made when nothing could be read: the labels stay and their values are
  // empty.
  EXPECT_EQ(MakeFootnote(3, Q(dir.file("Y1_0.P2D")), none)->line1, "Crest = ,   BW = ,   FILE = Y1_0");
  EXPECT_EQ(none.identifier, "");
}
