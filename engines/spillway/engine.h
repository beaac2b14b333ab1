// Routines of the spillway erosion engine's run: driver, file opening, job
// reader and record handlers, checks, set-up, summary and graph files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "memory_limit.h"
#include "state.h"

namespace spill {

// Entry point of MarloSim: the job file path; "--memory-mb N" sets the
// memory limit (the environment variable is then not read). Exit status 0
// on every end the engine controls, every diagnosed input error included; 1
// when the job is refused (SpillRefusal), a number field of the job cannot
// be read (its error line ends the report, the reason is on the standard
// error), an output cannot be written or memory runs out; 2 on a usage error
// (nothing read or written). SIGINT, SIGTERM and SIGHUP remove the graph
// files the run wrote in the current directory before the program ends.
int Vosk(int argc, char** argv);

// The command line of MarloSim. One argument is the job path, whatever it
// reads; with more, the job path and the option "--memory-mb N" in any
// order. Returns what is wrong (a usage error), none when the arguments
// stand: an unknown option, a second job, the option without its value, given
// twice or with a value that is not a whole number from 1 to
// kMaxMemoryLimitMB.
struct Arguments {
    std::string job;
    std::string memoryLimit;  // the value of --memory-mb; empty when not given
};
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, Arguments& parsed);

// One run on a job file with a fresh state (Vosk without the console): the
// result is the exit status. `memoryOption`: the value of --memory-mb, or
// null to read the environment variable.
int RunJob(SpillState& st, const std::string& jobPath, const char* memoryOption = nullptr);

// Run date and time texts (MM/DD/YYYY, HH:MM:SS) of a point in time.
void StampRun(SpillState& st, long long unixSeconds);

// Pre-scan extents of the lines of a job file (no files touched).
Extents PreScan(const std::vector<std::string>& lines);

// The output file of the run (report, hydrograph and result files, graph
// files beside the job and in the current directory, side files) that names
// the job file itself; none when the job can be run without writing over it.
std::optional<std::string> OutputNamingJob(const std::string& jobPath);

// Opens the job and output files, pre-scans and allocates. False when the
// job file cannot be read (nothing has been created then). Throws
// SpillRefusal, before anything is written or removed, for a job as the deck
// saves it (a QUELDA link record) and for a job beside a deck of its name
// (<base>.QLC: the report and result file would be those of the deck's run).
// Removes the outputs of an earlier run that this run replaces or does not
// write: the graph files beside the job and in the current directory, and
// without GRAPHICS the hydrograph and result files. Throws
// SpillMemoryError, with the report opened and empty, when the job's records
// and tables would take more than MemoryLimitBytes of the limit
// (memory_limit.h: `memoryOption`, or the environment variable when null).
bool FileOpen(SpillState& st, const std::string& jobPath, const char* memoryOption = nullptr);

double MemoryLimitBytes(long long megabytes);

// Reads a job file's lines (ends at CR LF, LF or CR, as every reading of a
// job finds them: engines/common/line_ends.h), each kept to 82 characters,
// more than a record uses, while
// the lines' records stay within `limit` bytes: a job of a few thousand lines
// takes well under a megabyte, but a file of gigabytes (or one that never
// ends) would outgrow any memory. The lines are counted before any is kept,
// so that a job too large is refused before its lines take memory.
// Unreadable: the file cannot be read (or is a folder); TooLarge: the file
// or its lines would pass the limit (`lines` then holds none, or what was
// read of a file that grew since it was counted).
enum class JobRead { Ok, Unreadable, TooLarge };
JobRead ReadJobLines(const std::string& path, std::vector<std::string>& lines, double limit);

// The most bytes a run takes for its tables sized from these extents: the
// tables of AllocateTables, what each pass adds (its working tables, the
// eroded surface, the room of its layers, LayerRoomBytes); a double, so that
// no job can overflow it. And the most the job's lines take: each kept as an
// 80-column record and again as its scratch copy, and, for a line of a
// hydrograph table, its values in the hydrograph tables.
double TableBytes(const Extents& e);
double RecordBytes(std::size_t lines);
// Both together: what a job of `lines` lines sized to `e` takes at most (an
// upper bound, short of a small fixed allowance for the run's buffers).
double JobBytes(const Extents& e, std::size_t lines);

// Allocates and clears the sized tables from st.ext.
void AllocateTables(SpillState& st);

// Job reader. index is the caller's control-word index (0 on the first call).
void Load1(SpillState& st, int& index);

// Record handlers; text is columns 11-80 of the header record. Each
// returns true when it has found an error that stops the run (its message
// written, nerr counted, istop set).
bool LPelt2(SpillState& st, const std::string& text);
bool LHyd(SpillState& st, const std::string& text);
void LPool(SpillState& st, const std::string& text);
void LBtmWidth(SpillState& st, const std::string& text);
void LOrlec(SpillState& st, const std::string& text);
void LGoHyd(SpillState& st, const std::string& text);
void LGoRun(SpillState& st, const std::string& text);
bool LAsData(SpillState& st, const std::string& text);
bool LAsSprfl(SpillState& st, const std::string& text);
bool LAsSurface(SpillState& st, const std::string& text);
bool LAsCoord(SpillState& st, const std::string& text, bool& firstCoordDone);
bool LAsMaterial(SpillState& st, const std::string& text);
void MaterialTable(SpillState& st);

// Counts an error of the run: nerr + 1, istop = 1.
void RunError(SpillState& st);
// Counts a table's data records (RecCount on the run's stop flag). True
// when the run must stop: the table has no ENDTABLE (an error of its own) or
// an earlier error has set the stop flag.
bool CountTable(SpillState& st, int& count);
// Next scratch record of a table being read by a handler.
const ScratchRecord& NextRecord(SpillState& st);

// Cross-checks at GO,HYD and the reach checks of an ASDATA record.
void LoadCk(SpillState& st);
void SurfCk(SpillState& st, int selector);

// Output driver (defined with the passes): selector 1 writes the job's
// hydrograph to the hydrograph file, 2 runs one integrity pass per bottom
// width and writes its report sections.
void Out(SpillState& st, int selector);

// Geometry and geology set-up, surface summary, graph-data files.
void UntyCk(SpillState& st);
void SurfSum(SpillState& st);

}  // namespace spill
