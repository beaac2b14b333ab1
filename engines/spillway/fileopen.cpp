#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

#include "engine.h"
#include "engines/common/line_ends.h"
#include "engines/common/own_outputs.h"
#include "engines/common/run_outputs.h"
#include "engines/common/whole_file.h"
#include "format.h"
#include "geoadj.h"
#include "graphs.h"
#include "records.h"

namespace spill {

namespace {

bool fileExists(const std::string& p) {
    struct stat sb {};
    return ::stat(p.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

bool has(const std::string& rec, const char* word) {
    return rec.substr(0, 10).find(word) != std::string::npos;
}

// Reads the file's bytes in blocks through `take`, while the file stays
// within `limit` bytes. Unreadable: the file cannot be read; TooLarge: it
// is larger than the limit (a file without end is read no further).
template <class Take>
JobRead readBlocks(const std::string& path, double limit, Take take) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return JobRead::Unreadable;
    std::vector<char> buf(1 << 16);
    double total = 0.0;
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        total += static_cast<double>(got);
        if (total > limit) return JobRead::TooLarge;
        if (!take(buf.data(), got)) return JobRead::TooLarge;
    }
    return in.bad() ? JobRead::Unreadable : JobRead::Ok;
}

}  // namespace

JobRead ReadJobLines(const std::string& path, std::vector<std::string>& lines, double limit) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0 || S_ISDIR(sb.st_mode)) return JobRead::Unreadable;
    lines.clear();
    // First the lines are counted, nothing kept: a job whose lines alone
    // would pass the limit is refused before anything is allocated for it.
    // Lines end as in every reading of a deck or a job.
    std::size_t count = 0;
    {
        quelda::engine::LineSplitter split(0);
        auto counted = [&](std::string_view, std::string_view) { ++count; };
        JobRead read = readBlocks(path, limit, [&](const char* b, std::size_t n) {
            split.feed(std::string_view(b, n), counted);
            return RecordBytes(count) <= limit;
        });
        split.finish(counted);
        if (read == JobRead::Ok && RecordBytes(count) > limit) read = JobRead::TooLarge;
        if (read != JobRead::Ok) return read;
    }
    // Columns past 80 are never read; 82 characters are kept, more than the
    // record takes. A file that changed since it was counted is still read
    // no further than the limit.
    constexpr std::size_t kKeep = 82;
    lines.reserve(count);
    quelda::engine::LineSplitter split(kKeep);
    auto kept = [&](std::string_view line, std::string_view) { lines.emplace_back(line); };
    const JobRead read = readBlocks(path, limit, [&](const char* b, std::size_t n) {
        split.feed(std::string_view(b, n), kept);
        return RecordBytes(lines.size()) <= limit;
    });
    if (read != JobRead::Ok) return read;
    split.finish(kept);
    return RecordBytes(lines.size()) > limit ? JobRead::TooLarge : JobRead::Ok;
}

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
    // Products of a job far past the memory limit must not overflow: such a
    // job is refused from TableBytes before these extents size anything.
    const auto capped = [](long long v) { return static_cast<int>(std::min<long long>(v, INT_MAX)); };
    e.profileCapacity = capped((e.materialCount + 2LL) * e.pointCapacity);
    if (e.profileCapacity <= 4) e.profileCapacity = 5;
    e.profileCapacity = std::max(e.profileCapacity, e.profilePointCount);
    e.layerCapacity = capped(2LL * e.pointCapacity + 10);
    e.reachCapacity = capped(static_cast<long long>(e.materialCount) *
                             (static_cast<long long>(e.profileCapacity) + e.surfaceRowCount));
    return e;
}

double MemoryLimitBytes(long long megabytes) { return static_cast<double>(megabytes) * 1024.0 * 1024.0; }

double RecordBytes(std::size_t lines) {
    // Per line: the job's line (a string header, twice over while the list
    // of lines grows, and the heap block of its 80 columns), its scratch
    // record (header and its 70 columns) and, for a line of a hydrograph
    // table, its five values in each of the four hydrograph tables.
    constexpr double kJobLine = 2.0 * sizeof(std::string) + 96.0;
    constexpr double kScratch = sizeof(ScratchRecord) + 80.0;
    constexpr double kHydrograph = 4.0 * 5.0 * sizeof(float);
    return static_cast<double>(lines) * (kJobLine + kScratch + kHydrograph);
}

double JobBytes(const Extents& e, std::size_t lines) { return RecordBytes(lines) + TableBytes(e); }

