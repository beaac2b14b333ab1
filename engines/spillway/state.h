// State of the spillway erosion engine: nine data modules that live for the
// whole run, owned by one SpillState object that every routine receives.
// Reals are single precision on purpose: the engine's results are defined in
// 32-bit arithmetic.
#pragma once

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "arrays.h"

namespace spill {

// An output text file of the run. Every line ends with CR LF. A file that is
// not open swallows what is written to it (the hydrograph and result-value
// files of a job without GRAPHICS).
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Creates or truncates the file. Throws SpillIoError on failure.
    void open(const std::string& path);
    void close();
    const std::string& path() const { return path_; }

    void line(std::string_view s);  // s then CR LF
    void blank() { line({}); }

private:
    std::FILE* f_ = nullptr;
    std::string path_;
};

// A file that cannot be opened or written: ends the run with a message on
// the error stream and a nonzero exit status.
class SpillIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A job whose records and tables would need more memory than the run may
// take (MemoryLimitBytes): ends the run as an output that cannot be written
// does, with the message on the error stream and a nonzero exit status,
// before the tables are allocated.
class SpillMemoryError : public SpillIoError {
public:
    using SpillIoError::SpillIoError;
};

// A job the engine will not run, said before anything is written or
// removed: a job as the deck saves it (its link record names the dam run),
// or one whose outputs would be those of a deck's run beside it. Ends the
// run with the message on the error stream and exit status 1.
class SpillRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A numeric field of the job file that does not read as a number. The error
// line naming the record and columns is already in the report when thrown.
class SpillFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One record of the scratch copy of the job: control-word index and the 70
// characters of columns 11-80.
struct ScratchRecord {
    int index = 0;
    std::string cols;  // exactly 70 characters
};

// The scratch file of the copy phase, kept in memory.
struct Scratch {
    std::vector<ScratchRecord> recs;
    std::size_t pos = 0;  // next record to read
    bool atEnd() const { return pos >= recs.size(); }
    void clear() { recs.clear(); pos = 0; }
};

// Storage extents from the pre-scan of the job file.
struct Extents {
    int materialCount = 0;    // M
    int pointCapacity = 0;    // P
    int layerCapacity = 0;    // L
    int profileCapacity = 0;  // R
    int surfaceRowCount = 0;  // S
    int reachCapacity = 0;    // N
    int profilePointCount = 0;  // points of the ASSPRFL tables, 3 a record
    bool graphics = false;
    // Points the refined profile of a pass may reach (Q): a profile point
    // or an existing-surface point each, one more at every reach end, a
    // crest point added in each of the five passes and the exit point.
    long profileRoom() const { return static_cast<long>(profileCapacity) + surfaceRowCount + 10L; }
};

// Files, dates, job state.
struct A_IO_Mod {
    // Input stream: the lines of the job file, read once at open.
    std::vector<std::string> jobLines;
    std::string jobPath;
    Scratch scratch;            // ntemp
    bool readingScratch = false;  // nread swapped to the scratch file
    TextFile prnt{};            // nprnt: <base>.OUT
    TextFile hydg{};            // nhydg: <base>.DHY
    TextFile dis{};             // itsw stream: <base>.DIS
    std::string pdate = " 1.1.13 ";
    std::array<std::string, 4> idate2{"05/01/2004", "11/18/2013", "09/15/2020", "10/06/2022"};
    std::string cdate = std::string(10, ' ');
    std::string ctime = std::string(8, ' ');
    std::string graphic;        // job path without its extension (no blank padding)
    int kstop = 0;
    bool copied = false;    // the copy phase has run
    bool goSeen = false;    // a GO,HYD record has been handled
    bool jobEnded = false;  // an ENDJOB record has been handled
    bool uncomputed = false;  // the job ended before its GO,HYD: a failed run
};

// Job values and counters.
struct A_Variable_Mod {
    std::string wstitle = std::string(50, ' ');
    std::string auxspwlbl = std::string(10, ' ');
    std::string htitle = std::string(40, ' ');
    int nhpts = 0;
    float delth = 0.0f;
    float hydstart = 0.0f;
    float qkeep = 0.0f, tkeep = 0.0f;
    float evvf = 0.0f;
    std::array<float, 6> bwdth{};  // 1..5 used
    std::string layrtb = std::string(30, ' ');
    int nprfl = 0;
    float tiesta = 0.0f;
    int lngth = 0;
    float zes = 0.0f;
    float ciesr = 0.0f;
    float ciesd = 0.0f, ciext = 0.0f;
    float rufes = 0.0f, rufxt = 0.0f;
    int kes = 0;
    int nprft = 0;
    float cntsdp = 0.0f;
    int nspi = 0;
    int ibg = 0;
    int nprfts = 0;
    float xpdsex = 0.0f;
    int iece = 0;
    int nsrch = 0;
    std::string acsurf = " ";
    int nlayer = 0;
    int nlayra = 0;
    int ncntsl = 0, nfilll = 0;
    int npass = 0;
    int istop = 0;
    int nerr = 0, nwarn = 0;
    float duration = 0.0f;
    float distcr = 0.0f;
    int nsp = 0, nesf = 0, nfs = 0, ibs = 0, iuscr = 0;
    Vec1<int> ntp1{"ntp1"};
    Vec2<int> np1fp{"np1fp"};
    int bottomWidthCount = 0;
    int nfillAsGiven = 0;   // general-fill number as the ASMATERIAL header gave it
    char retardClass = ' ';  // letter of the retardance class that set ciesr
};

