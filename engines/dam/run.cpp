#include "engines/dam/run.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engines/common/console_args.h"
#include "engines/common/own_outputs.h"
#include "engines/common/record_word.h"
#include "engines/common/run_outputs.h"
#include "engines/common/whole_file.h"
#include "engines/dam/convergence.h"
#include "engines/dam/reader.h"
#include "engines/dam/report.h"
#include "engines/dam/runphases.h"

namespace quelda::dam {

namespace {

const char* const kReason[18] = {
    "Invalid control word.",
    "Program date incorrect.",
    "Must have Elev. to Start Routing.",
    "Structure table values decrease.",
    "Required data is missing.",
    "Must have two CRESTPRFL records.",
    "Top of dam less than base of dam.",
    "Top of dam less than spillway crest.",
    "Upstream option not recognized.",
    "Downstream option not recognized.",
    "D50 is a required entry for RipRap.",
    "RipRap Thickness is a required entry.",
    "Riprap Thick. must be at least 2 times d50.",
    "TEMPLATE: Station for slope not in table.",
    "Coefficient required for option selected.",
    "IEMODEL/HCMODEL must be either 1 or 2.",
    "Bot. Width and Side Slope are required.",
    "Tailwater table values must increase.",
};

std::string reasonText(int code) {
    std::string t;
    if (code >= 1 && code <= 18) t = kReason[code - 1];
    else if (code == kCodeNoEndrun) t = "Deck ends before the ENDRUN record.";
    else if (code == kCodeSpillwayNumber) t = "Auxiliary spillway number not in range.";
    else if (code == kCodeUnitWeight) t = "Stress Law needs a total unit weight above 0.";
    else if (code == kCodeHydrograph) t = "HYD record without inflow values.";
    else if (code == kCodeTemplateOption) t = "TEMPLATE and the last OPTION differ on DETAILED.";
    else if (code == kCodeSpillwayTwice) t = "Auxiliary spillway number given twice.";
    else if (code == kCodeNoProfilePoints) t = "ASSURFACE table without profile points.";
    else if (code == kCodeOutsideTable) t = "Input values outside what the tables hold.";
    else if (code == kCodeDownstreamSlope) t = "Downstream slope must be above 0.";
    else if (code == kCodeRoutingStep) t = "Hydrograph time step must be above 0.";
    t.resize(50, ' ');
    return t;
}

// The report's end of a run stopped on a result code 1 to 18 or one of
// the codes beyond them.
void reasonStop(DamState& s, int code) {
    putBlank(s);
    putBlank(s);
    putLine(s, " Execution terminated.");
    putLine(s, " Reason--" + reasonText(code));
}

void commandLineStop(std::ostream& out, std::ostream& err, const char* text) {
    out << text << "\n\n Execution terminated.\n\n";
    err << "STOP Program Terminated\n";
}

// Position (1-based) of the last "." of the file name part of `path`; 0 when
// the file name has none. Folder names never count.
int lastDotOfFileName(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    std::size_t start = (slash == std::string::npos) ? 0 : slash + 1;
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < start) return 0;
    return static_cast<int>(dot) + 1;
}

// The dam engine's record index of ENDRUN (engines/common/record_word.h).
constexpr int kEndrunRecord = 26;

std::string sidePath(const DamState& s, const char* ext) {
    return s.file_in.substr(0, static_cast<std::size_t>(s.fnlen)) + ext;
}

// Why the input is a spillway job rather than a deck; none for a deck. The
// first record decides: the QUELDA record begins a deck (also one a run
// derives, <deck>.P2D, or Convert All writes, .P2C), the VOSK header a job.
// When it is neither, the names a save gives jobs (.AS1 to .AS3) still make
// it a job: its report would replace the dam report beside it.
std::optional<std::string> spillwayJobReason(const std::string& path, Deck& deck) {
    // The word of the first record that has one, blanks left out, in upper
    // case; comments are passed over.
    std::string word, rec;
    deck.rewind();
    while (word.empty() && deck.next(rec)) {
        for (char c : rec.substr(0, 10))
            if (c != ' ') word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "*" || word.rfind("COMME", 0) == 0) word.clear();
    }
    deck.rewind();
    if (word.rfind("QUELD", 0) == 0) return std::nullopt;
    if (word.rfind("VOSK", 0) == 0) return "its first record is the spillway job's header VOSK";
    // A job whose VOSK header is missing is a job all the same (the
    // spillway engine computes it): before the ENDRUN that would end a
    // deck, it holds records only the spillway engine reads (GO,HYD,
    // ENDJOB, POOLDATA, BTMWIDTH, ASCOORD, ...), each an invalid control
    // word to the dam engine.
    int line = 0;
    while (deck.next(rec)) {
        ++line;
        const int damIndex = engine::DamRecordIndex(rec);
        if (damIndex == kEndrunRecord) break;
        if (damIndex != 0) continue;
        const std::string jobWord = engine::SpillwayRecordWord(rec);
        if (!jobWord.empty())
            return "it has no VOSK header, but its record " + jobWord + " on line " + std::to_string(line) +
                   " is a spillway job's, which the dam engine does not read";
    }
    deck.rewind();
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext.size() == 4 && std::toupper(static_cast<unsigned char>(ext[1])) == 'A' &&
        std::toupper(static_cast<unsigned char>(ext[2])) == 'S' && ext[3] >= '1' && ext[3] <= '3')
        return "its name ends in " + ext + ", the name of a saved spillway job";
    return std::nullopt;
}

