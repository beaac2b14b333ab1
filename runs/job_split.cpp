#include "runs/job_split.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "engines/common/line_ends.h"
#include "engines/common/record_word.h"
#include "engines/common/whole_file.h"
#include "project/fields.h"
#include "project/save_file.h"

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

  // The jobs are gathered whole, then written: a job file is this run's
  // whole job or not there, never one cut short.
  std::array<std::optional<std::string>, 3> jobs;
  int counter = 0;  // ENDRUN records seen
  std::string* job = nullptr;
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
    if (!job) {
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
      const int spillway = n >= '1' && n <= '3' ? n - '0' : counter;
      const auto k = static_cast<std::size_t>(spillway - 1);
      jobs[k] = std::string();
      job = &*jobs[k];
      split.jobWritten[k] = true;
    }
    *job += line + "\r\n";
    if (!engine::EndsSpillwayJob(line)) continue;
    ++counter;
    job = nullptr;
  }

  // Every job file is checked before any is changed; earlier ones this
  // deck no longer has go.
  std::vector<std::string> files;
  for (int n = 1; n <= 3; ++n) files.push_back(SpillwayJobPath(deck, n).string());
  if (const auto blocked = engine::FirstNotReplaceable(files)) {
    split.complete = false;
    split.why = "cannot write " + blocked->path + ": " + blocked->why;
    return split;
  }
  const std::string stray = split.why;
  for (std::size_t k = 0; k < 3; ++k) {
    std::string reason;
    if (jobs[k]) {
      if (SaveWholeFile(files[k], QByteArray::fromStdString(*jobs[k]), &reason)) continue;
      split.why = "cannot write " + files[k] + ": " + reason;
    } else {
      std::error_code ec;
      if (fs::remove(files[k], ec) || !ec) continue;
      split.why = "cannot remove the earlier " + files[k] + ": " + ec.message();
    }
    split.complete = false;
    return split;
  }
  split.why = stray;
  return split;
}

namespace {

// Rewrites the QUELDA records of one file from the first one after an
// ENDRUN (or from its start, for a job file); a missing file is left alone.
// On failure `why` receives the file and the reason.
bool RelinkFile(const fs::path& asked, const std::string& report, bool jobFile, std::string* why) {
  // A job copied from elsewhere keeps its own spelling and is relinked there.
  const fs::path file(OpenablePath(asked.string()));
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const int code = errno ? errno : EIO;
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) return true;
    if (why) *why = "cannot read " + file.string() + ": " + std::strerror(code);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  // Only the link records change: every other byte, line ends included,
  // stays as the user's file has it.
  const std::string all = text.str();
  std::string out;
  out.reserve(all.size());
  bool inJobs = jobFile;
  for (const engine::LineSpan& span : engine::SplitLineSpans(all)) {
    const std::string line = all.substr(span.begin, span.length);
    const std::string_view end = std::string_view(all).substr(span.begin + span.length, span.endLength);
    if (inJobs && KeywordOf(line) == "QUELDA" && line.size() >= 20)
      out += line.substr(0, 20) + report;
    else
      out += line;
    out += end;
    if (!inJobs && engine::DamRecordWord(line) == "ENDRUN") inJobs = true;
  }
  std::string reason;
  if (SaveWholeFile(file.string(), QByteArray::fromStdString(out), &reason)) return true;
  if (why) *why = "cannot write " + file.string() + ": " + reason;
  return false;
}

}  // namespace

bool SetJobLinks(const fs::path& deck, const std::string& report, std::string* why) {
  std::string first;
  bool ok = RelinkFile(deck, report, false, &first);
  for (int n = 1; n <= 3; ++n) {
    std::string failed;
    ok = RelinkFile(SpillwayJobPath(deck, n), report, true, &failed) && ok;
    if (first.empty()) first = failed;
  }
  if (!ok && why) *why = first;
  return ok;
}

}  // namespace quelda
