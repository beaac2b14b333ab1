// Run driver of MarloSim: opens the files, reads the job and, at GO,HYD,
// sets up the geometry and produces the outputs.
#include <cstdio>
#include <ctime>
#include <new>

#include "engine.h"
#include "engines/common/console_args.h"
#include "engines/common/own_outputs.h"
#include "format.h"
#include "graphs.h"

namespace spill {

namespace {

void hydrographLines(SpillState& st) {
    TextFile& o = st.io.prnt;
    if (!(st.var.qkeep > 0.0f)) {
        o.blank();
        o.blank();
        o.line(" ***** Error - Hydrograph does not contain values greater than");
        o.line(std::string(19, ' ') + "zero.  Cannot continue");
        return;
    }
    o.blank();
    o.line(" VOSK Hydrograph provided.  Peak =" + fmtF(st.var.qkeep, 10, 2) + " cfs at " + fmtF(st.var.tkeep, 6, 2) +
           " hrs.");
    o.line(" Title = " + padTo(st.var.htitle, 40));
    o.blank();
}

void runLoop(SpillState& st) {
    int index = 0;
    st.var.npass = 0;
    st.var.layrtb = std::string(30, ' ');
    for (;;) {
        Load1(st, index);
        if (st.var.istop > 0) return;
        if (st.io.kstop == 2) return;
        if (st.io.kstop == 1) continue;
        UntyCk(st);
        st.var.npass += 1;
        hydrographLines(st);
        SurfSum(st);
        Out(st, 1);
        Out(st, 2);
        Out(st, 1);
        st.var.npass += 1;
    }
}

void closeOutputs(SpillState& st) {
    st.io.prnt.close();
    st.io.hydg.close();
    st.io.dis.close();
    // Whole now: a signal from here on cuts nothing short.
    ForgetRunOutputs();
}

}  // namespace

int RunJob(SpillState& st, const std::string& jobPath, const char* memoryOption) {
    try {
        // Checked before anything is opened or removed: the run would
        // otherwise write over (or delete) its own job.
        // A folder is no job: a failure of the call.
        if (const auto folder = quelda::engine::FolderRefusal("MarloSim", jobPath, "a job")) {
            std::fprintf(stderr, "%s\n", folder->c_str());
            return 1;
        }
        if (const auto clash = OutputNamingJob(jobPath)) {
            std::fprintf(stderr,
                         "STOP Program Terminated - Input file name must differ from the output file %s; "
                         "input file not overwritten.\n",
                         clash->c_str());
            return 0;
        }
        if (!FileOpen(st, jobPath, memoryOption)) {
            // The stop line its callers know, then the job and the system's
            // reason (a job that is there may still not be readable: a link
            // loop, no permission).
            std::fputs("STOP Program Terminated - Specified Input File not found.\n", stderr);
            std::string path = jobPath;
            while (!path.empty() && path.back() == ' ') path.pop_back();
            if (!path.empty()) {
                std::string why = quelda::engine::ReadFailure(path);
                if (why.empty()) why = "not a file the job can be read from";
                std::fprintf(stderr, "MarloSim: %s: %s\n", path.c_str(), why.c_str());
            }
            return 0;
        }
        try {
            runLoop(st);
        } catch (const SpillBoundsError& e) {
            // A table of the job outgrew the storage sized for it: an error of
            // the job, not of the program.
            st.io.prnt.blank();
            st.io.prnt.line(" ***** Error - The job needs more table storage than its records provide");
            st.io.prnt.line(std::string(19, ' ') + "(" + std::string(e.what()) + ").  Job stopped.");
            RunError(st);
        }
        closeOutputs(st);
        if (st.io.uncomputed) {
            // Nothing was computed: no hydrograph or result file stands for
            // a run's results.
            for (const char* ext : {".DHY", ".DIS"}) quelda::engine::RemoveEarlierOutput(st.io.graphic + ext);
            std::fprintf(stderr, "MarloSim: %s: the job ends before GO,HYD; nothing was computed.\n",
                         jobPath.c_str());
            return 1;
        }
        return 0;
    } catch (const SpillRefusal& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const SpillFieldError& e) {
        // A number field that cannot be read has no recovery in the record
        // handlers: the report keeps its error line and what came before,
        // and the status tells a script that the run did not end normally.
        std::fprintf(stderr, "MarloSim: %s\n", e.what());
    } catch (const SpillIoError& e) {
        std::fprintf(stderr, "MarloSim: %s\n", e.what());
    } catch (const std::bad_alloc&) {
        std::fputs("MarloSim: out of memory\n", stderr);
    }
    // A run that failed leaves no hydrograph or result file: what they hold
    // (nothing, or a part cut short by a full disk) is not the run's result.
    try {
        closeOutputs(st);
    } catch (const SpillIoError&) {
    }
    if (!st.io.graphic.empty())
        for (const char* ext : {".DHY", ".DIS"}) quelda::engine::RemoveEarlierOutput(st.io.graphic + ext);
    return 1;
}

namespace {

constexpr const char* kUsage = "usage: MarloSim <job> [--memory-mb <N>]";

}  // namespace

std::optional<std::string> ParseArguments(const std::vector<std::string>& args, Arguments& parsed) {
    parsed = {};
    // No argument: the engine's own stop, as its callers know it.
    if (args.empty()) return std::nullopt;
    bool jobSeen = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == kMemoryLimitOption) {
            if (!parsed.memoryLimit.empty()) return a + " given twice";
            if (k + 1 == args.size()) return a + " without its value";
            const std::string& value = args[++k];
            std::string note;
            MemoryLimitMB(value.c_str(), &note);
            if (!note.empty())
                return a + " " + value + ": a whole number of megabytes from 1 to " + std::to_string(kMaxMemoryLimitMB);
            parsed.memoryLimit = value;
        } else if (quelda::engine::IsOption(a)) {
            return "unknown option " + a;
        } else if (jobSeen) {
            return "one job only: " + a;
        } else {
            parsed.job = a;
            jobSeen = true;
        }
    }
    if (!jobSeen) return "no job given";
    return std::nullopt;
}

int Vosk(int argc, char** argv) {
    Arguments args;
    const std::vector<std::string> given(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (quelda::engine::AsksForUsage(given)) {
        std::printf("%s\n", kUsage);
        return 0;
    }
    if (const auto wrong = ParseArguments(given, args)) {
        // Nothing is read or written on a usage error.
        std::fprintf(stderr, "MarloSim: %s\n%s\n", wrong->c_str(), kUsage);
        return 2;
    }
    RemoveGraphFilesOnSignal();
    SpillState st;
    StampRun(st, static_cast<long long>(std::time(nullptr)));
    return RunJob(st, args.job, args.memoryLimit.empty() ? nullptr : args.memoryLimit.c_str());
}

}  // namespace spill