bool samePath(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::string sideFilePath(const DamState& s, const char* ext) { return sidePath(s, ext); }

SideFile::SideFile(const DamState& s, const char* ext) : path_(sidePath(s, ext)) {}

void SideFile::put(const std::string& line) { text_ += line + "\r\n"; }

void SideFile::close() {
    if (const std::string why = engine::ReplaceFileWhole(path_, text_); !why.empty()) fail(why);
}

void SideFile::fail(const std::string& why) { throw std::runtime_error("QueldaSim: cannot write " + path_ + ": " + why); }

int runProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const char* const usage = "usage: QueldaSim <deck.QLC>\n";
    const std::vector<std::string> args(argv, argv + std::max(argc, 0));
    if (engine::AsksForUsage(args)) {
        out << usage;
        return 0;
    }
    // An option or more than one deck is a usage error, and nothing is
    // written.
    for (const std::string& a : args)
        if (engine::IsOption(a)) {
            err << "QueldaSim: unknown option " << a << "\n" << usage;
            return 2;
        }
    if (argc > 1) {
        err << "QueldaSim: one deck only: " << argv[1] << "\n" << usage;
        return 2;
    }
    DamState s;
    int status = 0;
    try {
        status = runDeck(s, argc, argv, out, err);
    } catch (const RunStop& stop) {
        try {
            if (!stop.line().empty()) putLine(s, stop.line());
        } catch (...) {
        }
        status = 0;
    } catch (const std::bad_alloc&) {
        err << "Allocation would exceed memory limit\n";
        status = 1;
    } catch (const std::out_of_range& e) {
        // A computation reached past a table of the deck's values: an input
        // the checks of the reader let through, stopped as they stop one,
        // its reason in the report, rather than a run cut off unexplained.
        try {
            if (s.rpt) reasonStop(s, kCodeOutsideTable);
        } catch (...) {
        }
        err << "QueldaSim: " << s.file_in << ": " << e.what() << "\n";
        status = 0;
    } catch (const std::exception& e) {
        // An output that cannot be written (the report, a side file).
        err << e.what() << "\n";
        status = 1;
    }
    // The last lines reach the files only when they are closed: a close that
    // fails (a full disk) leaves an output cut short, a failure of the run.
    for (auto [file, path] : {std::pair{&s.hct, sidePath(s, "HCT")}, std::pair{&s.rpt, s.file_out}}) {
        if (!*file) continue;
        const bool failed = std::fclose(*file) != 0;
        const int code = errno;
        *file = nullptr;
        // A headcut table cut short is no run's: it goes (the report, cut
        // short, says where the run stopped).
        if (failed && file == &s.hct) std::remove(path.c_str());
        if (failed && status != 1) {
            err << "QueldaSim: cannot write " << (file == &s.rpt ? "the report " : "") << path << ": "
                << std::strerror(code) << "\n";
            status = 1;
        }
    }
    return status;
}

