/*
 * Copies a job file into a project folder, giving it uniform line ends and fresh report links on
 * the way. ImportJobFile rules out a copy onto itself, reads the source, has ImportJobText check
 * and build the new text, and asks before replacing. Only then does it write, and last it removes
 * the old files that FilesReplacedBy finds.
 */
#include "project/job_import.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "engines/common/line_ends.h"
#include "engines/common/whole_file.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

// Columns 1-10 of a record, trimmed.
std::string Keyword(std::string_view record) { return TrimBlanks(record.substr(0, 10)); }

// Splits where the engines end a line; a line end at the very end opens no
// record.
std::vector<std::string_view> Records(std::string_view text) {
  // The views point into text and hold only as long as it does.
  std::vector<std::string_view> out;
  for (const engine::LineSpan& span : engine::SplitLineSpans(text)) out.push_back(text.substr(span.begin, span.length));
  return out;
}

bool ReadWhole(const fs::path& path, std::string& out) {
  std::error_code ec;
  // Folders and other special files are refused before opening. The caller's string is assigned
  // only at the end, so a failed read leaves it unchanged.
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return false;
  out = buf.str();
  return true;
}

}  // namespace

bool IsJobHeader(std::string_view record) {
  // The trimmed columns must equal a keyword in full: "VOSK2" is no header here, though
  // ClassifyWalkRecord, which tests prefixes, takes it for one.
  const std::string k = Keyword(record);
  return k == "MARLO" || k == "PELT2" || k == "VOSK" || k == "QUELDA";
}

std::string LinkedRecord(std::string_view record, std::string_view reportPath) {
  if (Keyword(record) != "QUELDA" || record.size() <= 20) return std::string(record);
  return std::string(record.substr(0, 20)) + std::string(reportPath);
}

ImportedJobText ImportJobText(std::string_view source, std::string_view reportPath) {
  ImportedJobText out;
  const auto records = Records(source);
  if (records.empty()) {
    out.check = JobTextCheck::Empty;
    return out;
  }
  if (!IsJobHeader(records.front())) {
    out.check = JobTextCheck::InvalidHeader;
    return out;
  }
  // The first record stays outside the loop because a QUELDA record there is the job's header, not
  // a link to be pointed elsewhere.
  out.text.append(records.front()).append("\r\n");
  for (size_t i = 1; i < records.size(); ++i)
    out.text.append(LinkedRecord(records[i], reportPath)).append("\r\n");
  return out;
}

std::vector<fs::path> FilesReplacedBy(const fs::path& folder, const std::string& name) {
  // Only the last extension goes: "A.x.QLC" has the base "A.x", so "A.OUT" is not derived from it.
  // A name without a dot is its own base.
  const size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    // The file itself and every base + "." + anything ("A.OUT", "A.x.y").
    const bool derived = entry == name || (entry.size() > base.size() && entry.compare(0, base.size(), base) == 0 &&
                                           entry[base.size()] == '.');
    if (derived) out.push_back(it->path());
  }
  // Directory iteration has no set order, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

ImportOutcome ImportJobFile(const fs::path& source, const fs::path& projectFolder,
                            const std::function<bool(const std::string& name)>& confirmReplace) {
  const std::string name = source.filename().string();
  const fs::path destination = projectFolder / name;
  std::error_code ec;
  const bool exists = fs::exists(destination, ec);
  if (exists) {
    // Resolving links and dot segments catches the same file reached by another path, which
    // comparing the paths as given would miss.
    std::error_code e1, e2;
    const fs::path a = fs::weakly_canonical(source, e1);
    const fs::path b = fs::weakly_canonical(destination, e2);
    if (!e1 && !e2 && a == b) return ImportOutcome::SameFile;
  }
  std::string text;
  if (!ReadWhole(source, text)) return ImportOutcome::Unreadable;
  const ImportedJobText job = ImportJobText(text, StripExtension(destination.string()) + ".OUT");
  if (job.check == JobTextCheck::Empty) return ImportOutcome::Unreadable;
  if (job.check == JobTextCheck::InvalidHeader) return ImportOutcome::InvalidHeader;
  // The question comes after the checks, so the user is not asked about a file that would be
  // refused. An empty callback counts as a no, as calling it would throw.
  if (exists && !(confirmReplace && confirmReplace(name))) return ImportOutcome::Declined;

  // Written aside and renamed over the destination; the old derived files
  // go only once the new file is in place.
  if (exists && !fs::is_regular_file(destination, ec)) return ImportOutcome::WriteFailed;
  if (!engine::ReplaceFileWhole(destination.string(), job.text).empty()) return ImportOutcome::WriteFailed;
  if (exists) {
    for (const fs::path& old : FilesReplacedBy(projectFolder, name)) {
      // FilesReplacedBy lists the name itself too, which by now is the fresh copy; without this
      // skip the import would delete its own result.
      if (old.filename() == name) continue;  // the new file
      std::error_code removeError;
      // A file that cannot be removed stays behind and does not change the outcome, since the copy
      // is already in place.
      fs::remove(old, removeError);
    }
  }
  return ImportOutcome::Copied;
}

}  // namespace quelda
