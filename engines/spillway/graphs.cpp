// Graph-data files: one block appended per call, in the current directory.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format.h"
#include "graphs.h"
#include "laws.h"

namespace spill {

namespace {

class Block {
public:
    explicit Block(std::FILE* f) : f_(f) {}
    void line(const std::string& s) {
        if (std::fwrite(s.data(), 1, s.size(), f_) != s.size() || std::fwrite("\r\n", 1, 2, f_) != 2)
            if (error_ == 0) error_ = errno ? errno : EIO;
    }
    // The system's code of the first write that failed; 0 when none did.
    int error() const { return error_; }

private:
    std::FILE* f_;
    int error_ = 0;
};

// The graph file as the messages name it: in full, since it lies in the
// current directory and not beside the job.
std::string fullName(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(name, ec);
    return ec ? name : where.string();
}

std::string surfaceLine(const SpillState& st, float a, float b, float c, float d) {
    std::string s(1, st.var.acsurf.empty() ? ' ' : st.var.acsurf[0]);
    for (float v : {a, b, c, d}) s += "    " + fmtF(v, 10, 2);
    return s;
}

std::string pointLine(float x, float y) { return fmtF(x, 10, 2) + "    " + fmtF(y, 10, 2); }

// A count wider than its field shows as asterisks in the file; the
// report says so, since the result graphs read the count.
std::string count(SpillState& st, const std::string& file, long n, int width) {
    const std::string s = fmtI(n, width);
    if (s.find('*') != std::string::npos) {
        st.io.prnt.blank();
        st.io.prnt.line(" ***** Warning - Graph file " + file + ": the count " + std::to_string(n) +
                        " does not fit its field");
        st.io.prnt.line(std::string(17, ' ') + "of " + std::to_string(width) + " columns and shows as asterisks.");
    }
    return s;
}

}  // namespace

namespace {

// The part of a job path without extension after its last "/", "\\" or ":",
// trailing blanks removed.
std::string namePart(const std::string& graphic) {
    const auto cut = graphic.find_last_of(":\\/");
    return rtrim(cut == std::string::npos ? graphic : graphic.substr(cut + 1));
}

}  // namespace

std::string GraphFileNameOf(const std::string& graphic, int n) {
    const std::string part = namePart(graphic);
    return (part.empty() ? std::string("G") : part) + ".DG" + std::to_string(n);
}

std::string GraphFileName(SpillState& st, int n) {
    const std::string name = GraphFileNameOf(st.io.graphic, n);
    if (namePart(st.io.graphic).empty()) st.io.graphic += "G";
    return name;
}

namespace {

// The graph files of the running job in the current directory, for the
// signal handler: fixed storage, read without allocating.
constexpr std::size_t kNameRoom = 512;
char g_graphNames[6][kNameRoom];
volatile std::sig_atomic_t g_graphNamesSet = 0;

// The report, hydrograph and result files of the running job, likewise.
char g_runOutputs[3][kNameRoom];
volatile std::sig_atomic_t g_runOutputsSet = 0;

void putText(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Ends the report of an interrupted run with a line that says so, after
// what had reached the file (the rest of its buffer is lost with the
// process). Only calls a signal handler may make; a report that is no
// regular file (a pipe) is left alone, a write to it could wait forever.
void markReportInterrupted(const char* report, int sig) {
    const int fd = ::open(report, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (fd < 0) return;
    struct stat sb {};
    if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode)) {
        // A line cut short is ended first.
        char last = '\n';
        if (sb.st_size > 0) {
            const int rd = ::open(report, O_RDONLY | O_NONBLOCK);
            if (rd >= 0) {
                if (::lseek(rd, -1, SEEK_END) < 0 || ::read(rd, &last, 1) != 1) last = '\n';
                ::close(rd);
            }
        }
        if (last != '\n') putText(fd, "\r\n");
        putText(fd, "\r\n ***** Error - The run was interrupted by ");
        putText(fd, sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "a signal");
        putText(fd, ": this report is cut short, and no hydrograph\r\n");
        putText(fd, "               or result file (.DHY, .DIS) is left.\r\n");
    }
    ::close(fd);
}

void removeGraphFilesAndEnd(int sig) {
    if (g_graphNamesSet)
        for (const char* name : g_graphNames)
            if (name[0]) ::unlink(name);
    // Half a hydrograph and an empty result file are no run's results; the
    // report says where it stops.
    if (g_runOutputsSet) {
        if (g_runOutputs[1][0]) ::unlink(g_runOutputs[1]);
        if (g_runOutputs[2][0]) ::unlink(g_runOutputs[2]);
        if (g_runOutputs[0][0]) markReportInterrupted(g_runOutputs[0], sig);
    }
    // The handler was reset to the default on entry: the signal, raised
    // again, ends the program with its own status once the handler returns.
    ::raise(sig);
}

}  // namespace

void NoteGraphFiles(const std::string& graphic) {
    g_graphNamesSet = 0;
    for (int n = 1; n <= 6; ++n) {
        const std::string name = GraphFileNameOf(graphic, n);
        char* slot = g_graphNames[n - 1];
        slot[0] = '\0';
        if (name.size() < kNameRoom) std::memcpy(slot, name.c_str(), name.size() + 1);
    }
    g_graphNamesSet = 1;
}

void NoteRunOutputs(const std::string& report, const std::string& hydrograph, const std::string& results) {
    g_runOutputsSet = 0;
    const std::string* paths[] = {&report, &hydrograph, &results};
    for (int k = 0; k < 3; ++k) {
        char* slot = g_runOutputs[k];
        slot[0] = '\0';
        if (paths[k]->size() < kNameRoom) std::memcpy(slot, paths[k]->c_str(), paths[k]->size() + 1);
    }
    g_runOutputsSet = 1;
}

void ForgetRunOutputs() { g_runOutputsSet = 0; }

void RemoveGraphFilesOnSignal() {
    struct sigaction action {};
    action.sa_handler = removeGraphFilesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the run was started with ignored (SIGHUP under nohup)
        // stays ignored: the run is to outlive the terminal.
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &action, nullptr);
    }
}

