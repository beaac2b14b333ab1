// Run driver of the dam simulation engine.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "engines/dam/state.h"

namespace quelda::dam {

// One whole run as the program does it: `args` are the command-line arguments
// after the program name; console lines go to `out`, the stop line to `err`.
// Returns the process exit status.
int runProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The same run on a state the caller keeps (tests inspect it afterwards);
// files stay open in `s` until the caller closes them. Stops of the run
// throw (RunStop and system failures), which runProgram turns into the
// program's ending.
int runDeck(DamState& s, int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Path of a side file: the deck path up to and including its last "." and `ext`.
std::string sideFilePath(const DamState& s, const char* ext);

// A side file of the run written whole (ReplaceFileWhole) when closed, its
// lines ended CR LF: until then nothing of it is on the disk, so a run that
// stops leaves none cut short. A close that fails throws with the path and
// the reason, and leaves no file.
class SideFile {
public:
    SideFile(const DamState& s, const char* ext);
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    void put(const std::string& line);
    // Writes the file; a file never closed (a throw) is not written.
    void close();

private:
    [[noreturn]] void fail(const std::string& why);
    std::string path_;
    std::string text_;
};

}  // namespace quelda::dam
