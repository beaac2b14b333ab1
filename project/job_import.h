// Import of job files into a project directory: a file from anywhere is
// copied under its own name into the project, when its first record carries
// a job header this system knows; every later link record (a QUELDA record,
// which names the dam run report of a spillway job) is pointed at the report
// the copied deck will produce in the project directory.
//
// Contract:
// - Header keywords, columns 1-10 trimmed of blanks, exact and
//   case-sensitive: "MARLO", "PELT2", "VOSK", "QUELDA".
// - Records are read ending at CR LF, LF or CR and written ending in CR LF.
// - One file is imported whole or not at all: the source is read and its
//   header checked before anything in the project changes; the copy is
//   written to a temporary file renamed over the destination at the end. On
//   a refused or failed file the project directory is as it was.
// - Replacing an existing file also deletes the files derived from it: every
//   regular file named base + "." + anything (the base being the imported
//   name less its last extension: "A.OUT", "A.AS1", "A.x.y" for "A.QLC"),
//   matched literally and case-sensitively. Folders (run folders) are never
//   touched, nor a file whose name merely begins with the base ("AB.QLC").
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

inline constexpr const char* kImportErrorText = "File Import Error";
inline constexpr const char* kInvalidImportFileText = "Invalid Import File";
inline constexpr const char* kSameImportFileText =
    "The selected file cannot be imported. The source file is the same as the destination file.";

// True when columns 1-10 of the record, trimmed, are a known job header.
bool IsJobHeader(std::string_view record);

// A later record of a copied job: a QUELDA record longer than 20 characters
// becomes its columns 1-20 followed by `reportPath`; any other is unchanged.
std::string LinkedRecord(std::string_view record, std::string_view reportPath);

enum class JobTextCheck { Ok, Empty, InvalidHeader };

// The text of a copied job: every record ending in CR LF, the first one
// unchanged, later link records pointed at `reportPath`. `check` says why
// there is none: an empty source (no first record), or a first record
// without a job header.
struct ImportedJobText {
  JobTextCheck check = JobTextCheck::Ok;
  std::string text;
};
ImportedJobText ImportJobText(std::string_view source, std::string_view reportPath);

// The files that replacing `name` in `folder` deletes: `name` itself and the
// derived files described above, each a regular file that exists, sorted.
std::vector<std::filesystem::path> FilesReplacedBy(const std::filesystem::path& folder,
                                                   const std::string& name);

enum class ImportOutcome {
  Copied,
  SameFile,       // the source is the destination: nothing done
  Declined,       // the destination exists and the user kept it
  Unreadable,     // the source cannot be read, or is empty
  InvalidHeader,  // the first record carries no job header
  WriteFailed,    // the project directory could not be written
};

// Imports one file into `projectFolder`. `confirmReplace` is asked (with the
// file's name) only when the destination exists and the file is acceptable;
// false keeps the old file.
ImportOutcome ImportJobFile(const std::filesystem::path& source,
                            const std::filesystem::path& projectFolder,
                            const std::function<bool(const std::string& name)>& confirmReplace);

}  // namespace quelda
