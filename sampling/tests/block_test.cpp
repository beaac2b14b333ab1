// The sampling block of a job: reading and writing job files, the fixed
// hydrograph values, whether a job has a block, loading it into run-local
// state, and the hydrograph consistency check.
#include <functional>

#include "sampling/sampling_block.h"
#include "sampling/tests/sampling_fixture.h"

namespace quelda {
namespace {

using namespace testing_sampling;
using testsupport::TempDir;

// The fifth field, columns 41-50, decides which flag a material gets: 35 is positive and read as
// percent clay, -2.5 is negative and read as a detachment rate. The flag case in LoadingEdgeCases
// depends on these signs.
const std::vector<std::string> kTwoMaterials = {fields10({"", "1", "20", "0.04", "35", "108", "0.7"}),
                                                fields10({"", "2", "5", "0.3", "-2.5", "95", "0.02"})};

// Sets only the text, so the other members keep their SamplingJob defaults. Cases that expect a
// value to be left alone, such as a seed of 1 or a flag of -1, rely on that.
SamplingJob JobWith(std::vector<std::string> tail, std::vector<std::string> rows = kTwoMaterials) {
  SamplingJob job;
  job.text = joinCrLf(JobLines({}, rows, 2, tail));
  return job;
}

TEST(SamplingFiles, ReadAcceptsAnyLineEndAndWriteDropsEmptyLines) {
  TempDir dir;
  // Mixes three kinds of line end and leaves the last line open; each line must come back closed
  // by CR LF, the last one included.
  testsupport::writeFile(dir.path / "a.txt", "A\nB\r\nC\rD");
  EXPECT_EQ(ReadTextFile(dir.file("a.txt")), "A\r\nB\r\nC\r\nD\r\n");
  // Writing is not the inverse of reading: the empty middle line does not reach the file.
  WriteTextFile("A\r\n\r\nB\r\n", dir.file("b.txt"));
  EXPECT_EQ(testsupport::readFile(dir.path / "b.txt"), "A\r\nB\r\n");
  EXPECT_THROW(ReadTextFile(dir.file("missing.txt")), std::runtime_error);
  // Missing folders are not created on the way; the write throws instead.
  EXPECT_THROW(WriteTextFile("A\r\n", dir.file("no/such/folder/b.txt")), std::runtime_error);
}

TEST(SamplingBlock, FixedPeakAndDurationComeFromTheLastHydRecordBeforeAnEmptyLine) {
  SamplingJob job;
  // A leftover kind that the call must reset to 0, because the values it reads are fixed ones.
  job.hydrograph[1].kind = 4;
  const std::string hyd1 = fields10({"HYD", "9", "", "", "C", "150", "6"});
  const std::string hyd2 = fields10({"HYD", "9", "", "", "C", "300"});  // reaches column 51 only
  const std::string late = fields10({"HYD", "9", "", "", "C", "999", "99"});
  // The peak starts at column 51 and the duration at column 61. hyd1 gives 150 and 6, hyd2
  // replaces the peak with 300 but is too short to touch the duration, and the empty line ends the
  // scan before 999 and 99 are seen.
  ReadHydDistributions(job, joinCrLf({"VOSK", hyd1, hyd2, "", late}));
  EXPECT_EQ(job.hydrograph[1].kind, 0);
  EXPECT_EQ(job.hydrograph[1].baseValue, "300");
  EXPECT_EQ(job.hydrograph[2].baseValue, "6");
}

TEST(SamplingBlock, OnlyAnLhsRecordWithRowsIsASamplingBlock) {
  const std::string row = Row("3", "1", {"1", "10", "", "1", "2"});
  EXPECT_TRUE(HasLhsTable(joinCrLf(JobLines({}, kTwoMaterials, 2, {"LHS       5", row, "ENDTABLE"}))));
  // An LHS record followed directly by ENDTABLE has no rows, so it does not count as a block.
  EXPECT_FALSE(HasLhsTable(joinCrLf(JobLines({}, kTwoMaterials, 2, {"LHS       5", "ENDTABLE"}))));
  // "LHS" in the link record's path or a title is no sampling block.
  EXPECT_FALSE(HasLhsTable(joinCrLf(JobLines({}, kTwoMaterials, 2, {"QUELDA    1         /data/LHS/DAM.OUT"}))));
  EXPECT_FALSE(HasLhsTable(joinCrLf({"VOSK      10/06/20221         LHS SPILLWAY"})));
}

TEST(SamplingBlock, LinkPathHoldingLhsIsRefusedAsNoBlock) {
  Messages messages;
  SamplingJob job = JobWith({"QUELDA    1         /data/LHS/DAM.OUT"});
  // The load refuses such a job by itself, so a caller that did not ask HasLhsTable first still
  // gets -1 and a message.
  EXPECT_EQ(LoadLhsBlock(job, messages.Reporter()), -1);
  ASSERT_EQ(messages.list.size(), 1u);
  EXPECT_EQ(messages.list[0], (SamplingMessage{SamplingIcon::Critical, "Error", "Invalid input File for Random Generation"}));
}

// One entry of the LoadingEdgeCases table: tail and materialRows make the job, the other members
// say what LoadLhsBlock must return, report and leave in it. The message list is compared whole,
// so an empty list demands silence.
struct BlockCase {
  const char* name;
  std::vector<std::string> tail;  // the sampling block
  int result;
  std::vector<SamplingMessage> messages;
  // May be nullptr, as in the cases that end with -1, where the job's contents are not looked at.
  std::function<void(const SamplingJob&)> check;
  // Stands last and has a default so that a case can leave it out of its braces.
  std::vector<std::string> materialRows = kTwoMaterials;
};

// The case with row kinds 4 and 2, slot 3 and a one-character row has four unusable rows but
// expects this message three times, so the number of messages is not the number of rows dropped.
const SamplingMessage kE1{SamplingIcon::Critical, "Error",
                          "Invalid File Format with improper Probability Distribution Information"};

TEST(SamplingBlock, LoadingEdgeCases) {
  // A valid row for material 1, property 1: kind 10 with parameters 10 and 20. Cases about the LHS
  // record need it, because a record without rows is no block.
  const std::string uniform = Row("3", "1", {"1", "10", "", "10", "20"});
  // Bad counts and seeds are not fatal: instances 0 or -3 and seeds abc, 0 or -1 become "1" with
  // an Information message, and the result stays 0. Two cases end with -1: 32768 instances, one
  // above the highest count accepted, and material number 103 in the material table.
  const std::vector<BlockCase> cases = {
      {"record of 30 characters: instances and seed, flags kept",
       {fields10({"LHS", "25", "1234"}), uniform, "ENDTABLE"}, 0, {},
       [](const SamplingJob& j) {
         EXPECT_EQ(j.instances, "25");
         EXPECT_EQ(j.seed, "1234");
         // A record of three 10-column fields ends at column 30, before the two flag fields, so
         // both flags stay at -1, which means on.
         EXPECT_EQ(j.useLatinHypercube, -1);
         EXPECT_EQ(j.restrictedPairing, -1);
       }},
      {"record of 20 characters: instances only",
       {fields10({"LHS", "7"}), uniform, "ENDTABLE"}, 0, {},
       [](const SamplingJob& j) {
         EXPECT_EQ(j.instances, "7");
         // With only 20 characters there is no seed field; the default seed stays, and unlike a
         // bad seed this raises no message.
         EXPECT_EQ(j.seed, "1");
       }},
      {"random sampling and random pairing",
       {fields10({"LHS", "5", "9", "0", "0"}), uniform, "ENDTABLE"}, 0, {},
       [](const SamplingJob& j) {
         EXPECT_EQ(j.useLatinHypercube, 0);
         EXPECT_EQ(j.restrictedPairing, 0);
       }},
      {"instances 0", {fields10({"LHS", "0", "5"}), uniform, "ENDTABLE"}, 0,
       {{SamplingIcon::Information, "Warning", "Using default value for totalInstances"}},
       [](const SamplingJob& j) { EXPECT_EQ(j.instances, "1"); }},
      {"instances -3", {fields10({"LHS", "-3", "5"}), uniform, "ENDTABLE"}, 0,
       {{SamplingIcon::Information, "Warning", "Using default value for totalInstances"}},
       [](const SamplingJob& j) { EXPECT_EQ(j.instances, "1"); }},
      {"seed abc",
       {fields10({"LHS", "5", "abc"}), uniform, "ENDTABLE"}, 0,
       {{SamplingIcon::Information, "Warning", "Using default value for Seed"}},
       [](const SamplingJob& j) { EXPECT_EQ(j.seed, "1"); }},
      {"seed 0", {fields10({"LHS", "5", "0"}), uniform, "ENDTABLE"}, 0,
       {{SamplingIcon::Information, "Warning", "Using default value for Seed"}},
       [](const SamplingJob& j) { EXPECT_EQ(j.seed, "1"); }},
      {"seed -1", {fields10({"LHS", "5", "-1"}), uniform, "ENDTABLE"}, 0,
       {{SamplingIcon::Information, "Warning", "Using default value for Seed"}},
       [](const SamplingJob& j) { EXPECT_EQ(j.seed, "1"); }},
      {"more instances than the sample loop counts",
       {fields10({"LHS", "32768", "5"}), uniform, "ENDTABLE"}, -1,
       {{SamplingIcon::Critical, "Error", "Number of Instances must not be greater than 32767"}}, nullptr},
      {"32767 instances pass", {fields10({"LHS", "32767", "5"}), uniform, "ENDTABLE"}, 0, {},
       [](const SamplingJob& j) { EXPECT_EQ(j.instances, "32767"); }},
      {"hydrograph kind 30",
       {fields10({"LHS", "5", "5"}), Row("1", "", {"1", "30", "", "100", "200"}), "ENDTABLE"}, 0,
       {{SamplingIcon::Information, "warning", "Using default value for distribution for Hydrograph Data "}},
       [](const SamplingJob& j) {
         // Only the kind falls back to 0. The rest of the row is still stored, so the tag and the
         // parameter 200 are there beside a constant kind.
         EXPECT_EQ(j.hydrograph[1].kind, 0);
         EXPECT_EQ(j.hydrograph[1].tag, "PK");
         EXPECT_EQ(j.hydrograph[1].parameter2, "200");
       }},
      {"material kind 40 and -2",
       {fields10({"LHS", "5", "5"}), Row("3", "1", {"2", "40", "", "1"}), Row("3", "2", {"3", "-2", "", "1"}),
        "ENDTABLE"},
       0, {{SamplingIcon::Information, "warning", "Using default value for distribution for material number 1"}},
       [](const SamplingJob& j) {
         // Kind 40 is above the known kinds and becomes 0 with a warning, while the -2 of the
         // second row is stored as read and raises no message.
         EXPECT_EQ(j.materials[1].distributions[2].kind, 0);
         EXPECT_EQ(j.materials[2].distributions[3].kind, -2);
         EXPECT_EQ(j.materials[2].distributions[3].tag, "PC(2)");
       }},
      {"materials 0 and 103, property 7",
       {fields10({"LHS", "5", "5"}), Row("3", "0", {"1", "10"}), Row("3", "103", {"1", "10"}),
        Row("3", "1", {"7", "10"}), "ENDTABLE"},
       0,
       {{SamplingIcon::Information, "warning",
         "Material 0 given for data generation for Probalbity distribution not recognized"},
        {SamplingIcon::Information, "warning",
         "Material 103 given for data generation for Probalbity distribution not recognized"},
        {SamplingIcon::Information, "warning", "Property 7 for Material 1 not recognized"}},
       [](const SamplingJob& j) {
         // The row for property 7 must not spill into a neighbouring slot: its kind 10 may appear
         // in none of the six properties. All three bad rows are skipped with a warning and the
         // load still returns 0.
         for (int p = 1; p <= 6; ++p) EXPECT_EQ(j.materials[1].distributions[p].kind, 0);
       }},
      {"row kinds 4, 2, a slot 3 and a short row",
       {fields10({"LHS", "5", "5"}), Row("4", "", {"1", "10"}), Row("2", "", {"1", "10"}),
        Row("1", "", {"3", "10"}), "1", "ENDTABLE"},
       0, {kE1, kE1, kE1}, [](const SamplingJob& j) { EXPECT_EQ(j.hydrograph[1].kind, 0); }},
      {"a row's parameters and tag",
       {fields10({"LHS", "5", "5"}), Row("3", "2", {"3", "10", "", "15", "25"}), "ENDTABLE"}, 0, {},
       [](const SamplingJob& j) {
         // The row's fields are property 3, kind 10, a blank, then the parameters 15 and 25. The
         // tag joins the property's code with the material number, giving PC(2).
         const DistributionRecord& d = j.materials[2].distributions[3];
         EXPECT_EQ(d.kind, 10);
         EXPECT_EQ(d.tag, "PC(2)");
         EXPECT_EQ(d.parameter1, "15");
         EXPECT_EQ(d.parameter2, "25");
         // Counted from the material table, which has two rows, not from the block, which names
         // one material.
         EXPECT_EQ(j.materialCount, 2);
       }},
      {"detachment rate flag from column 41; a row of 30 characters keeps the flags",
       {fields10({"LHS", "5", "5"}), uniform, "ENDTABLE"}, 0, {},
       [](const SamplingJob& j) {
         // Material 2 has -2.5 at column 41, so the detachment rate is chosen and percent clay is
         // cleared; exactly one of the two flags is -1.
         EXPECT_EQ(j.materials[2].percentClayChosen, 0);
         EXPECT_EQ(j.materials[2].detachmentRateChosen, -1);
         EXPECT_EQ(j.materials[1].percentClayChosen, -1);
         // The row of material 3 ends at column 40, so there is no sign to read at column 41.
         EXPECT_EQ(j.materials[3].percentClayChosen, -1);  // untouched default
         EXPECT_EQ(j.materials[3].detachmentRateChosen, 0);
       },
       {fields10({"", "1", "20", "0.04", "35", "108", "0.7"}), fields10({"", "2", "5", "0.3", "-2.5", "95", "0.02"}),
        fields10({"", "3", "5", "0.3"})}},
      {"a material number outside 1-102 in the material table",
       {fields10({"LHS", "5", "5"}), uniform, "ENDTABLE"}, -1,
       {{SamplingIcon::Critical, "Error", "Invalid material number 103 under ASMATERIAL keyword"}}, nullptr,
       {fields10({"", "103", "20"})}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    // A new job for each case, so that no default is spoiled by the case before.
    SamplingJob job = JobWith(c.tail, c.materialRows);
    EXPECT_EQ(LoadLhsBlock(job, messages.Reporter()), c.result);
    EXPECT_EQ(messages.list, c.messages);
    if (c.check) c.check(job);
  }
}

TEST(SamplingBlock, AnEmptyLineBeforeTheBlockStopsTheLoading) {
  // The block is found, but the scan ends at the empty line before it.
  SamplingJob job = JobWith({"", fields10({"LHS", "5", "5"}), Row("3", "1", {"1", "10", "", "1", "2"}), "ENDTABLE"});
  ASSERT_TRUE(HasLhsTable(job.text));
  Messages messages;
  // The result is 0 although nothing of the block was read, so 0 alone does not prove that a block
  // was loaded.
  EXPECT_EQ(LoadLhsBlock(job, messages.Reporter()), 0);
  EXPECT_EQ(job.instances, "1");
  EXPECT_EQ(job.materials[1].distributions[1].kind, 0);
  // The material table stands before the empty line and is therefore still counted.
  EXPECT_EQ(job.materialCount, 2);
}

TEST(SamplingBlock, HydrographConsistency) {
  struct Case {
    int k1, k2;
    const char *t1, *t2;
    int result, flagAfter;
  };
  // Slot 1 is the peak and slot 2 the duration. Each can come from a distribution (kind not 0) or
  // a fixed text; the data is consistent (-1) when both are supplied or neither is. A peak of kind
  // 10 with duration "6" passes, a peak of "100" with no duration fails. The flag becomes -1 if at
  // least one is sampled and 0 if none is.
  const Case cases[] = {
      {10, 1, "", "", -1, -1}, {10, 0, "", "6", -1, -1}, {10, 0, "100", "", 0, 7},
      {0, 1, "100", "", -1, -1}, {0, 1, "", "6", 0, 7}, {0, 0, "", "", -1, 0},
      {0, 0, "100", "6", -1, 0}, {0, 0, "100", "", 0, 7}, {0, 0, "", "6", 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.k1 << " " << c.k2 << " '" << c.t1 << "' '" << c.t2 << "'");
    SamplingJob job;
    job.hydrograph[1].kind = static_cast<std::int16_t>(c.k1);
    job.hydrograph[2].kind = static_cast<std::int16_t>(c.k2);
    job.hydrograph[1].baseValue = c.t1;
    job.hydrograph[2].baseValue = c.t2;
    // 7 is a value the check never sets, so finding it afterwards shows that a failed check leaves
    // the flag untouched.
    std::int16_t flag = 7;
    EXPECT_EQ(CheckDistributionData(job, flag), c.result);
    EXPECT_EQ(flag, c.flagAfter);
  }
}

TEST(SamplingNumbers, IntegersAreTheNearestWithHalvesToEven) {
  EXPECT_EQ(IntegerValue("7.5"), 8);
  EXPECT_EQ(IntegerValue("6.5"), 6);
  // Leading blanks and trailing text are passed over, and -2.5 lies halfway, so it goes to the
  // even -2.
  EXPECT_EQ(IntegerValue(" -2.5x"), -2);
  EXPECT_EQ(IntegerValue("abc"), 0);
  // Limited to a value just below the 64-bit maximum of about 9.22e18, since converting a double
  // beyond that range is undefined.
  EXPECT_EQ(IntegerValue("1e300"), 9200000000000000000LL);
}

}  // namespace
}  // namespace quelda