double TableBytes(const Extents& e) {
    // In the terms of AllocateTables: 4 bytes a number; a 30-character text
    // is a string header and its own heap block, a 10-character one fits
    // the header. Then what each pass adds: its working tables, the eroded
    // surface and the room of its layers.
    const double M = e.materialCount, P = e.pointCapacity, S = e.surfaceRowCount;
    const double R = std::max({(M + 2.0) * P, 5.0, static_cast<double>(e.profilePointCount)});
    const double L = 2.0 * P + 10.0, N = M * (R + S), Q = R + S + 10.0;
    const double text10 = sizeof(std::string), text30 = sizeof(std::string) + 48.0;
    const double numbers = M                      // iogm
                           + 2.0 * P * M          // xgi, ygi
                           + 4.0 * R              // xsi, ysi, xesf, yesf
                           + 6.0 * Q              // ciri, cfri, drtri, mcri, xs, ys
                           + 23.0 * N             // the reach working tables, irid, xfs, yfs
                           + 6.0 * (M + 2.0)      // nlpnti, densi, piwi, pcii, heii, rdiai
                           + (R + P)              // idlrpt
                           + 6.0 * (R + P + 2.0)  // piw, rdia, pcl, dens, hei, nlptsa
                           + 2.0 * (S + 1.0) + 4.0 * S;  // xsx1, xsx2, cii, cfi, drti, mci
    // Each table's block and its allocator words.
    constexpr double kTableWords = 4096.0;
    const double tables = 4.0 * numbers + text10 * (M + 2.0) + text30 * (R + P) + kTableWords;
    // A pass: slopes, codes and links of the reaches, the note values (the
    // pass's copy and the run's, growing), the reach results, the entries of
    // the unfailed reaches (two numbers each).
    const double pass = 4.0 * (3.0 * (Q + 2.0) + 3.0 * (Q + 2.0) + 3.0 * Q + 2.0 * (Q + 1.0));
    // The eroded surface: a running surface of up to N points (or the
    // profile's), with the stations of a merge, their sort and the merged
    // points beside it; then the profile and the final surface.
    const double surface = 32.0 * std::max(N, Q) + 8.0 * Q + 256.0;
    return tables + pass + surface + LayerRoomBytes(M, P, R, L, Q);
}

void AllocateTables(SpillState& st) {
    const Extents& e = st.ext;
    const long M = e.materialCount, P = e.pointCapacity, R = e.profileCapacity, S = e.surfaceRowCount,
               N = e.reachCapacity, Q = e.profileRoom();
    A_Material_Mod& m = st.mat;
    A_Reach_Mod& r = st.reach;
    m.iogm.alloc(M);
    m.xgi.alloc(P, M);
    m.ygi.alloc(P, M);
    for (auto* a : {&r.xsi, &r.ysi, &r.xesf, &r.yesf}) a->alloc(R);
    // The refined profile, one value per segment of it included: room for
    // every point a pass may reach, so that no pass grows them.
    for (auto* a : {&r.ciri, &r.cfri, &r.drtri}) a->alloc(Q);
    r.mcri.alloc(Q);
    r.xs.alloc(Q);
    r.ys.alloc(Q);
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
    // The layers themselves (xg, yg) are built by each pass; their
    // per-layer tables start with room for R + P layers.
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

// True when the record is the link record a save puts into a job: columns
// 1-10 read "QUELDA" (blanks aside).
bool isLinkRecord(const std::string& line) {
    std::string word;
    for (char c : line.substr(0, 10))
        if (c != ' ' && c != '\r') word += c;
    return word == "QUELDA";
}

// True when the first record with a control word (comments aside) is the
// QUELDA record a dam deck begins with: a saved job's link record stands
// after its GO,HYD record, never first.
bool beginsAsDamDeck(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::string word;
        for (char c : line.substr(0, 10))
            if (c != ' ' && c != '\r') word += c;
        if (word.empty() || word == "*") continue;
        return isLinkRecord(line);
    }
    return false;
}

// The refusal of a job as the deck saves it (`<folder>/<deck>.AS<n>`): its
// hydrograph is a placeholder, and its outputs would be named after the deck,
// so the dam report and run summary would be replaced. The job to run is
// the one a run writes into the deck's run folder.
std::string savedJobRefusal(const std::string& path, const std::string& link) {
    const std::filesystem::path job(path);
    const std::string stem = job.stem().string();
    const std::string ext = job.extension().string();
    std::string n;
    if (ext.size() == 4 && (ext[1] == 'A' || ext[1] == 'a') && (ext[2] == 'S' || ext[2] == 's') &&
        std::isdigit(static_cast<unsigned char>(ext[3])))
        n = ext.substr(3);
    else
        for (char c : link.size() > 10 ? link.substr(10, 10) : std::string())
            if (c != ' ') n += c;
    if (n.empty()) n = "<n>";
    const std::filesystem::path folder = job.parent_path();
    const std::string deck = (folder / (stem + ".QLC")).string();
    const std::string runJob = (folder / stem / (stem + n + "_0.P2D")).string();
    return "MarloSim: " + path +
           " is a spillway job as the deck saves it: its QUELDA record links it to the dam run, and its "
           "hydrograph is a placeholder. Nothing was written.\n"
           "MarloSim: run the deck (quelda_run " + deck + "); the job to run is then the one the run writes, " +
           runJob + " (" + stem + n + "_<i>.P2D for sample i).";
}

// Removes an output of an earlier run that this run replaces or does not
// write; one that stays would be read as this run's.
void removeEarlier(const std::string& path) {
    const std::string why = quelda::engine::RemoveEarlierOutput(path);
    if (!why.empty()) throw SpillIoError("cannot remove the earlier " + path + ": " + why);
}

}  // namespace

