#include "runs/job_split.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/linked_job.h"
#include "common/text.h"
#include "engines/common/line_ends.h"
#include "engines/common/record_word.h"
#include "engines/common/whole_file.h"
#include "project/fields.h"
#include "engines/common/whole_file.h"
#include "project/deck.h"

namespace quelda {

namespace fs = std::filesystem;

fs::path SpillwayJobPath(const fs::path& deck, int n) {
  const std::string s = deck.string();
  return fs::path(s.substr(0, s.size() >= 3 ? s.size() - 3 : 0) + "AS" + std::to_string(n));
}

SpillwaySplit SplitSpillwayJobs(const fs::path& deck) {
  SpillwaySplit split;
  if (deck.empty()) return split;
  errno = 0;
  std::ifstream in(OpenablePath(deck.string()), std::ios::binary);
  if (!in) {
    split.complete = false;
    split.why = "cannot read " + deck.string() + ": " + std::strerror(errno ? errno : EIO);
    return split;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> lines = SplitLines(text.str());

  int counter = 0;  // ENDRUN records seen
  // The jobs' texts, written only once the whole deck is split.
  std::array<std::string, 3> jobs;
  int current = 0;  // the spillway of the job being read, 0 between jobs
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The dam part's records as the dam engine finds them; a job ends at
    // its ENDRUN as the deck reader ends it.
    const std::string word = counter == 0 ? engine::DamRecordWord(line) : std::string();
    if (counter == 0) {
      const char n = line.size() > 10 ? line[10] : ' ';
      if (n >= '1' && n <= '3') {
        const std::size_t k = static_cast<std::size_t>(n - '1');
        if (word == "ASSURFACE" && line.size() >= 40) {
          split.labels[k] = line.substr(11, 9);
          if (line[39] == '2') {
            split.inDamRun[k] = true;
            split.ratingGiven[k] = false;
          }
        } else if (word == "ASRATING" && line.size() >= 21) {
          split.labels[k] = line.substr(11, 9);
          if (line[20] == '2') {
            split.inDamRun[k] = true;
            split.ratingGiven[k] = true;
          }
        }
      }
      if (word == "ENDRUN") ++counter;
      continue;
    }
    if (current == 0) {
      // Between jobs, and after the last one, what holds no record (an
      // empty line, blanks, the end-of-file mark an editor leaves) is no
      // job: the next job begins at its header, the first record.
      if (engine::HoldsNoRecord(line)) continue;
      // Nothing but such lines may follow the third spillway job: the
      // jobs before them are written, and the split fails.
      if (counter > 3) {
        split.complete = false;
        split.why = "line " + std::to_string(i + 1) + " follows the third spillway job";
        break;
      }
      const char n = line.size() > 20 ? line[20] : ' ';
      current = n >= '1' && n <= '3' ? n - '0' : counter;
      const auto k = static_cast<std::size_t>(current - 1);
      // A second job for the same spillway replaces the first, as the
      // file written again did.
      jobs[k].clear();
      split.jobWritten[k] = true;
    }
    jobs[static_cast<std::size_t>(current - 1)] += line + "\r\n";
    if (!engine::EndsSpillwayJob(line)) continue;
    ++counter;
    current = 0;
  }
  // The jobs found are replaced together, and only then the files of the
  // spillways without a job go: a job file that cannot be written leaves the
  // job files as they were.
  std::vector<engine::WholeFile> files;
  for (int n = 1; n <= 3; ++n)
    if (split.jobWritten[static_cast<std::size_t>(n - 1)])
      files.push_back({SpillwayJobPath(deck, n).string(), jobs[static_cast<std::size_t>(n - 1)]});
  if (const auto failed = engine::ReplaceFilesWhole(files)) {
    split.complete = false;
    split.why = "cannot write " + failed->path + ": " + failed->why;
    split.jobWritten = {false, false, false};
    return split;
  }
  for (int n = 1; n <= 3; ++n) {
    if (split.jobWritten[static_cast<std::size_t>(n - 1)]) continue;
    const fs::path earlier = SpillwayJobPath(deck, n);
    std::error_code ec;
    if (fs::remove(earlier, ec) || !ec) continue;
    split.complete = false;
    split.why = "cannot remove the earlier " + earlier.string() + ": " + ec.message();
    return split;
  }
  return split;
}

namespace {

// The relinked text of one file: its QUELDA records from the first one after
// an ENDRUN (or from its start, for a job file) name `report`; a missing
// file gives none. On a failure to read, `why` receives the file and the
// reason.
std::optional<std::string> Relinked(const fs::path& asked, const std::string& report, bool jobFile, std::string* why) {
  const fs::path file(OpenablePath(asked.string()));
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const int code = errno ? errno : EIO;
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) return std::nullopt;
    *why = "cannot read " + file.string() + ": " + std::strerror(code);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Only the link records change: every other byte, line ends included,
  // stays as the user's file has it.
  const std::string all = text.str();
  std::string out;
  out.reserve(all.size());
  bool inJobs = jobFile;
  for (const engine::LineSpan& span : engine::SplitLineSpans(all)) {
    const std::string line = all.substr(span.begin, span.length);
    const std::string_view end = std::string_view(all).substr(span.begin + span.length, span.endLength);
    if (inJobs && IsLinkRecord(line))
      out += RelinkedRecord(line, report);
    else
      out += line;
    out += end;
    if (!inJobs && engine::DamRecordWord(line) == "ENDRUN") inJobs = true;
  }
  return out;
}

}  // namespace

bool SetJobLinks(const fs::path& deck, const std::string& report, std::string* why) {
  const auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // A record is one line: a report it cannot name on one is refused.
  if (std::string refusal = LinkRecordRefusal(report); !refusal.empty()) return fail(refusal);
  // A job copied from elsewhere keeps its own spelling and is relinked there.
  std::vector<std::string> paths{OpenablePath(deck.string())};
  for (int n = 1; n <= 3; ++n) paths.push_back(OpenablePath(SpillwayJobPath(deck, n).string()));
  std::vector<std::string> texts;
  std::vector<engine::WholeFile> files;
  texts.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::string failed;
    auto text = Relinked(paths[i], report, i > 0, &failed);
    if (!failed.empty()) return fail(failed);
    if (!text) continue;
    texts.push_back(std::move(*text));
    files.push_back({paths[i], texts.back()});
  }
  // Every file is checked, and written whole to its temporary, before any
  // is replaced: a file that may not be written or a full disk leaves them
  // all as they were.
  if (const auto failed = engine::ReplaceFilesWhole(files))
    return fail("cannot write " + failed->path + ": " + failed->why);
  return true;
}

}  // namespace quelda
