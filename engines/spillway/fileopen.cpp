#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

#include "engine.h"
#include "engines/common/own_outputs.h"
#include "graphs.h"
#include "records.h"

namespace spill {

namespace {

bool fileExists(const std::string& p) {
    struct stat sb {};
    return ::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// Reads the whole job file as lines (LF or CR LF). False when it cannot be read.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0 || S_ISDIR(sb.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    lines.clear();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t nl = all.find('\n', start);
        if (nl == std::string::npos) nl = all.size();
        lines.push_back(record80(std::string_view(all).substr(start, nl - start)));
        start = nl + 1;
    }
    return true;
}

bool has(const std::string& rec, const char* word) {
    return rec.substr(0, 10).find(word) != std::string::npos;
}

}  // namespace

void StampRun(SpillState& st, long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm {};
    localtime_r(&t, &tm);
    char d[64], h[64];
    std::snprintf(d, sizeof d, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    std::snprintf(h, sizeof h, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    st.io.cdate = d;
    st.io.ctime = h;
}

Extents PreScan(const std::vector<std::string>& lines) {
    Extents e;
    std::size_t i = 0;
    // Counts the records after a table header up to and including its
    // ENDTABLE; -1 when the file ends inside the table.
    auto tableRecords = [&](int& n) {
        n = 0;
        while (i < lines.size()) {
            const std::string& r = lines[i++];
            ++n;
            if (has(r, "ENDTABLE")) return true;
        }
        return false;
    };
    while (i < lines.size()) {
        const std::string& r = lines[i++];
        int n = 0;
        if (has(r, "GRAPH")) {
            e.graphics = true;
        } else if (has(r, "ASCOORD")) {
            e.materialCount += 1;
            if (!tableRecords(n)) break;
            e.pointCapacity = std::max(e.pointCapacity, 3 * n);
        } else if (has(r, "ASSURFACE")) {
            const bool closed = tableRecords(n);
            e.surfaceRowCount += n;
            if (!closed) break;
        } else if (has(r, "ASSPR")) {
            // The profile table is read three points a record: its storage
            // must hold every point, whatever the material tables need.
            const bool closed = tableRecords(n);
            e.profilePointCount = std::max(e.profilePointCount, 3 * n);
            if (!closed) break;
        }
    }
    if (e.surfaceRowCount <= 3) e.surfaceRowCount = 4;
    e.profileCapacity = (e.materialCount + 2) * e.pointCapacity;
    if (e.profileCapacity <= 4) e.profileCapacity = 5;
    e.profileCapacity = std::max(e.profileCapacity, e.profilePointCount);
    e.layerCapacity = 2 * e.pointCapacity + 10;
    e.reachCapacity = e.materialCount * (e.profileCapacity + e.surfaceRowCount);
    return e;
}

void AllocateTables(SpillState& st) {
    const Extents& e = st.ext;
    const long M = e.materialCount, P = e.pointCapacity, L = e.layerCapacity, R = e.profileCapacity,
               S = e.surfaceRowCount, N = e.reachCapacity;
    A_Material_Mod& m = st.mat;
    A_Reach_Mod& r = st.reach;
    m.iogm.alloc(M);
    m.xgi.alloc(P, M);
    m.ygi.alloc(P, M);
    m.xg.alloc(R + P, L);
    m.yg.alloc(R + P, L);
    for (auto* a : {&r.xsi, &r.ysi, &r.xesf, &r.yesf}) a->alloc(R);
    // One value per segment of the refined profile, which may gain a point
    // at every reach end: as long as the profile arrays.
    for (auto* a : {&r.ciri, &r.cfri, &r.drtri}) a->alloc(R + S + 1);
    r.mcri.alloc(R + S + 1);
    r.xs.alloc(R + S + 1);
    r.ys.alloc(R + S + 1);
    for (auto* a : {&r.xnd, &r.ynd, &r.xbg, &r.ybg, &r.xim, &r.ybh, &r.rds, &r.dedbi, &r.dedend, &r.dedcbi})
        a->alloc(N);
    for (auto* a : {&r.ndr, &r.itp1, &r.ihdc, &r.ith}) a->alloc(N);
    for (auto* a : {&r.itbi, &r.itcbf, &r.itcbi}) a->alloc(N, 100000);
    r.irid.alloc(N, 2);
    r.xfs.alloc(2 * N);
    r.yfs.alloc(2 * N);
    m.nlpnti.alloc(M + 2);
    m.layrid.alloc(M + 2, std::string(10, ' '));
    for (auto* a : {&m.densi, &m.piwi, &m.pcii, &m.heii, &m.rdiai}) a->alloc(M + 2);
    m.idlrpt.alloc(R + P);
    m.ecordtb.alloc(R + P, std::string(30, ' '));
    for (auto* a : {&m.piw, &m.rdia, &m.pcl, &m.dens, &m.hei}) a->alloc(R + P + 2);
    m.nlptsa.alloc(R + P + 2);
    // The surface-row tables are used by the set-up even when the job has
    // no ASSURFACE table: they exist from the start (the first table
    // re-sizes them to its own rows).
    r.xsx1.alloc(S + 1);
    r.xsx2.alloc(S + 1);
    for (auto* a : {&r.cii, &r.cfi, &r.drti}) a->alloc(S);
    r.mci.alloc(S);
}

namespace {

std::string trimmedJobPath(const std::string& jobPath) {
    std::string path = jobPath;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    return path;
}

// The job path without its extension: every output is named from it.
std::string outputBase(const std::string& path) {
    return path.substr(0, static_cast<std::size_t>(Ixlc(path, static_cast<int>(path.size()))));
}

}  // namespace

std::optional<std::string> OutputNamingJob(const std::string& jobPath) {
    const std::string path = trimmedJobPath(jobPath);
    if (path.empty()) return std::nullopt;
    const std::string base = outputBase(path);
    std::vector<std::string> outputs;
    for (const char* ext : {"OUT", "DHY", "DIS", "DWS", "DSP", "DG1", "DG2", "DG3", "DG4", "DG5", "DG6"})
        outputs.push_back(base + "." + ext);
    for (int n = 1; n <= 6; ++n) outputs.push_back(GraphFileNameOf(base, n));
    return quelda::engine::OutputNamingInput(path, outputs);
}

bool FileOpen(SpillState& st, const std::string& jobPath) {
    st.sw.itsw = 0;
    const std::string path = trimmedJobPath(jobPath);
    if (path.empty() || !readLines(path, st.io.jobLines)) return false;
    st.io.jobPath = path;
    const std::string base = outputBase(path);
    st.io.prnt.open(base + ".OUT");
    st.io.graphic = base;
    for (const char* ext : {"DG1", "DG2", "DG3", "DG4", "DG5", "DG6"}) std::remove((base + "." + ext).c_str());
    st.io.scratch.clear();
    st.ext = PreScan(st.io.jobLines);
    if (st.ext.graphics) {
        st.io.hydg.open(base + ".DHY");
        st.sw.itsw = 24;
        st.io.dis.open(base + ".DIS");
    }
    AllocateTables(st);
    for (const char* ext : {"DWS", "DSP"}) {
        const std::string p = base + "." + ext;
        if (fileExists(p)) {
            TextFile f;
            f.open(p);
            f.line("  ");
            f.close();
        }
    }
    return true;
}

}  // namespace spill
