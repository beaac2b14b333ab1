/*
 * Scans a deck's lines for the records that bound its dam part, and puts the same text through the
 * dam engine's reader for the values it holds. ReadDamRun joins both into one DamRunReading,
 * cutting the tolerances from the HYD line the scan found. RunReadingNotes calls it on two deck
 * texts and words each difference as a sentence.
 */
#include "project/run_reading.h"

#include <memory>

#include "common/text.h"
#include "engines/common/dam_number.h"
#include "engines/common/record_word.h"
#include "engines/dam/deck_input.h"
#include "project/fields.h"

namespace quelda {

namespace {

// Columns a-b of a line, blanks past its end.
std::string Field(const std::string& line, std::size_t a, std::size_t b) {
  // Columns count from 1, so 51-60 takes ten characters from offset 50; the size test keeps substr
  // from throwing on a shorter line.
  std::string f = line.size() >= a ? line.substr(a - 1, b - a + 1) : std::string();
  f.resize(b - a + 1, ' ');
  return f;
}

std::string Number(double v) { return GeneralNumber(v, 10); }

}  // namespace

DamRunReading ReadDamRun(const std::string& deckText) {
  DamRunReading r;
  r.lines = SplitLines(deckText);
  const auto& lines = r.lines;
  // lines.size() stands for "not found". The loop below runs on while damEnd still holds it, and
  // without an ENDRUN the search for spillway jobs visits no line.
  r.hydLine = r.damEnd = lines.size();
  // The records as the dam engine finds them: up to its ENDRUN, the last
  // HYD record read.
  for (std::size_t k = 0; k < lines.size() && r.damEnd == lines.size(); ++k) {
    const std::string word = engine::DamRecordWord(lines[k]);
    if (word == "HYD") r.hydLine = k;
    if (word == "ENDRUN") r.damEnd = k;
  }
  for (std::size_t k = r.damEnd + 1; k < lines.size(); ++k)
    if (!engine::HoldsNoRecord(lines[k])) r.spillwayJobs = true;

  // The state is large (the run's series): on the heap.
  auto s = std::make_unique<dam::DamState>();
  r.code = dam::ReadDeckInput(*s, deckText);
  r.step = s->hin.dt;
  r.variable = s->incr == 1;
  // Drawdown wins when a breach flag is set as well.
  r.test = s->drawdown                   ? ConvergenceTest::Drawdown
           : s->breachrun || s->ierosion ? ConvergenceTest::Breach
                                         : ConvergenceTest::NoBreach;
  r.routingTable = s->debughyd;
  // Indexes start at 1, and k is held to the size of both arrays as well as to hin.n.
  if (r.code == 0 && r.hydLine < lines.size())
    for (int k = 1; k <= s->hin.n && k <= s->hin.flow.size() && k <= s->hydtime.size(); ++k)
      r.inflow.emplace_back(s->hydtime(k), s->hin.flow(k));
  if (r.hydLine < lines.size()) {
    const std::string& hyd = lines[r.hydLine];
    r.adjust = Field(hyd, 41, 41) == "1";
    r.t0 = engine::DamNumber(Field(hyd, 51, 60));
    r.t1 = engine::DamNumber(Field(hyd, 61, 70));
    r.t2 = engine::DamNumber(Field(hyd, 71, 80));
  }
  return r;
}

std::vector<std::string> RunReadingNotes(const std::string& deckText, const std::string& savedText) {
  const DamRunReading a = ReadDamRun(deckText);
  if (a.code != 0) return {};
  const DamRunReading b = ReadDamRun(savedText);
  std::vector<std::string> notes;
  auto differ = [&](const std::string& record, const std::string& what, const std::string& before,
                    const std::string& after) {
    // Values are compared as printed, so two numbers that Number formats alike give no note.
    if (before != after)
      notes.push_back(record + ": a run reads " + what + " as " + before + " today; the saved deck would give it " +
                      after + ".");
  };
  auto onOff = [](bool v) { return std::string(v ? "on" : "off"); };
  differ("HYD", "the automatic time step adjustment (column 41)", onOff(a.adjust), onOff(b.adjust));
  // With the adjustment off in both decks no tolerance matters to the run, so a change in one goes
  // unnoted.
  if (a.adjust || b.adjust) {
    differ("HYD", "the peak discharge tolerance (columns 51-60)", Number(a.t0), Number(b.t0));
    differ("HYD", "the water surface elevation tolerance (columns 61-70)", Number(a.t1), Number(b.t1));
    if (a.test == ConvergenceTest::Drawdown || b.test == ConvergenceTest::Drawdown)
      differ("HYD", "the drawdown elevation tolerance (columns 71-80)", Number(a.t2), Number(b.t2));
  }
  differ("OUTPUT", "whether it adds the routing table (OUTPUT HYD) for the spillway jobs' inflow",
         a.AddsRoutingOutput() ? "yes" : "no", b.AddsRoutingOutput() ? "yes" : "no");
  return notes;
}

}  // namespace quelda