void GFileOpen(SpillState& st, int n, float a2, float a3, int a4, float a5) {
    const std::string name = GraphFileName(st, n);
    const int unit = (n == 1 || n == 2) ? 18 : 16 + n;
    std::FILE* f = std::fopen(name.c_str(), "ab");
    if (!f) {
        // The run cannot leave its graphs: it stops, the file and the reason
        // named in the report and on the error stream.
        const int code = errno;
        const std::string why = std::strerror(code);
        st.io.prnt.line(FreeLine().text(" ERROR IN OPENING FILE, UNIT = ").integer(unit).str());
        st.io.prnt.line(FreeLine().text(" GFileOpen Open file error, iostat = ").integer(code).str());
        st.io.prnt.line(" ***** Error - Graph file " + name + " cannot be written: " + why + ".  Run stopped.");
        st.var.nerr += 1;
        throw SpillIoError("cannot write the graph file " + fullName(name) + ": " + why);
    }
    Block b(f);
    const A_Variable_Mod& v = st.var;
    const A_Reach_Mod& r = st.reach;
    const A_Material_Mod& m = st.mat;
    auto header = [&](const std::string& kind) {
        b.line(rtrim("GRAPH " + fmtI(n, 1) + " VOSK " + padTo(st.io.pdate, 8) + " " + name + kind));
        b.line(padTo(v.wstitle, 50) + "  " + padTo(st.io.cdate, 10) + "    " + padTo(st.io.ctime, 8));
    };
    switch (n) {
        case 1:
        case 2:
            header(" GEOLOGY SURFACES");
            b.line(surfaceLine(st, 0.0f, a2, v.xpdsex, a3));
            b.line(count(st, name, v.nlayer, 2) + "    " + padTo(v.layrtb, 30));
            for (int k = 1; k <= v.nlayer; ++k) {
                b.line(count(st, name, m.nlpnti(k), 2) + "    " + padTo(m.layrid(k), 10) + "    " +
                       padTo(m.ecordtb(k), 30));
                for (int j = 1; j <= m.nlpnti(k); ++j) b.line(pointLine(m.xgi(j, k), m.ygi(j, k)));
            }
            break;
        case 4: {
            header(" HYDROGRAPHS In+Out");
            b.line(fmtI(a4, 2) + "    " + fmtF(a2, 10, 2) + "    " + fmtF(a3, 6, 0));
            b.line(" 2");
            int cnt = 0;
            for (int k = v.nhpts; k >= 2; --k)
                if (st.hydro.hydro(k - 1) - st.hydro.hydro(k) > 0.1f) {
                    cnt = std::min(k + 2, v.nhpts);
                    break;
                }
            b.line(fmtF(v.delth, 8, 5) + "    " + count(st, name, cnt, 3));
            for (int k = 1; k <= cnt; ++k) b.line(fmtF(st.hydro.hydro(k), 10, 2));
            break;
        }
        case 5: {
            header(" EXIST.+ASPROFILE CR=" + fmtF(a5, 8, 2));
            float floor = v.evvf;
            if (v.evvf <= 0.001f && v.nsp >= 1 && r.ys(v.nsp) > v.evvf + 50.0f) floor = r.ys(v.nsp);
            b.line(surfaceLine(st, r.xs(v.iuscr), r.xs(v.ibg), r.xs(v.iece), floor));
            b.line(padTo(m.ecordtb.has(1) ? m.ecordtb(1) : std::string(), 30));
            b.line(count(st, name, v.nesf, 2));
            for (int j = 1; j <= v.nesf; ++j) b.line(pointLine(r.xesf(j), r.yesf(j)));
            b.line(count(st, name, v.nsp, 2));
            for (int j = 1; j <= v.nsp; ++j) b.line(pointLine(r.xs(j), r.ys(j)));
            break;
        }
        case 6: {
            header(" FINAL ERODED+GEOL. BW=" + fmtI(ClampToInt(a5), 5));
            b.line(surfaceLine(st, r.xs(v.iuscr), a2, r.xs(v.iece), a3));
            b.line(count(st, name, v.nsp, 2));
            for (int j = 1; j <= v.nsp; ++j) b.line(pointLine(r.xs(j), r.ys(j)));
            b.line(count(st, name, v.nfs, 3));
            for (int j = 1; j <= v.nfs; ++j) b.line(pointLine(r.xfs(j), r.yfs(j)));
            b.line(count(st, name, v.nlayra, 2) + "    " + padTo(v.layrtb, 30));
            for (int i = 1; i <= v.nlayra; ++i) {
                const int id = m.idlrpt(i);
                b.line(count(st, name, m.nlptsa(i), 2) + "    " + fmtI(id, 2) + "    " + padTo(m.layrid(id), 10) +
                       "    " + padTo(m.ecordtb(id), 30));
                for (int j = 1; j <= m.nlptsa(i); ++j) b.line(pointLine(m.xg(j, i), m.yg(j, i)));
            }
            break;
        }
        default:
            break;
    }
    // What is still buffered reaches the file at the close: a full disk can
    // fail it there.
    int code = b.error();
    errno = 0;
    if (std::fclose(f) != 0 && code == 0) code = errno ? errno : EIO;
    if (code != 0) throw SpillIoError("cannot write the graph file " + fullName(name) + ": " + std::strerror(code));
}

}  // namespace spill
