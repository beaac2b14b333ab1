/*
 * Turns the fixed-column text files of a spillway job, and the dam report, into point series and
 * texts for the graphs. The job path leads to its sibling files through SpillwayJobBase and
 * SpillwayRunFile; the column helpers then cut each line into fields, and ReadBlocks collects the
 * counted point blocks. No state is kept between calls, so a reader sees the files as they stand
 * when it is called. The geology and erosion readers return nullopt when no file can be read, but
 * a short or damaged file yields the part read up to the damage.
 */
#include "results/spill_run_files.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "common/text.h"
#include "engines/spillway/job_input.h"
#include "project/fields.h"
#include "results/dam_run_files.h"

namespace quelda {

namespace {

// Columns count from 1 and both ends are included; without `last` the field is ten columns wide,
// so 11 means 11-20. A field that cannot be had becomes an empty text, which callers test as "not
// given".
std::string Field(std::string_view line, size_t first, size_t last = 0) {
  return TrimmedColumns(line, first, last ? last : first + 9).value_or("");
}

double Value(std::string_view line, size_t first, size_t last) {
  auto f = Columns(line, first, last);
  return f ? LeadingNumber(*f) : 0.0;
}

// Layer and material numbers: the leading value, rounded halves to even.
int NumberOf(std::string_view text) {
  return static_cast<int>(std::nearbyint(LeadingNumber(text)));
}

std::optional<std::vector<std::string>> RunFileLines(const QString& jobPath, const char* ext) {
  const QString path = SpillwayRunFile(jobPath, QString::fromLatin1(ext));
  if (path.isEmpty()) return std::nullopt;
  return ReadFileLines(path);
}

// Blocks of a graph-data file from line `from`: a count line (count in
// columns 1-4, name in 5-15 when `named`) and that many point lines.
// Returns false when a block could not be read whole (the reading ends).
bool ReadBlocks(const std::vector<std::string>& lines, size_t from, bool named, int maxPoints,
                std::vector<SpillSeries>& out) {
  size_t i = from;
  while (i < lines.size()) {
    // The limit counts the series already in `out`, so a second file appended to the same vector
    // shares the allowance of the first.
    if (static_cast<int>(out.size()) >= kSpillSeriesLimit) return false;
    const std::string& head = lines[i++];
    const int count = static_cast<int>(std::nearbyint(Value(head, 1, 4)));
    // A count out of range ends the reading without adding a series, because the start of the next
    // block can no longer be located.
    if (count < 0 || count > maxPoints) return false;
    SpillSeries s;
    if (named) s.name = Field(head, 5, 15);
    for (int j = 0; j < count; ++j) {
      // A block cut off by the end of the file is kept with the points it has; the false result
      // tells the caller not to read on.
      if (i >= lines.size()) {
        out.push_back(std::move(s));
        return false;
      }
      s.x.push_back(Value(lines[i], 1, 10));
      s.y.push_back(Value(lines[i], 15, 24));
      ++i;
    }
    out.push_back(std::move(s));
  }
  return true;
}

}  // namespace

// The base keeps its final dot: "run/a.p2d" gives "run/a.", so extensions are appended without
// one. A path with another extension gives an empty base, which the callers take as no job.
QString SpillwayJobBase(const QString& jobPath) {
  const QString base = DamRunBase(jobPath);
  if (base.isEmpty()) return {};
  const QString ext = jobPath.trimmed().mid(base.size());
  if (ext.compare(QLatin1String("p2d"), Qt::CaseInsensitive) != 0) return {};
  return base;
}

QString SpillwayRunFile(const QString& jobPath, const QString& ext) {
  const QString base = SpillwayJobBase(jobPath);
  if (base.isEmpty()) return {};
  const auto found = FindFileNoCase(std::filesystem::path((base + ext).toStdString()));
  if (!found) return {};
  return QString::fromStdString(found->string());
}

// Words are parted by blanks alone. When the text has fewer than n words the last one is returned,
// so word 5 of "a b" is "b"; a text without words, or n below 1, gives an empty result.
std::string GetWord(std::string_view text, int n) {
  std::string last;
  size_t j = 0;
  for (int w = 0; w < n; ++w) {
    while (j < text.size() && text[j] == ' ') ++j;
    if (j >= text.size()) break;
    const size_t start = j;
    while (j < text.size() && text[j] != ' ') ++j;
    last = std::string(text.substr(start, j - start));
  }
  return last;
}

std::optional<SpillwayJob> ReadSpillwayJob(const QString& jobPath) {
  auto read = ReadFileLines(jobPath.trimmed());
  if (!read) return std::nullopt;
  std::vector<std::string> lines;
  for (auto& l : *read)
    if (!TrimBlanks(l).empty()) lines.push_back(std::move(l));

  SpillwayJob job;
  // Materials are counted in a pass of their own, so the count covers the whole file even when the
  // second pass stops early at a bad value.
  for (const auto& l : lines) {
    const std::string word = KeywordOf(l);
    if (word == "ASCOORD" || word == "ESCOORD") ++job.materialCount;
  }

  // Both numbers live outside the loop: a line too short to reach the number's column goes on with
  // the number read last.
  int layer = 0;
  int material = 0;
  size_t i = 0;
  // The ENDTABLE line is not consumed by the table loops; the outer loop reads it next and passes
  // over it as a keyword it does not handle.
  auto tableEnd = [&](size_t k) { return k >= lines.size() || KeywordOf(lines[k]) == "ENDTABLE"; };
  while (i < lines.size()) {
    const std::string& l = lines[i++];
    const std::string word = KeywordOf(l);
    if (word == "ASCOORD" || word == "ESCOORD") {
      if (l.size() >= 11) layer = NumberOf(Field(l, 11));
      if (layer < 0 || layer >= kSpillSeriesLimit) return job;
      SpillSeries& s = job.layers[layer];
      if (l.size() >= 21) s.name = Field(l, 21);
      // The points of an earlier table for the same layer are dropped, so the last table wins. The
      // name stays when the heading is too short to hold one.
      s.x.clear();
      s.y.clear();
      for (; !tableEnd(i); ++i) {
        const std::string& d = lines[i];
        // A line holds up to three pairs: x in columns 11-20, 31-40 and 51-60, y in the ten
        // columns after each.
        for (int p = 0; p < 3; ++p) {
          const size_t cx = 11 + 20 * p, cy = 21 + 20 * p;
          if (d.size() >= cx) {
            const std::string tx = Field(d, cx);
            if (!tx.empty()) {
              auto v = ParseDouble(tx);
              if (!v || layer > 101 || s.Count() >= kSpillWindowPoints - 1) return job;
              s.x.push_back(static_cast<float>(*v));
              // The y entry is added together with x so that both vectors keep the same length; a
              // blank y field leaves it at 0.
              s.y.push_back(0.0);
            }
          }
          if (d.size() >= cy) {
            const std::string ty = Field(d, cy);
            if (!ty.empty()) {
              auto v = ParseDouble(ty);
              if (!v || layer > 101) return job;
              // The test matters when a y comes before the first x of the table: calling back() on
              // an empty vector is undefined.
              if (!s.y.empty()) s.y.back() = static_cast<float>(*v);
            }
          }
        }
      }
    } else if (word == "ASMATERIAL" || word == "ESMATERIAL") {
      for (; !tableEnd(i); ++i) {
        const std::string& d = lines[i];
        if (d.size() >= 11) material = NumberOf(Field(d, 11));
        if (material < 0 || material >= kSpillSeriesLimit) return job;
        MaterialTexts& m = job.materials[material];
        m.set = true;
        if (d.size() >= 21) m.plasticityIndex = Field(d, 21);
        if (d.size() >= 31) m.repDiameter = Field(d, 31);
        if (d.size() >= 41) {
          // Index 40 is column 41. A "-" there is a marker and not a sign: "-0.5" is stored as
          // detachment rate "0.5" with clay "--". Without it the field is the clay percentage and
          // the rate shows "--".
          if (d[40] == '-') {
            m.detachmentRate = Field(d, 42, 50);
            m.percentClay = "--";
          } else {
            m.percentClay = Field(d, 41);
            m.detachmentRate = "--";
          }
        }
        if (d.size() >= 51) m.dryDensity = Field(d, 51);
        if (d.size() >= 61) m.headcutIndex = Field(d, 61);
      }
    } else if (word == "ORLEC") {
      job.modelOption = 2;
      std::string* texts[] = {&job.orlec.a1, &job.orlec.b1, &job.orlec.a2,
                              &job.orlec.b2, &job.orlec.c2, &job.orlec.scaleFlag};
      // The six texts stand ten columns apart, from column 11 for a1 to column 61 for the scale
      // flag. A shorter line leaves the later texts as they were.
      for (int f = 0; f < 6; ++f) {
        const size_t c = 11 + 10 * f;
        if (l.size() >= c) *texts[f] = Field(l, c);
      }
    }
  }
  return job;
}

std::optional<double> ReadBarrierStation(const QString& jobPath) {
  auto lines = ReadFileLines(jobPath.trimmed());
  if (!lines) return std::nullopt;
  for (const auto& l : *lines) {
    // The keyword must start the line in capitals. The first such line decides alone: when its
    // columns 41-50 are blank, later tables are not tried.
    if (l.rfind("ASCOORD", 0) != 0 && l.rfind("ESCOORD", 0) != 0) continue;
    const std::string text = Field(l, 41);
    if (text.empty()) return std::nullopt;
    return ParseDouble(text);
  }
  return std::nullopt;
}

std::string ReadTopsoilText(const QString& jobPath) {
  auto lines = ReadFileLines(jobPath.trimmed());
  std::string text;
  if (!lines) return text;
  for (const auto& l : *lines) {
    const std::string word = KeywordOf(l);
    // A STRUCTURE record discards what was found before it; after that the last ASEXIT or ASSPRFL
    // line long enough to hold the field wins, even if the field is blank.
    if (word == "STRUCTURE") text.clear();
    else if (word == "ASEXIT" && l.size() > 30) text = Field(l, 31);
    else if (word == "ASSPRFL" && l.size() > 20) text = Field(l, 21);
  }
  return text;
}

std::optional<GeologyData> ReadGeologyData(const QString& jobPath, int maxPoints) {
  auto lines = RunFileLines(jobPath, "dg1");
  if (!lines) lines = RunFileLines(jobPath, "dg2");
  if (!lines) return std::nullopt;
  GeologyData g;
  for (size_t i = 0; i < 4 && i < lines->size(); ++i) g.header[i] = (*lines)[i];
  if (lines->size() < 4) return g;
  g.materialCount = static_cast<int>(Value((*lines)[3], 1, 4));
  // The profile file is not read after a broken block, since its series are found by their
  // position behind the material series.
  if (!ReadBlocks(*lines, 4, true, maxPoints, g.series)) return g;

  auto profile = RunFileLines(jobPath, "dg5");
  if (!profile || profile->size() < 4) return g;
  const std::string& third = (*profile)[2];
  if (third.size() > 5) g.stationFrom = Field(third, 6, 15);
  if (third.size() > 32) g.stationTo = Field(third, 33, 42);
  // Set before the blocks are read, so it vouches for the header lines and not for complete
  // series.
  g.profileRead = true;
  ReadBlocks(*profile, 4, false, maxPoints, g.series);
  // With 3 materials the series 0-2 are the layers, 3 becomes "Surface" and 4 "AS Prof". A
  // negative count is raised to 0 first, as the conversion to size_t would make it huge.
  const size_t n = static_cast<size_t>(std::max(g.materialCount, 0));
  if (n < g.series.size()) g.series[n].name = "Surface";
  if (n + 1 < g.series.size()) g.series[n + 1].name = "AS Prof";
  return g;
}

double ValleyFloorOf(const std::array<std::string, 4>& header) {
  // GetWord falls back to the last word, so a third header line with fewer than five words still
  // yields a number from its end.
  return LeadingNumber(GetWord(header[2], 5));
}

std::optional<ErosionData> ReadErosionData(const QString& jobPath, int maxPoints) {
  auto lines = RunFileLines(jobPath, "dg6");
  if (!lines) return std::nullopt;
  ErosionData e;
  for (size_t i = 0; i < 3 && i < lines->size(); ++i) e.header[i] = (*lines)[i];
  if (lines->size() < 3) return e;
  std::vector<SpillSeries> first;
  // Blocks 0 and 1, then the layer-count line alone, then the layers.
  size_t i = 3;
  for (int b = 0; b < 2 && i < lines->size(); ++b) {
    const int count = static_cast<int>(std::nearbyint(Value((*lines)[i], 1, 4)));
    if (count < 0 || count > maxPoints) return e;
    // ReadBlocks runs to the end of what it is given, so it gets a copy of one block; otherwise it
    // would take the layer-count line for a block head. With a count of 4 at line index 3 the copy
    // holds indexes 3-7 and the next block starts at 8.
    std::vector<std::string> block(lines->begin() + static_cast<long>(i),
                                   lines->begin() + static_cast<long>(
                                       std::min(lines->size(), i + 1 + static_cast<size_t>(count))));
    const bool whole = ReadBlocks(block, 0, false, maxPoints, e.series);
    i += 1 + static_cast<size_t>(count);
    if (!whole) return e;
  }
  if (i < lines->size()) ReadBlocks(*lines, i + 1, false, maxPoints, e.series);
  return e;
}

std::optional<HydrographPoints> ReadHydrographFile(const QString& path, double start,
                                                   bool singlePrecision) {
  if (path.isEmpty()) return std::nullopt;
  auto lines = ReadFileLines(path);
  if (!lines) return std::nullopt;
  HydrographPoints h;
  if (lines->size() < 5) return h;
  const std::string& stepLine = (*lines)[4];
  double step = 0;
  // A step line of another length leaves the step at 0, and all points then stand at the start
  // time.
  if (stepLine.size() == 15) {
    step = LeadingNumber(stepLine.substr(0, 8));
    if (singlePrecision) step = static_cast<float>(step);
  }
  double t = singlePrecision ? static_cast<float>(start) : start;
  for (size_t i = 5; i < lines->size(); ++i) {
    const std::string& l = (*lines)[i];
    // The first point line is taken even when blank; from the second on, a blank line ends the
    // hydrograph.
    if (i > 5 && TrimBlanks(l).empty()) break;
    if (static_cast<int>(h.t.size()) >= kHydrographPoints) break;
    h.t.push_back(t);
    h.q.push_back(Value(l, 1, 10));
    // The sum is rounded to single precision at every step, so the times can differ in their last
    // digits from start + n * step.
    t = singlePrecision ? static_cast<double>(static_cast<float>(t) + static_cast<float>(step))
                        : t + step;
  }
  return h;
}

// The start is two steps after the given beginning: a step of 0.1 and a beginning of 1 give 1.2.
// The run's deck is preferred to the report; when neither yields both numbers the result is 0.
double HydrographStartTime(const QString& damReportPath) {
  if (const auto deck = ReadRunDeck(damReportPath.trimmed()); deck && deck->read)
    return 2 * deck->hydStep + deck->hydStart;
  // No deck holds the report's echo: the echo is the only record of the
  // hydrograph the run routed, its last HYD record the one the engine keeps.
  auto lines = ReadFileLines(damReportPath.trimmed());
  if (!lines) return 0;
  std::optional<std::string> hyd;
  for (const auto& l : *lines) {
    const std::string word = TrimmedHead(l, 11);
    if (word == "ENDRUN") break;
    if (word == "HYD") hyd = l;
  }
  if (!hyd) return 0;
  const std::string& l = *hyd;
  if (l.size() <= 32) return 0;
  const std::string step = Field(l, 22, 31), begin = Field(l, 32, 41);
  if (step.empty() || begin.empty()) return 0;
  auto s = ParseDouble(step);
  auto b = ParseDouble(begin);
  if (!s || !b) return 0;
  return 2 * *s + *b;
}

std::optional<HydrographPoints> RoutingSpillwayColumn(const QString& damReportPath,
                                                      int spillway) {
  auto lines = ReadFileLines(damReportPath.trimmed());
  if (!lines) return std::nullopt;
  auto rows = DamReport(std::move(*lines)).RoutingRows();
  if (!rows) return std::nullopt;
  HydrographPoints h;
  // Spillway 0 reads columns 21-30 and spillway 1 columns 31-40; the time is in columns 1-10.
  const size_t first = 21 + 10 * static_cast<size_t>(spillway);
  for (const auto& r : *rows) {
    if (h.t.size() >= 20000) break;
    h.t.push_back(Value(r, 1, 10));
    h.q.push_back(Value(r, first, first + 9));
  }
  return h;
}

std::optional<HydrographPoints> RatingSpillwayColumn(const QString& damReportPath,
                                                     int spillway) {
  auto lines = ReadFileLines(damReportPath.trimmed());
  if (!lines) return std::nullopt;
  size_t i = 0;
  while (i < lines->size() && TrimmedHead((*lines)[i], 80) != "Spillway and Overtop Discharge Rating") ++i;
  if (i + 1 >= lines->size()) return std::nullopt;
  HydrographPoints h;
  const size_t first = 11 + 10 * static_cast<size_t>(spillway);
  // The rows begin three lines below the heading and end at a blank line. Here t takes the
  // spillway's column and q columns 1-10, so the table's first column lands in q, unlike in
  // RoutingSpillwayColumn.
  for (i += 3; i < lines->size() && h.t.size() < static_cast<size_t>(kSpillWindowPoints); ++i) {
    const std::string& r = (*lines)[i];
    if (TrimBlanks(r).empty()) break;
    h.t.push_back(Value(r, first, first + 9));
    h.q.push_back(Value(r, 1, 10));
  }
  return h;
}

// The parts are independent: without the "dis" file the crest and width stay empty, yet the title
// is still read from the job.
FootnoteData ReadFootnoteData(const QString& jobPath) {
  FootnoteData d;
  if (auto dis = RunFileLines(jobPath, "dis")) {
    if (dis->size() >= 4) d.crest = TrimBlanks((*dis)[3]);
    if (dis->size() >= 5) d.bottomWidth = TrimBlanks((*dis)[4]);
  }
  if (SpillwayJobBase(jobPath).isEmpty()) return d;
  // The job's title as the spillway engine reads it (its VOSK record).
  auto job = ReadFileLines(jobPath.trimmed());
  if (!job) return d;
  auto state = std::make_unique<spill::SpillState>();
  spill::ReadJobInput(*state, *job);
  d.identifier = TrimBlanks(state->var.wstitle);
  return d;
}

std::optional<FootnoteLines> MakeFootnote(int mode, const QString& jobPath,
                                          const FootnoteData& data) {
  // Mode 1 names the file alone; modes 2 and 3 put crest and bottom width before it, and mode 2
  // also moves the note to x = 15.
  if (mode < 1 || mode > 3) return std::nullopt;
  FootnoteLines f;
  const std::string name = StripExtension(FileNameOfPath(jobPath.trimmed().toStdString()));
  f.line2 = "Identifier = " + data.identifier;
  if (mode == 1) {
    f.line1 = "FILE = " + name;
  } else {
    f.line1 = "Crest = " + data.crest + ",   BW = " + data.bottomWidth + ",   FILE = " + name;
    if (mode == 2) f.x = 15;
  }
  return f;
}

// Entry 0 is the name of layer 1. A layer without a name still gets an empty entry, so later names
// keep their places; an unreadable job gives an empty list.
std::vector<QString> JobMaterialNames(const QString& jobPath) {
  std::vector<QString> names;
  if (const auto job = ReadSpillwayJob(jobPath))
    for (int i = 1; i <= job->materialCount && i < kSpillSeriesLimit; ++i)
      names.push_back(QString::fromStdString(job->layers[static_cast<size_t>(i)].name));
  return names;
}

}  // namespace quelda
