#include "runs/job_split.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "engines/common/record_word.h"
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
  for (int n = 1; n <= 3; ++n) {
    std::error_code ec;
    fs::remove(SpillwayJobPath(deck, n), ec);
  }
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
  std::ofstream job;
  fs::path jobPath;
  auto fail = [&] {
    split.complete = false;
    split.why = "cannot write " + jobPath.string() + ": " + std::strerror(errno ? errno : EIO);
    return split;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The dam part's records as the dam engine finds them; a job ends at
    // its ENDRUN as the deck reader ends it.
    const std::string word = counter == 0 ? engine::DamRecordWord(line) : std::string();
    const bool endRun = counter == 0 ? word == "ENDRUN" : engine::EndsSpillwayJob(line);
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
    } else if (job.is_open()) {
      job << line << "\r\n";
      if (!job) return fail();
    } else if (counter > 3 && !TrimBlanks(line).empty()) {
      // Nothing but blank lines may follow the third spillway job.
      split.complete = false;
      split.why = "line " + std::to_string(i + 1) + " follows the third spillway job";
      return split;
    }
    if (!endRun) continue;
    ++counter;
    if (job.is_open()) {
      job.close();
      if (!job) return fail();
    }
    if (i + 1 < lines.size() && counter <= 3) {
      const std::string& header = lines[++i];
      const char n = header.size() > 20 ? header[20] : ' ';
      const int spillway = n >= '1' && n <= '3' ? n - '0' : counter;
      jobPath = SpillwayJobPath(deck, spillway);
      errno = 0;
      job.open(jobPath, std::ios::binary | std::ios::trunc);
      job << header << "\r\n";
      if (!job) return fail();
      split.jobWritten[static_cast<std::size_t>(spillway - 1)] = true;
    }
  }
  if (job.is_open()) {
    job.close();
    if (!job) return fail();
  }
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
  std::string out;
  bool inJobs = jobFile;
  for (const std::string& line : SplitLines(text.str())) {
    const std::string word = KeywordOf(line);
    if (inJobs && word == "QUELDA" && line.size() >= 20)
      out += line.substr(0, 20) + report + "\r\n";
    else
      out += line + "\r\n";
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
