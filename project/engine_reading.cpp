#include "project/engine_reading.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "common/linked_job.h"
#include "common/text.h"
#include "engines/common/record_word.h"
#include "engines/common/sampling_block.h"
#include "engines/dam/deck_input.h"
#include "engines/spillway/job_input.h"
#include "project/deck.h"
#include "project/fields.h"
#include "project/jobtext.h"
#include "project/project.h"
#include "project/run_reading.h"
#include "sampling/sampler_run.h"

namespace quelda {

namespace {

std::function<void(Project&)>& Seam() {
  static std::function<void(Project&)> seam;
  return seam;
}

// A table that differs in many entries (a shifted hydrograph) is told in a
// few lines; so is a reading that differs in many values.
constexpr std::size_t kEntriesNamed = 3;
constexpr std::size_t kLinesPerReading = 12;

// One line a difference, in the order of the engine's state.
std::vector<std::string> Lines(const std::vector<engine::InputDifference>& differences, const std::string& engine,
                               const std::string& subject, const std::string& savedPart) {
  std::vector<std::string> notes;
  for (const auto& d : differences) {
    const std::string record = d.record.empty() ? (subject.empty() ? "the deck" : "the job") : d.record;
    // A value of the whole job is named by the job alone.
    const std::string named = subject.empty() ? record : record == "the job" ? subject : record + " of " + subject;
    notes.push_back(named + ": the " + engine + " reads " + d.name +
                    " as " + d.before + " today; the " + savedPart + " would give it " + d.after + ".");
  }
  return notes;
}

// At most kLinesPerReading lines of one reading, the last saying how many
// more values differ.
void Capped(std::vector<std::string>& notes, const std::string& engine, const std::string& subject,
            const std::string& savedPart) {
  if (notes.size() <= kLinesPerReading) return;
  const std::size_t more = notes.size() - (kLinesPerReading - 1);
  notes.resize(kLinesPerReading - 1);
  notes.push_back((subject.empty() ? std::string("The deck") : subject) + ": " + std::to_string(more) +
                  " more values the " + engine + " reads differ in the " + savedPart + ".");
}

std::vector<engine::InputField> DamWalk(dam::DamState& s, const std::string& text, int& code) {
  code = dam::ReadDeckInput(s, text);
  return dam::WalkDamInput(s, code);
}

// The stand-in for the routed outflow of spillway n: the same block for the
// deck and its saved copy, another for another spillway.
std::vector<std::string> RoutedStandIn(int n) {
  std::string flows(20, ' ');
  for (int k = 1; k <= 5; ++k) flows += PadField(std::to_string(10 * n * (k <= 3 ? k : 6 - k)));
  return {"HYD                           Aux Hyd", std::string(20, ' ') + PadField("0.5") + PadField("0"), flows,
          "ENDTABLE"};
}

// The spillway whose routed outflow a run gives the job for its inflow; 0
// when the run keeps the job's own hydrograph.
int RoutedSpillway(const std::string& jobText) {
  const LinkedHydrograph found = FindLinkedHydrograph(SplitLines(jobText));
  return found.hyd ? found.link.spillway : 0;
}

std::string InflowSource(int spillway) {
  return spillway > 0 ? "the dam run's routed outflow through auxiliary spillway " + std::to_string(spillway)
                      : std::string("its own hydrograph");
}

// Text a save drops past the last column it writes of a line: each line of
// `text` is paired with the line of `saved` at the same place (the n-th
// record of its word, or the r-th row after it), and text that stands past
// the 10-column field in which the saved line ends is named. The engines'
// states are compared too: a record whose text they read is named by that
// comparison first, so such a note speaks only of text no program reads.
std::vector<std::string> DroppedTextNotes(const std::string& text, const std::string& saved,
                                          std::string (*wordOf)(std::string_view)) {
  std::map<std::string, int> counts[2];
  const auto keyed = [&](const std::string& t, int side) {
    std::vector<std::pair<std::string, std::string>> lines;  // key, line
    std::map<std::string, int>& seen = counts[side];
    std::string record;
    int row = 0;
    for (const std::string& line : SplitLines(t)) {
      const std::string word = wordOf(line);
      if (!word.empty()) {
        record = word + "#" + std::to_string(++seen[word]);
        row = 0;
        lines.emplace_back(record, line);
      } else if (!record.empty()) {
        lines.emplace_back(record + " row " + std::to_string(++row), line);
      }
    }
    return lines;
  };
  const auto after = keyed(saved, 1);
  const auto before = keyed(text, 0);
  std::map<std::string, std::string> savedLine(after.begin(), after.end());
  std::vector<std::string> notes;
  for (const auto& [key, line] : before) {
    const auto found = savedLine.find(key);
    // A record given more often than the save writes it is paired by no
    // place (the engines read the last copy; their comparison names it).
    const std::string word = key.substr(0, key.find('#'));
    if (found == savedLine.end() || counts[0][word] != counts[1][word]) continue;
    const std::string kept = TrimBlanks(found->second).empty() ? std::string() : found->second;
    const std::size_t written = kept.find_last_not_of(' ') == std::string::npos ? 0 : kept.find_last_not_of(' ') + 1;
    const std::size_t last = std::max<std::size_t>(10, (written + 9) / 10 * 10);
    if (line.size() <= last || TrimBlanks(line.substr(last)).empty()) continue;
    // Text the save writes at the same columns is kept, not dropped.
    if (kept.size() > last && kept.substr(last) == line.substr(last)) continue;
    notes.push_back(word + ": the line \"" + TrimBlanks(line.substr(0, last)) + "\" holds \"" +
                    TrimBlanks(line.substr(last)) + "\" past column " + std::to_string(last) +
                    ", which no program reads; a save leaves it out.");
  }
  return notes;
}

std::string DamWord(std::string_view line) { return engine::DamRecordWord(line); }
std::string JobWord(std::string_view line) { return engine::JobRecordWord(line); }

}  // namespace

std::vector<std::string> JobAsRunReadsIt(const std::string& jobText) {
  const std::vector<std::string> job = SplitLines(jobText);
  // The link and the block a run replaces, found as the run finds them; a
  // link no run can follow gets no stand-in (the open names it by itself).
  const LinkedHydrograph found = FindLinkedHydrograph(job);
  const std::vector<std::string> routed =
      found.hyd ? RoutedStandIn(found.link.spillway) : std::vector<std::string>{};
  std::vector<std::string> lines;
  for (const std::string& line : JobWithRoutedInflow(job, found, routed)) {
    // A job with a sampling block runs as the sampler writes its jobs: the
    // records before the block, then ENDJOB and ENDRUN.
    if (engine::StartsSamplingBlock(line)) {
      lines.insert(lines.end(), {"ENDJOB", "ENDRUN"});
      break;
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> DamReadingNotes(const std::string& deckText, const std::string& savedText) {
  // The states are large (the run's series): on the heap.
  auto before = std::make_unique<dam::DamState>(), after = std::make_unique<dam::DamState>();
  int codeBefore = 0, codeAfter = 0;
  const auto a = DamWalk(*before, deckText, codeBefore);
  // The engine runs nothing of a deck it stops on as it stands: there is no
  // result a save could change (the reader's notes tell why it stops).
  if (codeBefore != 0) return {};
  const auto b = DamWalk(*after, savedText, codeAfter);
  return Lines(engine::CompareInputs(a, b, kEntriesNamed), "dam engine", "", "saved deck");
}

std::vector<std::string> JobReadingNotes(const std::string& jobText, const std::string& savedText,
                                         const std::string& subject) {
  auto before = std::make_unique<spill::SpillState>(), after = std::make_unique<spill::SpillState>();
  const spill::JobReading ra = spill::ReadJobInput(*before, JobAsRunReadsIt(jobText));
  const spill::JobReading rb = spill::ReadJobInput(*after, JobAsRunReadsIt(savedText));
  std::vector<std::string> notes;
  // A job the engine computes nothing of as it stands: named when the saved
  // job is computed; otherwise the values read up to where each reading
  // stops are compared (the report shows them, with why the run stops).
  if (ra != spill::JobReading::GoHyd && rb == spill::JobReading::GoHyd)
    return {subject + ": the spillway engine computes nothing of it today (its reading stops before GO,HYD); the "
                      "saved job would be computed."};
  // A saved job the engine stops reading is named by the record it stops
  // at: that record's own values may read alike (a row of blank values
  // reads as the zeros of a row not given), and the values that differ
  // are those of the records after it, which it never reads.
  if (ra == spill::JobReading::GoHyd && rb != ra) {
    const std::string at = spill::RecordReadLast(*after);
    notes.push_back((at.empty() ? std::string("the job") : at) + " of " + subject +
                    ": the spillway engine computes the job today; it would stop reading the saved job at this "
                    "record, and the job would not be computed.");
  }
  std::vector<std::string> values = Lines(
      engine::CompareInputs(spill::WalkJobInput(*before, ra), spill::WalkJobInput(*after, rb), kEntriesNamed),
      "spillway engine", subject, "saved job");
  // Where a run takes the job's inflow from is told as such: the routed
  // outflow is the dam run's, unknown here, and the stand-in's values are
  // none a run computes with.
  const int from = RoutedSpillway(jobText), to = RoutedSpillway(savedText);
  if (from != to) {
    const std::string hyd = "HYD of " + subject + ":";
    std::erase_if(values, [&](const std::string& n) { return n.rfind(hyd, 0) == 0; });
    notes.push_back(hyd + " a run takes the job's inflow from " + InflowSource(from) + " today; for the saved job "
                    "it would take it from " + InflowSource(to) + ".");
  }
  for (auto& n : values) notes.push_back(std::move(n));
  return notes;
}

namespace {

// The lines of a sampler input by their keyword (the text before the first
// blank; the variable's tag for a distribution line), in order.
std::vector<std::pair<std::string, std::string>> ByKeyword(const std::string& input) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const std::string& line : SplitLines(input)) {
    if (line.empty()) continue;
    lines.emplace_back(line.substr(0, line.find(' ')), line);
  }
  return lines;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::vector<std::string> SamplingReadingNotes(const std::string& jobText, const std::string& savedText, int spillway,
                                              const std::string& subject) {
  const SamplerReading a = SamplerInputOf(jobText, spillway), b = SamplerInputOf(savedText, spillway);
  if (a == b) return {};
  const std::string of = "LHS block of " + subject + ": ";
  const auto how = [](const SamplerReading& r) {
    return !r.failure.empty() ? "the run stops before the sampler (" + Quoted(r.failure) + ")"
           : r.sampling       ? std::string("it is sampled")
                              : std::string("it runs once, unsampled");
  };
  if (!a.failure.empty() || !b.failure.empty() || a.sampling != b.sampling)
    return {of + how(a) + " today; for the saved job " + how(b) + "."};
  if (!a.sampling) return {};
  // Both sampled: the sampler's input line by line, a line by its keyword
  // (LHSOBS, LHSSEED, LHSOPTS, a variable's tag).
  const auto before = ByKeyword(a.input), after = ByKeyword(b.input);
  const auto find = [](const auto& lines, const std::string& key) -> const std::string* {
    for (const auto& [k, line] : lines)
      if (k == key) return &line;
    return nullptr;
  };
  std::vector<std::string> notes;
  for (const auto& [key, line] : before) {
    const std::string* other = find(after, key);
    if (!other)
      notes.push_back(of + "the sampler is given " + Quoted(line) + " today; the saved job would not give it.");
    else if (*other != line)
      notes.push_back(of + "the sampler is given " + Quoted(line) + " today; the saved job would give it " +
                      Quoted(*other) + ".");
  }
  for (const auto& [key, line] : after)
    if (!find(before, key))
      notes.push_back(of + "the saved job would give the sampler " + Quoted(line) + ", which it is not given today.");
  return notes;
}

void NoteEngineReadingDifferences(const Project& project, const std::string& deckPath,
                                  std::vector<std::string>* notes) {
  if (!notes) return;
  Project saved(project);
  DeckWriteOptions options;
  options.forComparison = true;
  // A deck whose save cannot be built says so when it is saved.
  if (!WriteInputRecords(saved, deckPath, deckPath, options)) return;
  if (Seam()) Seam()(saved);
  // A record a note already names is told once. The deck and the jobs
  // share record words (ASSURFACE, HYD): a deck's record is named by a note
  // on no job, such a job record by a note on the same spillway's job, any
  // other job record by a note on the same spillway. The job as a whole
  // (how its reading ends) is always told.
  auto named = [&](const std::string& note, const std::string& job, const std::string& spillway) {
    if (!job.empty() && note.rfind(job + ":", 0) == 0) return false;
    const std::string record = note.substr(0, note.find_first_of(": "));
    const bool shared = std::any_of(engine::kDamRecordWords.begin(), engine::kDamRecordWords.end(),
                                    [&](const engine::RecordWordKey& k) { return record == k.word; });
    for (const auto& n : *notes) {
      if (n.rfind(record, 0) != 0 || n.size() <= record.size() ||
          (n[record.size()] != ':' && n[record.size()] != ' '))
        continue;
      const std::string head = n.substr(0, n.find(':'));
      const bool ofJob = head.find("job") != std::string::npos;
      const bool ofSpillway = head.size() >= spillway.size() &&
                              head.compare(head.size() - spillway.size(), spillway.size(), spillway) == 0;
      if (spillway.empty() ? !ofJob : ofSpillway && (ofJob || !shared)) return true;
    }
    return false;
  };
  // `spillway`: 0 for the deck, else the number of the spillway whose job
  // was read.
  // `savedPart` empty: the notes are no values an engine reads (text a
  // save drops), each told.
  auto add = [&](std::vector<std::string> found, const std::string& engine, int spillway,
                 const std::string& savedPart) {
    const std::string of = spillway == 0 ? "" : "auxiliary spillway " + std::to_string(spillway);
    const std::string job = spillway == 0 ? "" : "the job of " + of;
    std::erase_if(found, [&](const std::string& n) { return named(n, job, of); });
    if (!savedPart.empty()) Capped(found, engine, spillway == 0 ? "" : "The job of " + of, savedPart);
    for (auto& n : found) notes->push_back(std::move(n));
  };
  // The run's own reading of the deck (its refinement) beside the engine's.
  std::vector<std::string> dam = DamReadingNotes(project.damJobText, saved.damJobText);
  // The run reads the whole deck: whether jobs follow the dam part too.
  const auto whole = [](const Project& p, bool written) {
    std::string text = p.damJobText;
    for (int i = 0; i <= 2; ++i)
      if (!written || SpillwayJobWritten(p, i)) text += p.spillwayJobTexts[i];
    return text;
  };
  for (auto& n : RunReadingNotes(whole(project, false), whole(saved, true))) dam.push_back(std::move(n));
  add(std::move(dam), "dam engine", 0, "saved deck");
  add(DroppedTextNotes(project.damJobText, saved.damJobText, DamWord), "dam engine", 0, "");
  for (int i = 0; i <= 2; ++i) {
    // A job the save leaves out, or adds, is noted where the jobs are read.
    if (TrimBlanks(project.spillwayJobTexts[i]).empty() || !SpillwayJobWritten(saved, i)) continue;
    // A link no run can follow: a run of the deck as it stands takes no
    // inflow from it (it stops on a job it would refresh), where a save links
    // the job to its own spillway.
    const JobLink link = ReadJobLink(SplitLines(project.spillwayJobTexts[i]));
    const bool unfollowable = link.present && link.spillway < 0;
    if (unfollowable)
      notes->push_back("QUELDA of the job of auxiliary spillway " + std::to_string(i + 1) + ": " +
                       UnfollowableLinkText(link) + ", so no run takes the job's inflow from it; a save links the job "
                       "to spillway " + std::to_string(i + 1) + ".");
    std::vector<std::string> job = JobReadingNotes(project.spillwayJobTexts[i], saved.spillwayJobTexts[i],
                                                   "the job of auxiliary spillway " + std::to_string(i + 1));
    // The hydrograph of a job whose link no run follows is read by no run:
    // the link's note stands for it.
    if (unfollowable)
      std::erase_if(job, [&](const std::string& n) {
        return n.rfind("HYD of the job of auxiliary spillway " + std::to_string(i + 1) + ":", 0) == 0;
      });
    add(std::move(job), "spillway engine", i + 1, "saved job");
    // The block a run replaces, and the program's own records, are read
    // by no engine: left out on both sides, as a run leaves them out.
    const auto runPart = [](const std::string& text) {
      const std::vector<std::string> lines = SplitLines(text);
      std::string part;
      for (const auto& l : JobWithRoutedInflow(lines, FindLinkedHydrograph(lines), {})) part += l + "\r\n";
      return part;
    };
    std::vector<std::string> dropped =
        DroppedTextNotes(runPart(project.spillwayJobTexts[i]), runPart(saved.spillwayJobTexts[i]), JobWord);
    for (auto& n : dropped) n.insert(n.find(':'), " of the job of auxiliary spillway " + std::to_string(i + 1));
    add(std::move(dropped), "spillway engine", i + 1, "");
    add(SamplingReadingNotes(project.spillwayJobTexts[i], saved.spillwayJobTexts[i], i + 1,
                             "the job of auxiliary spillway " + std::to_string(i + 1)),
        "sampler", i + 1, "saved job");
  }
}

void SetSavedDeckSeam(std::function<void(Project&)> seam) { Seam() = std::move(seam); }

}  // namespace quelda