// Hydrograph arrays, allocated by the first HYD table.
struct A_Hydro_Mod {
    Vec1<float> hydro{"hydro"};  // 1..H+3
    Vec1<float> qesav{"qesav"};  // 1..H+3
    Vec1<float> qt{"qt"};        // 0..H+3
    Vec1<float> qu{"qu"};        // 0..H+3
};

// Geologic materials. Slots M+1 and M+2 hold the topsoil fill and the
// general fill.
struct A_Material_Mod {
    Vec2<float> xgi{"xgi"}, ygi{"ygi"};  // P x M
    Vec1<int> nlpnti{"nlpnti"};          // M+2
    Vec1<std::string> layrid{"layrid"};  // M+2, text 10
    Vec1<std::string> ecordtb{"ecordtb"};  // R+P, text 30
    Vec1<float> piwi{"piwi"}, rdiai{"rdiai"}, pcii{"pcii"}, densi{"densi"}, heii{"heii"};  // M+2
    int maxlayers = 0;
    Vec1<int> iogm{"iogm"};               // M
    Rows<float> xg{"xg"}, yg{"yg"};       // the layers of the pass, built by GeoAdj
    Vec1<int> idlrpt{"idlrpt"};           // R+P
    Vec1<float> piw{"piw"}, rdia{"rdia"}, pcl{"pcl"}, dens{"dens"}, hei{"hei"};  // R+P+2
    Vec1<int> nlptsa{"nlptsa"};           // R+P+2
};

// Profile, surface and reach arrays.
struct A_Reach_Mod {
    Vec1<float> xsi{"xsi"}, ysi{"ysi"};      // R
    Vec1<float> xs{"xs"}, ys{"ys"};          // Q (Extents::profileRoom)
    Vec1<float> xesf{"xesf"}, yesf{"yesf"};  // R
    Vec1<float> xsx1{"xsx1"}, xsx2{"xsx2"};  // T+1
    Vec1<float> cii{"cii"}, cfi{"cfi"}, drti{"drti"};  // T
    Vec1<int> mci{"mci"};                    // T
    Vec1<float> ciri{"ciri"}, cfri{"cfri"}, drtri{"drtri"};  // Q
    Vec1<int> mcri{"mcri"};                  // Q
    Vec1<float> xnd{"xnd"}, ynd{"ynd"}, xbg{"xbg"}, ybg{"ybg"}, xim{"xim"}, ybh{"ybh"},
        rds{"rds"}, dedbi{"dedbi"}, dedend{"dedend"}, dedcbi{"dedcbi"};  // N
    Vec1<int> ndr{"ndr"}, itp1{"itp1"}, ihdc{"ihdc"}, ith{"ith"};       // N
    Vec1<int> itbi{"itbi"}, itcbf{"itcbf"}, itcbi{"itcbi"};           // N
    Vec2<int> irid{"irid"};                  // N x 2
    Vec1<float> xfs{"xfs"}, yfs{"yfs"};      // 2N
};

struct A_Surface_Mod {
    float exits = 0.0f;
    std::array<int, 21> key{};  // 1..20 used
};

struct A_Switch_Mod {
    float dialf = 0.0f;
    int mcswtch = 0;
    std::array<int, 9> kestbl{};  // 1..8 used
    int itsw = 0;
    int idgws = 0;
};

struct A_Barrier_Mod {
    bool barrier = false;
    float barsta = 0.0f;
    float bdepth = 0.0f;
    float xcrest = 0.0f;
    float hadbig = 0.0f, dldbig = 0.0f;
    bool hadswch = false, dldswch = false;
};

struct A_Orlec_Mod {
    bool orlec = false;
    float thcoef = 0.0f, thexp = 0.0f;
    float rtcoef = 0.0f, rtconst = 0.0f, rtexp = 0.0f, rtlimit = 0.0f;
    bool rtlog = false;
};

struct SpillState {
    A_IO_Mod io;
    A_Variable_Mod var;
    A_Hydro_Mod hydro;
    A_Material_Mod mat;
    A_Reach_Mod reach;
    A_Surface_Mod surf;
    A_Switch_Mod sw;
    A_Barrier_Mod bar;
    A_Orlec_Mod orl;
    Extents ext;

    // After the set-up the run driver calls `Out(st, selector)` (engine.h):
    // selector 1 the hydrograph file, 2 the report (one pass per bottom
    // width). Profiles often put station 0 at the crest: a station of
    // exactly 0 is an ordinary station in every profile look-up.
};

}  // namespace spill