int runDeck(DamState& s, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // Start values of the driver.
    s.str.dz = sp(0.1f);
    s.hoodprnt = true;
    s.firsthct = true;
    s.ieflow = 0;
    s.ietime = 0;
    int linecount = -100;

    // File_Open
    if (argc < 1 || argv[0] == nullptr) {
        commandLineStop(out, err, " Fatal Error--file name not given on command line.");
        return 0;
    }
    std::string path = argv[0];
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    s.file_in = path;
    // The deck that is not there keeps the stop text its callers know; a deck
    // that is there but cannot be read says why.
    std::error_code ec;
    std::ifstream in;
    errno = 0;
    // A folder is no deck: a failure of the call, said on the error stream.
    if (const auto refusal = engine::FolderRefusal("QueldaSim", path, "a deck")) {
        err << *refusal << "\n";
        return 1;
    }
    const auto kind = path.empty() ? std::filesystem::file_type::not_found : std::filesystem::status(path, ec).type();
    const bool special = kind != std::filesystem::file_type::regular &&
                         kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::none;
    if (kind == std::filesystem::file_type::regular || kind == std::filesystem::file_type::none)
        in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        const int code = special ? EINVAL : (errno ? errno : ENOENT);
        out << " " << path << ": " << std::strerror(code) << "\n";
        if (code == ENOENT || code == ENOTDIR)
            commandLineStop(out, err, " Fatal Error--file name given does not exist.");
        else
            commandLineStop(out, err, " Fatal Error--the deck cannot be read.");
        return 0;
    }
    s.fnlen = lastDotOfFileName(path);
    if (s.fnlen == 0) {
        commandLineStop(out, err, " Fatal Error--must have complete file name, including extention.");
        return 0;
    }
    s.file_out = sidePath(s, "OUT");
    for (const std::string_view output : engine::kDamEngineOutputs) {
        const std::string side = sidePath(s, std::string(output).c_str());
        if (samePath(path, side)) {
            out << " Fatal Error--input file name must differ from the output file " << side << ".\n";
            commandLineStop(out, err, " Input file not overwritten.");
            return 0;
        }
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Deck deck = Deck::fromText(text.str());
    // Refused before anything is written or removed: the report would
    // replace the one of the run the job belongs to.
    if (const auto job = spillwayJobReason(path, deck)) {
        err << "QueldaSim: " << path << " is a spillway job, not a deck (" << *job
            << "); the dam engine runs decks. Nothing was written: " << s.file_out
            << ", the report it would have replaced, is left as it was.\n";
        return 1;
    }

    // The side files of an earlier run of this deck go: a run that writes no
    // headcut, breach or section file (its breach switched off, or a stop on
    // an input error) must not leave an earlier run's beside its report. The
    // graphs find them in any letter case ("DAM.bre", "dam.hct"), so each
    // of those goes too, unless a deck of that other name owns it. What the
    // run replaces or removes is checked, and removed, before the report is
    // opened: a run that cannot clear an earlier output leaves the earlier
    // report as it was, never an emptied one.
    const std::string base = s.file_in.substr(0, static_cast<std::size_t>(s.fnlen) - 1);
    std::vector<std::string> earlier;
    std::vector<std::string> replaced{s.file_out};
    for (const std::string_view output : engine::kDamEngineOutputs) {
        if (output == "OUT") continue;
        replaced.push_back(sidePath(s, std::string(output).c_str()));
        for (const std::string& side : engine::OutputsAnyCase(base, output)) earlier.push_back(side);
    }
    replaced.insert(replaced.end(), earlier.begin(), earlier.end());
    if (const auto blocked = engine::FirstNotReplaceable(replaced)) {
        if (blocked->path == s.file_out) {
            // Not an input error: the run cannot leave its results.
            out << " " << s.file_out << ": " << blocked->why << "\n";
            commandLineStop(out, err, " Fatal Error--the report cannot be written.");
            return 1;
        }
        throw std::runtime_error("QueldaSim: cannot write " + blocked->path + ": " + blocked->why +
                                 "; nothing was written or removed");
    }
    for (const std::string& side : earlier) {
        const std::string why = engine::RemoveEarlierOutput(side);
        if (!why.empty())
            throw std::runtime_error("QueldaSim: the earlier " + side + " cannot be removed: " + why +
                                     "; the report " + s.file_out + " was left as it was");
    }

    s.rpt = std::fopen(s.file_out.c_str(), "wb");
    if (!s.rpt) {
        // Not an input error: the run cannot leave its results.
        out << " " << s.file_out << ": " << std::strerror(errno) << "\n";
        commandLineStop(out, err, " Fatal Error--the report cannot be written.");
        return 1;
    }

    int code = Set_Max(s, deck);
    if (code == 0) code = Load_Data(s, deck, linecount);
    if (code != 0) {
        if (code == 19) {
            putLine(s, "A riprap D50 of greater than two feet is outside of the primary data ");
            putLine(s, "base for the relations used to compute allowable discharge.");
            putBlank(s);
        } else if (code == -1) {
            putLine(s, "Drawdown Option: Values are not in permitted range.");
        } else {
            reasonStop(s, code);
        }
        return 0;
    }

    s.otdur = 0;
    s.maxpoolelev = -static_cast<double>(sp(1.0e20f));
    s.otcfs = 0;
    s.unitbrlp = 0;
    s.extraphigh = false;
    s.extraplow = false;

    runPhases(s);

    putBlank(s);
    putBlank(s);
    putLine(s, "End of Run");
    out << "\n\nEnd of Run\n Execution terminated.\n\n";
    return 0;
}

}  // namespace quelda::dam
