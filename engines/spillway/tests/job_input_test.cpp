// The spillway engine's reading of a job without a run, and the walk of its
// input state: every member of the walked modules is visited, so a member
// added to the state is compared from the day it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "job_input.h"
#include "tests/support/test_files.h"

namespace {

using namespace spill;
using quelda::engine::CompareInputs;
using quelda::engine::UnwalkedBytes;

// The example's job as a run hands it to the engine: its own hydrograph,
// without the program's link and time-stamp records.
std::vector<std::string> ExampleJob() {
    std::vector<std::string> job;
    for (const auto& line : quelda::testsupport::readLines(std::filesystem::path(QUELDA_TEST_DATA).parent_path().parent_path() /
                                                           "examples" / "Example" / "EXAMPLE.AS1")) {
        const std::string word = line.substr(0, std::min<std::size_t>(line.size(), 8));
        if (word.rfind("QUELDA", 0) == 0 || word.rfind("MODIFIED", 0) == 0) continue;
        job.push_back(line);
    }
    return job;
}

TEST(SpillJobInput, TheWalkVisitsEveryMemberOfEveryModule) {
    auto st = std::make_unique<SpillState>();
    const JobReading reading = ReadJobInput(*st, ExampleJob());
    ASSERT_EQ(reading, JobReading::GoHyd);
    const auto walk = WalkJobInput(*st, reading);
    struct Group {
        const char* name;
        const void* at;
        std::size_t size, padding;   // the bytes between the members
    };
    const Group groups[] = {
        {"A_Variable_Mod", &st->var, sizeof st->var, 11}, {"A_Hydro_Mod", &st->hydro, sizeof st->hydro, 0},
        {"A_Material_Mod", &st->mat, sizeof st->mat, 4}, {"A_Reach_Mod", &st->reach, sizeof st->reach, 0},
        {"A_Surface_Mod", &st->surf, sizeof st->surf, 0}, {"A_Switch_Mod", &st->sw, sizeof st->sw, 0},
        {"A_Barrier_Mod", &st->bar, sizeof st->bar, 5},   {"A_Orlec_Mod", &st->orl, sizeof st->orl, 6},
        {"Extents", &st->ext, sizeof st->ext, 3},         {"SpillState", st.get(), sizeof *st, 29},
    };
    for (const auto& g : groups)
        EXPECT_EQ(UnwalkedBytes(walk, g.at, g.size), g.padding)
            << g.name << ": a member is not walked; add it to WalkJobInput (engines/spillway/job_input.cpp)";
}

TEST(SpillJobInput, TwoReadingsDifferWhereTheEngineReadsOtherwise) {
    const auto job = ExampleJob();
    auto changed = job;
    for (auto& line : changed)
        if (line.rfind("BTMWIDTH", 0) == 0) line = "BTMWIDTH            50";
    auto a = std::make_unique<SpillState>(), b = std::make_unique<SpillState>(), c = std::make_unique<SpillState>();
    const auto ra = ReadJobInput(*a, job), rb = ReadJobInput(*b, changed), rc = ReadJobInput(*c, job);
    std::vector<std::string> seen;
    for (const auto& d : CompareInputs(WalkJobInput(*a, ra), WalkJobInput(*b, rb)))
        seen.push_back(d.record + " " + d.name + " " + d.before + " " + d.after);
    EXPECT_EQ(seen, (std::vector<std::string>{"BTMWIDTH bwdth(1) 100 50"}));
    EXPECT_TRUE(CompareInputs(WalkJobInput(*a, ra), WalkJobInput(*c, rc)).empty());
}

// The differences between the example job's reading and its reading with
// `line` put before or after its GO,HYD record, "record: name before after"
// each.
std::vector<std::string> DifferencesWith(const std::string& line, bool afterGoHyd) {
    const auto job = ExampleJob();
    auto plain = std::make_unique<SpillState>(), st = std::make_unique<SpillState>();
    const auto rp = ReadJobInput(*plain, job);
    auto with = job;
    const auto go =
        std::find_if(with.begin(), with.end(), [](const std::string& l) { return l.rfind("GO,HYD", 0) == 0; });
    if (rp != JobReading::GoHyd || go == with.end()) return {"the example job is not computed"};
    with.insert(go + (afterGoHyd ? 1 : 0), line);
    const auto rw = ReadJobInput(*st, with);
    if (rw != JobReading::GoHyd) return {"the job with the line is not computed"};
    std::vector<std::string> seen;
    for (const auto& d : CompareInputs(WalkJobInput(*plain, rp), WalkJobInput(*st, rw)))
        seen.push_back(d.record + ": " + d.name + " " + d.before + " " + d.after);
    return seen;
}

// A record the reader only reports as ignored keeps nothing in the state
// but puts a message in the report, before GO,HYD or after it (a run reads
// on to ENDJOB once it has computed); so does a record given twice alike,
// whose handler's messages stand twice: a job with one more such record
// reads otherwise, naming the record.
TEST(SpillJobInput, ARecordReportedAsIgnoredIsADifference) {
    for (const bool after : {false, true}) {
        for (const std::string word : {"ASCREST", "ASRATING", "ASINC", "ASFIL", "ASEXI", "ASINL", "ASEXS", "ASINS"}) {
            SCOPED_TRACE(word + (after ? " after GO,HYD" : " before GO,HYD"));
            std::vector<std::string> seen{word + ": the " + word + " records 0 1"};
            if (after) seen.push_back(word + ": the " + word + " records after GO,HYD 0 1");
            EXPECT_EQ(DifferencesWith(word + std::string(10 - word.size(), ' ') + "1050.0", after), seen);
        }
    }
    // The example's BTMWIDTH record again, alike.
    EXPECT_EQ(DifferencesWith("BTMWIDTH  FEET      100", false),
              (std::vector<std::string>{"BTMWIDTH: the BTMWIDTH records 1 2"}));
}

// Once it has computed at GO,HYD a run reads the job's records on to its
// ENDJOB: a record there (a second GO,HYD, which the run refuses, or any
// other it reads) is a difference; a record the reader passes over is none.
TEST(SpillJobInput, RecordsAfterGoHydAreCountedByWord) {
    const struct {
        const char* line;
        std::vector<std::string> seen;
    } cases[] = {
        {"GO,HYD    L                             1", {"GO,HYD: the GO,HYD records 1 2", "GO,HYD: the GO,HYD records after GO,HYD 0 1"}},
        {"ASDATA    41                            2.5", {"ASDATA: the ASDATA records 1 2", "ASDATA: the ASDATA records after GO,HYD 0 1"}},
        {"POOLDATA  ELEV                                              1019.0",
         {"POOLDATA: the POOLDATA records 1 2", "POOLDATA: the POOLDATA records after GO,HYD 0 1"}},
        {"GRAPHICS  I", {}},
        {"TITLE     Right auxiliary spillway", {}},
        {"*         surveyed 2019", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DifferencesWith(c.line, true), c.seen);
    }
}

TEST(SpillJobInput, AJobWithoutGoHydEndsSo) {
    auto job = ExampleJob();
    std::vector<std::string> cut;
    for (const auto& line : job) {
        if (line.rfind("GO,HYD", 0) == 0) break;
        cut.push_back(line);
    }
    auto st = std::make_unique<SpillState>();
    EXPECT_EQ(ReadJobInput(*st, cut), JobReading::NoGoHyd);
}

}  // namespace
