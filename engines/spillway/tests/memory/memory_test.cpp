// The engine's memory estimate against what a run takes. For jobs of every
// shape that grows a table (materials, material rows, reaches, profile
// points, hydrograph lines and steps, layers that pinch out, materials cut to
// the fill line), the heap a run takes at its highest stays within the
// estimate and a small fixed allowance; jobs whose estimate passes the limit
// end before their tables take any memory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../spill_job.h"
#include "heap_meter.h"
#include "records.h"
#include "shaped_job.h"

extern char** environ;

using namespace spilltest;

namespace {

// What a run takes besides the job's records and tables: the read buffer of
// the job file, the output files' buffers, the texts of a report line.
constexpr long long kAllowance = 256 * 1024;
constexpr double kMB = 1024.0 * 1024.0;

// The estimate as the engine makes it, from the job's lines as it keeps them.
double estimateOf(const fs::path& job) {
    std::vector<std::string> lines;
    EXPECT_EQ(spill::ReadJobLines(job.string(), lines, 1e18), spill::JobRead::Ok);
    for (std::string& l : lines) l = spill::record80(l);
    return spill::JobBytes(spill::PreScan(lines), lines.size());
}

struct Measured {
    int status = 0;
    long long peak = 0;  // heap bytes at the highest, above what was live before
    std::vector<std::string> report;
};

// Runs the engine library on the job in `d` at the default limit.
Measured runMeasured(const JobDir& d, const std::string& name) {
    unsetenv(spill::kMemoryLimitVariable);
    Measured r;
    {
        spill::SpillState st;
        HeapMeter meter;
        r.status = d.run(name, st);
        r.peak = meter.peak();
    }
    r.report = d.lines(fs::path(name).replace_extension(".OUT").string());
    return r;
}

bool computed(const std::vector<std::string>& report) {
    for (const auto& l : report)
        if (l.find("Spillway ---") != std::string::npos) return true;
    return false;
}

// The shapes: each grows one kind of table (the measured jobs that run at
// the default limit at full size, the larger ones scaled down, the same
// tables growing).
const std::vector<JobShape>& shapes() {
    static const std::vector<JobShape> list = [] {
        std::vector<JobShape> v;
        auto add = [&](const char* what, auto edit) {
            JobShape s;
            s.what = what;
            edit(s);
            v.push_back(s);
        };
        add("a small job", [](JobShape&) {});
        add("many materials, two rows each (1,134 of them scaled down)", [](JobShape& s) {
            s.materials = 300;
            s.coordRows = 2;
        });
        add("long material tables", [](JobShape& s) {
            s.materials = 3;
            s.coordRows = 300;
        });
        add("many reaches", [](JobShape& s) { s.reaches = 2000; });
        add("a long profile", [](JobShape& s) {
            s.profileRows = 300;
            s.reaches = 300;
        });
        add("a long hydrograph (3.9 million lines scaled down)", [](JobShape& s) { s.hydrographRows = 39000; });
        add("fine time steps", [](JobShape& s) {
            s.hydrographRows = 4000;
            s.step = 0.01f;
        });
        add("layers pinching out between every other point", [](JobShape& s) {
            s.materials = 20;
            s.coordRows = 50;
            s.profileRows = 34;
            s.reaches = 99;
            s.pinched = true;
        });
        add("materials cut to the fill line", [](JobShape& s) {
            s.materials = 100;
            s.coordRows = 34;
            s.profileRows = 34;
            s.reaches = 99;
            s.cut = 15.0;
        });
        add("the largest job the screens write: 100 materials of 100 points", [](JobShape& s) {
            s.materials = 100;
            s.coordRows = 34;
            s.profileRows = 34;
            s.reaches = 99;
            s.hydrographRows = 100;
            s.pinched = true;
        });
        add("100 materials of 100 rows, pinching out", [](JobShape& s) {
            s.materials = 100;
            s.coordRows = 100;
            s.profileRows = 34;
            s.reaches = 99;
            s.hydrographRows = 100;
            s.pinched = true;
        });
        add("100 materials of 166 rows, 100 reaches (scaled down to 12 materials)", [](JobShape& s) {
            s.materials = 12;
            s.coordRows = 166;
            s.reaches = 100;
            s.pinched = true;
        });
        return v;
    }();
    return list;
}

// The job of `s` written to `path`, its hydrograph table holding `shortRows`
// rows of one value more (written as they go: millions of them).
void writeJob(const fs::path& path, const JobShape& s, long shortRows = 0) {
    std::ofstream out(path, std::ios::binary);
    const auto lines = ShapedJob(s);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out << lines[i] << "\r\n";
        // Line 3 is the hydrograph's step record.
        if (i == 2)
            for (long k = 0; k < shortRows; ++k) out << "          1\r\n";
    }
}

}  // namespace

