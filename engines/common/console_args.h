// What every console program of the system takes the same way on its
// command line: a usage request, an option told from a file name, and a
// folder where a file is wanted.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quelda::engine {

// True when the arguments ask for the usage line: "--help" or "-h" among
// them. The program then prints its usage line on the standard output and
// ends with status 0, reading and writing nothing.
bool AsksForUsage(const std::vector<std::string>& args);

// True when the argument is an option rather than a file name: a "-" and at
// least one more character. A file whose name begins with "-" is given as
// "./-name".
bool IsOption(const std::string& arg);

// The line refusing a folder given where the program reads a file,
// "<program>: <path> is a folder, not <what>"; none when `path` names no
// folder. The program writes it on the standard error, writes nothing else
// and ends with status 1.
std::optional<std::string> FolderRefusal(const std::string& program, const std::string& path,
                                         const std::string& what);

// Why the file `path` cannot be opened for reading, in the system's words
// ("No such file or directory", "Too many levels of symbolic links",
// "Permission denied"); empty when it can. A program that cannot read its
// input names it with this reason.
std::string ReadFailure(const std::string& path);

// The status a console program ends with once what it wrote on the
// standard output is flushed and the stream closed: `status` when that went,
// else 1, with "<program>: cannot write the standard output: <reason>" on
// the standard error ("No space left on device" for >/dev/full). Every
// console program returns through it, so that output lost on the way is
// never a success.
int EndWithStandardOutput(const std::string& program, int status);

}  // namespace quelda::engine