std::optional<std::string> OutputNamingJob(const std::string& jobPath) {
    const std::string path = trimmedJobPath(jobPath);
    if (path.empty()) return std::nullopt;
    const std::string base = outputBase(path);
    std::vector<std::string> outputs;
    for (const std::string_view ext : quelda::engine::kSpillwayEngineOutputs)
        outputs.push_back(base + "." + std::string(ext));
    for (int n = 1; n <= 6; ++n) outputs.push_back(GraphFileNameOf(base, n));
    return quelda::engine::OutputNamingInput(path, outputs);
}

bool FileOpen(SpillState& st, const std::string& jobPath, const char* memoryOption) {
    st.sw.itsw = 0;
    const std::string path = trimmedJobPath(jobPath);
    if (path.empty()) return false;
    std::string note;
    const std::string optionName = std::string(kMemoryLimitOption) + " ";
    const long long limitMB = memoryOption ? MemoryLimitMB(memoryOption, &note, optionName.c_str())
                                           : MemoryLimitMB(std::getenv(kMemoryLimitVariable), &note);
    if (!note.empty()) std::fprintf(stderr, "MarloSim: %s\n", note.c_str());
    const double limit = MemoryLimitBytes(limitMB);
    const JobRead read = ReadJobLines(path, st.io.jobLines, limit);
    if (read == JobRead::Unreadable) return false;
    const std::string base = outputBase(path);
    // Refused before anything is written or removed.
    if (beginsAsDamDeck(st.io.jobLines))
        throw SpillRefusal("MarloSim: " + path + " is a dam deck, not a spillway job: its first record is the "
                           "deck's QUELDA record. Nothing was written.\nMarloSim: the dam engine runs it (QueldaSim " +
                           path + "); quelda_run " + path + " runs the deck and its spillway jobs.");
    for (const std::string& line : st.io.jobLines)
        if (isLinkRecord(line)) throw SpillRefusal(savedJobRefusal(path, line));
    if (const auto deck = quelda::engine::DeckBeside(base))
        throw SpillRefusal("MarloSim: " + base + ".OUT and " + base + ".DIS belong to the run of the deck " + *deck +
                           "; the job " + path + " is not run and nothing was written. Give the job a name "
                           "of its own.");
    st.io.jobPath = path;
    // What the run replaces or removes is checked, and the earlier outputs
    // it does not write removed, before the report is opened: a run that
    // cannot clear them leaves the earlier report as it was, never an
    // emptied one.
    if (const auto blocked =
            quelda::engine::FirstNotReplaceable({base + ".OUT", base + ".DHY", base + ".DIS"}))
        throw SpillIoError("cannot write " + blocked->path + ": " + blocked->why + "; nothing was written");
    // Graph files of an earlier run: beside the job, and in the current
    // directory, where the run appends its blocks to them.
    for (int n = 1; n <= 6; ++n) {
        removeEarlier(base + ".DG" + std::to_string(n));
        removeEarlier(GraphFileNameOf(base, n));
    }
    if (read != JobRead::TooLarge) {
        for (std::string& line : st.io.jobLines) line = record80(line);
        st.ext = PreScan(st.io.jobLines);
    }
    if (!st.ext.graphics) {
        // Not written by a job without GRAPHICS (nor by one refused for its
        // size): an earlier run's would be read as this run's.
        removeEarlier(base + ".DHY");
        removeEarlier(base + ".DIS");
    }
    st.io.prnt.open(base + ".OUT");
    NoteRunOutputs(base + ".OUT", "", "");
    st.io.graphic = base;
    NoteGraphFiles(base);
    st.io.scratch.clear();
    const std::string limitText = std::to_string(limitMB) + " MB allowed (" +
                                  (memoryOption ? kMemoryLimitOption : kMemoryLimitVariable) + ")";
    if (read == JobRead::TooLarge) {
        st.io.jobLines.clear();
        throw SpillMemoryError("out of memory: the job's records alone would take more than the " + limitText + ".");
    }
    if (st.ext.graphics) {
        NoteRunOutputs(base + ".OUT", base + ".DHY", base + ".DIS");
        st.io.hydg.open(base + ".DHY");
        st.sw.itsw = 24;
        st.io.dis.open(base + ".DIS");
    }
    // Checked before anything is allocated: the tables grow with the square
    // of the longest material layer table.
    const double need = JobBytes(st.ext, st.io.jobLines.size());
    if (need > limit)
        throw SpillMemoryError("out of memory: the job's tables would take " +
                               std::to_string(static_cast<long long>(std::ceil(need / (1024.0 * 1024.0)))) +
                               " MB, more than the " + limitText + ".");
    AllocateTables(st);
    for (const char* ext : {"DWS", "DSP"}) {
        const std::string p = base + "." + ext;
        if (!fileExists(p)) continue;
        if (const std::string why = quelda::engine::ReplaceFileWhole(p, "  \r\n"); !why.empty())
            throw SpillIoError("cannot write " + p + ": " + why);
    }
    return true;
}

}  // namespace spill