TEST(SpillMemory, EveryShapeStaysWithinItsEstimate) {
    for (const JobShape& s : shapes()) {
        SCOPED_TRACE(s.what);
        JobDir d("memshape");
        writeJob(d.path("J.P2D"), s);
        const double estimate = estimateOf(d.path("J.P2D"));
        const Measured r = runMeasured(d, "J.P2D");
        ASSERT_EQ(r.status, 0);
        // The run went through its passes: every table was used.
        ASSERT_TRUE(computed(r.report)) << dump(r.report);
        EXPECT_LE(static_cast<double>(r.peak), estimate + kAllowance)
            << "peak " << r.peak / kMB << " MB, estimate " << estimate / kMB << " MB";
        // Each runs at the default limit, the largest job the screens write
        // among them.
        EXPECT_LE(estimate, spill::MemoryLimitBytes(spill::kDefaultMemoryLimitMB));
    }
}

// The measured jobs whose estimate passes the default limit end at once:
// status 1, the report opened and empty, no more memory taken than their
// lines need (for the longest hydrograph not even those).
TEST(SpillMemory, JobsPastTheDefaultLimitEndBeforeTheirTables) {
    struct Case {
        const char* what;
        JobShape shape;
        long shortRows;
    };
    JobShape wide;
    wide.materials = 1134;
    wide.coordRows = 2;
    JobShape deep;
    deep.materials = 100;
    deep.coordRows = 166;
    deep.reaches = 100;
    const std::vector<Case> cases = {
        {"1,134 materials of 2 rows", wide, 0},
        {"100 materials of 166 rows, 100 reaches", deep, 0},
        {"3,900,000 hydrograph lines", JobShape{}, 3900000},
    };
    const double limit = spill::MemoryLimitBytes(spill::kDefaultMemoryLimitMB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDir d("memrefused");
        writeJob(d.path("J.P2D"), c.shape, c.shortRows);
        std::vector<std::string> lines;
        const spill::JobRead read = spill::ReadJobLines(d.path("J.P2D").string(), lines, limit);
        double lineBytes = 0.0;
        if (read == spill::JobRead::Ok) {
            for (std::string& l : lines) l = spill::record80(l);
            EXPECT_GT(spill::JobBytes(spill::PreScan(lines), lines.size()), limit);
            lineBytes = spill::RecordBytes(lines.size());
        } else {
            // Refused while its lines were counted.
            EXPECT_EQ(read, spill::JobRead::TooLarge);
            EXPECT_TRUE(lines.empty());
        }
        lines = {};
        const Measured r = runMeasured(d, "J.P2D");
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(d.exists("J.OUT"));
        EXPECT_TRUE(r.report.empty());
        EXPECT_LE(static_cast<double>(r.peak), lineBytes + kAllowance) << r.peak / kMB << " MB";
    }
}

namespace {

// The most memory (kB) the program took on `job`, as the system counted it.
long maxResidentKB(const std::string& program, const fs::path& job) {
    const std::string jobPath = job.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(jobPath.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    return usage.ru_maxrss;
}

}  // namespace

// The same promise as the system counts the program's memory: what a job
// takes above a job that stops at once stays within its estimate and a
// small allowance (pages, the allocator's own lists).
TEST(SpillMemory, TheProgramStaysWithinTheEstimate) {
    const std::string program = (fs::path(QUELDA_BIN_DIR) / "MarloSim").string();
    unsetenv(spill::kMemoryLimitVariable);
    JobDir d("memprogram");
    d.write("NONE.P2D", {"ENDRUN"});
    const long baseline = maxResidentKB(program, d.path("NONE.P2D"));
    ASSERT_GT(baseline, 0);
    constexpr double kProgramAllowance = 2.0 * kMB;
    for (const JobShape& s : shapes()) {
        if (s.materials < 100) continue;
        SCOPED_TRACE(s.what);
        writeJob(d.path("J.P2D"), s);
        const long kb = maxResidentKB(program, d.path("J.P2D"));
        ASSERT_GT(kb, 0);
        EXPECT_LE(static_cast<double>(kb - baseline) * 1024.0, estimateOf(d.path("J.P2D")) + kProgramAllowance);
    }
}
